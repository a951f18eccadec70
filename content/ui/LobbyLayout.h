// LobbyLayout: the game scene's lobby canvas: CtrHome with its 19 panels, the status bar, the popups
// and the toasts, in drawing order.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/CtrHome.h"
#include "game/ui/NamePopup.h"
#include "game/ui/PanelBase.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupMsg.h"
#include "game/ui/PopupOkCancle.h"
#include "game/ui/PopupPanel.h"
#include "game/ui/PopupSpeedPanel.h"
#include "game/ui/StatusBar.h"
#include "game/ui/UIMessage.h"

namespace legion {

// The status bar's height: the panels begin this far below the canvas top.
inline constexpr float kStatusBarHeight = 96;

// Builds one lobby panel under `panelRoot` (the full canvas below the status bar) and returns its
// PanelBase. The builder leaves the panel inactive; the controller opens it.
using PanelFactory = std::function<PanelBase*(engine::Transform* panelRoot)>;
using PanelFactories = std::array<PanelFactory, CtrHome::kPanelCount>;

struct LobbyObjects {
    engine::GameObject* canvas = nullptr;
    CtrHome* ctrHome = nullptr;
    StatusBar* statusBar = nullptr;
    UIMessage* message = nullptr;
    engine::Transform* panelRoot = nullptr;  // "Panels": the 19 panels, under the status bar
    engine::Transform* popupRoot = nullptr;  // "Popups": over the panels and the bar, under the toasts
                                             // and "TopPopups" (the name popup)
    PopupManager* popupManager = nullptr;
    PopupPanel* exitPopup = nullptr;
    PopupOkCancle* sellPopup = nullptr;
    PopupSpeedPanel* speedPopup = nullptr;
    PopupMsg* adRewardPopup = nullptr;
    PopupMsg* reviewPopup = nullptr;
    PopupMsg* arenaEntryPopup = nullptr;
    PopupMsg* arenaExitPopup = nullptr;
    NamePopup* namePopup = nullptr;
};

// Builds the canvas "LobbyCanvas" (under `parent` when given) with CtrHome on it. Panel i is
// factories[i](panelRoot); an index without a factory gets an empty panel "Panel<i>" of the base
// class (PanelHome for 0). The controller object is created inactive: the scene wakes it.
LobbyObjects BuildLobbyCanvas(const PanelFactories& factories, engine::Transform* parent = nullptr);
// An empty lobby panel named `name`: the area below the status bar, nothing in it, inactive.
template <class P = PanelBase>
P* BuildEmptyPanel(engine::Transform* panelRoot, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, panelRoot);
    go->SetActive(false);
    engine::UiBuilder::Of(go).Stretch();
    return go->AddComponent<P>();
}

}  // namespace legion
