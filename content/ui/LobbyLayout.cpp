// LobbyLayout: panels first, then the status bar, the popups and the toasts, so each draws over the last.
#include "content/ui/LobbyLayout.h"

#include <string>

#include "content/ui/MessageLayout.h"
#include "content/ui/NamePopupLayout.h"
#include "content/ui/PopupMsgLayout.h"
#include "content/ui/PopupOkCancleLayout.h"
#include "content/ui/PopupPanelLayout.h"
#include "content/ui/PopupSpeedPanelLayout.h"
#include "content/ui/StatusBarLayout.h"
#include "engine/core/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/PlainPanels.h"
#include "game/ui/PopupKeys.h"

namespace legion {

using engine::UiBuilder;

namespace {

// Assembles the lobby canvas from the bottom layer up, since later siblings draw over earlier
// ones. BuildLobbyCanvas creates the canvas and an inactive controller, then passes one
// LobbyObjects through the steps: BuildPanels fills the controller's panel slots, and BuildPopups
// makes the popups, wires their buttons and gives the manager the two it needs. Each step reads
// roots and pointers set by earlier ones, so the order of calls matters for more than drawing.
void BuildPanels(LobbyObjects& lobby, const PanelFactories& factories) {
    for (int i = 0; i < CtrHome::kPanelCount; ++i) {
        PanelBase* panel = nullptr;
        if (factories[static_cast<size_t>(i)]) panel = factories[static_cast<size_t>(i)](lobby.panelRoot);
        // Catches both a missing factory and one that returned null, so no controller slot stays
        // empty.
        if (!panel) {
            std::string name = "Panel" + std::to_string(i);
            // Only the home index gets the derived class; both kinds are stored as PanelBase.
            panel = i == kPanelHome ? BuildEmptyPanel<PanelHome>(lobby.panelRoot, name)
                                    : BuildEmptyPanel(lobby.panelRoot, name);
        }
        lobby.ctrHome->panelBase[static_cast<size_t>(i)] = panel;
    }
}

void BuildPopups(LobbyObjects& lobby) {
    engine::Transform* popups = lobby.popupRoot;
    lobby.exitPopup = BuildPopupPanel(popups);
    lobby.sellPopup = BuildPopupOkCancle(popups);
    lobby.speedPopup = BuildPopupSpeedPanel(popups);
    lobby.adRewardPopup = BuildPopupMsg(popups, "PopupAdReward", {"Adreward", "ADdesc2", "OK"});
    lobby.reviewPopup = BuildPopupMsg(popups, "PopupReview", {"ReviewTitle", "ReviewDesc", "ReviewBtn"});
    lobby.arenaEntryPopup =
        BuildPopupMsg(popups, "PopupArenaMode", {"ArenaTitle", "ArenaDesc", "ArenaEnter"});
    lobby.arenaExitPopup =
        BuildPopupMsg(popups, "PopupArenaModeExit", {"ArenaExitTitle", "ArenaExitDesc", "OK"});

    PopupMsg* review = lobby.reviewPopup;
    // The pointer is captured by value, because the local variable is gone when the button is
    // clicked.
    review->btn->onClick.AddListener([review] { review->Review(); });
    for (PopupMsg* note : {lobby.adRewardPopup, lobby.arenaExitPopup}) {
        note->btn->onClick.AddListener([note] { note->ClosePanel(); });
    }

    // Created after the popups, as its fields take the finished exit popups.
    engine::GameObject* managerObj = engine::GameObject::Create("PopupManager", popups);
    lobby.popupManager = managerObj->AddComponent<PopupManager>();
    lobby.popupManager->popupPanel = lobby.exitPopup;
    lobby.popupManager->arenaModeExitPanel = lobby.arenaExitPopup;
}

}  // namespace

LobbyObjects BuildLobbyCanvas(const PanelFactories& factories, engine::Transform* parent) {
    LobbyObjects lobby;
    UiBuilder canvas = UiBuilder::CreateCanvas("LobbyCanvas", 10, parent);
    // The 1920x1080 reference fits any window; the longer side gets more room, which the panels
    // fill by anchoring to the edges.
    canvas.Get<engine::Canvas>()->screenMatchMode = engine::ScreenMatchMode::Expand;
    lobby.canvas = canvas.go();
    engine::GameObject* ctr = engine::GameObject::Create("CtrHome", canvas.go()->transform());
    // Deactivated before the component is added, so the controller is not running while its panels
    // and status bar are still being assigned.
    ctr->SetActive(false);
    lobby.ctrHome = ctr->AddComponent<CtrHome>();

    // The top inset keeps the panels below the status bar; on a canvas 1080 high they get 984.
    lobby.panelRoot = canvas.Child("Panels").Stretch(0, 0, 0, kStatusBarHeight).go()->transform();
    BuildPanels(lobby, factories);
    lobby.statusBar = BuildStatusBar(canvas.go()->transform());
    lobby.ctrHome->statusBar = lobby.statusBar;
    lobby.popupRoot = canvas.Child("Popups").Stretch().go()->transform();
    BuildPopups(lobby);
    // The name comes first on a new player's start: its popup draws over every other popup.
    engine::Transform* top = canvas.Child("TopPopups").Stretch().go()->transform();
    lobby.namePopup = BuildNamePopup(top);
    // Added directly to the canvas after the three roots, so toasts draw over even the name popup.
    lobby.message = BuildUIMessage(canvas.go()->transform());
    auto* keys = canvas.go()->AddComponent<PopupKeys>();
    // Listed in drawing order, lowest first. The status bar and the toasts are not among the
    // layers.
    keys->layers = {lobby.panelRoot->gameObject(), lobby.popupRoot->gameObject(), top->gameObject()};
    return lobby;
}

}  // namespace legion
