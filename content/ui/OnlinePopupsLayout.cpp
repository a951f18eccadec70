// OnlinePopupsLayout: a dimmed "Loading..." card and the ending dialog.
#include "content/ui/OnlinePopupsLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/input/Application.h"
#include "engine/ui/UiBuilder.h"
#include "game/data/SaveManager.h"

namespace legion {

using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

// Builds the loading card and the ending dialog, both hidden. The ending dialog has two states in
// one window: the saving title alone, or with the failure note, retry and quit, which are built
// inactive. ShowEndingFailure finds those three by the names given here, so a name changed in only
// one place leaves that child hidden with no error.
OnlinePopups BuildOnlinePopups(engine::Transform* popupRoot) {
    OnlinePopups out;
    UiBuilder loading = UiBuilder::Of(popupRoot->gameObject()).Child("PopupLoading");
    loading.Stretch().Image(kModalBackdrop);
    loading.Child("Card", [](UiBuilder& c) {
        c.Size({520, 160}).Image(kPanelSolid, RoundedSprite());
        c.Child("Text", [](UiBuilder& t) {
            t.Stretch();
            TermLabel(t, "Loading", kTitleSize, kTitle);
        });
    });
    loading.Active(false);
    out.loading = loading.go();

    UiBuilder ending = UiBuilder::Of(popupRoot->gameObject()).Child("PopupEnding");
    UiBuilder window = MakeDialog(ending, {1000, 520}, "EndingSaving");
    UiBuilder note = window.Child("Failed");
    note.At({0, 40}).Size({880, 140});
    TermLabel(note, "EndingFailed", kBodySize, kText);
    note.Active(false);
    MakeButton(window, "RetryBtn", "EndingRetry", {-200, -170}, {340, 110}, kButtonConfirm, [] {
        // The instance is looked up at each tap, not captured at build time, so a tap does nothing
        // while there is no SaveManager.
        if (SaveManager* save = SaveManager::instance) save->SaveAndExit();
    }).Active(false);
    MakeButton(window, "QuitBtn", "EndingQuit", {200, -170}, {340, 110}, kButtonDanger, [] {
        engine::Application::Quit();
    }).Active(false);
    ending.Active(false);
    out.ending = ending.go();
    return out;
}

void ShowEndingFailure(engine::GameObject* ending) {
    if (!ending) return;
    engine::Transform* window = ending->transform()->Find("Window");
    if (!window) return;
    for (const char* name : {"Failed", "RetryBtn", "QuitBtn"}) {
        if (engine::Transform* t = window->Find(name)) t->gameObject()->SetActive(true);
    }
    // Activated last, so the dialog comes up with its failure parts already on, even if it was not
    // open before.
    ending->SetActive(true);
}

}  // namespace legion
