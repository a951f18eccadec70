// ResultPanelLayout: a framed dialog per result: title, reward row, the skip note and the continue button.
#include "content/ui/ResultPanelLayout.h"

#include <utility>

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "content/ui/RewardIconLayout.h"
#include "engine/ui/UiBuilder.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/BossModeManager.h"
#include "game/flow/StageManager.h"
#include "game/ui/PvpModePanel.h"
#include "game/ui/UIMoveWinPanel.h"

namespace legion {

using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

// Builds six inactive result dialogs from one recipe and connects their continue buttons to the
// game modes. BuildOne makes a dialog and returns its parts as a Built; BuildResultPanels hands
// the objects to the flow manager and the PanelResult components to the caller. The two wiring
// functions then take that ResultPanels and append callbacks to each panel's followUps, which the
// continue button triggers through PanelResult::Confirm. Wire the single mode before the other
// modes, since both append to the shared win and lose panels and the boss callback has to come
// second.
constexpr engine::Vec2 kWindowSize{1180, 620};

// Carries the parts of one dialog from BuildOne to BuildResultPanels. The pointers refer to
// objects in the popup's tree, and skipNote is null for a dialog built without a note.
struct Built {
    PanelResult* panel;
    engine::GameObject* rewards;
    engine::GameObject* skipNote;
};

// The victory's motion (UIMoveWinPanel): a star badge that drops onto the window's top edge, two wings
// that sway beside the title, the title turning up.
void AddVictoryMotion(UiBuilder& window) {
    // Crest has no size and marks the middle of the window's top edge, so the badge is placed
    // relative to that edge and not to the window's centre.
    UiBuilder top = window.Child("Crest");
    top.Anchor({0.5f, 1}).Size({0, 0});
    UiBuilder badge = top.Child("Badge");
    badge.Size({132, 132}).Image(engine::Color::white(), Icon(icons::kGradeStar));
    NoRaycast(badge);
    auto wing = [&window](const char* name, float x) {
        UiBuilder w = window.Child(name);
        w.Anchor({0.5f, 1}).Pivot({0.5f, 0.5f}).At({x, -62}).Size({150, 40}).Image(kFrame, RoundedSprite());
        NoRaycast(w);
        return w.go()->transform();
    };
    auto* motion = window.go()->AddComponent<UIMoveWinPanel>();
    motion->wing1 = wing("Wing1", -330);
    motion->wing2 = wing("Wing2", 330);
    motion->badge = badge.go()->transform();
    // The title is looked up by name among the window's children, so this has to run after
    // MakeDialog has built them.
    motion->text = window.Find("Title").go()->transform();
}

// The PanelResult goes on the popup's root object, so panel->gameObject() is the whole popup and
// switching it off hides the window too. The root is switched off last, once its children are in
// place.
Built BuildOne(engine::Transform* popupRoot, const char* name, const char* title, bool withSkipNote,
               bool victoryMotion = false) {
    UiBuilder root = UiBuilder::Of(popupRoot->gameObject()).Child(name);
    auto* panel = root.go()->AddComponent<PanelResult>();
    UiBuilder window = MakeDialog(root, kWindowSize, title);
    if (victoryMotion) AddVictoryMotion(window);
    engine::GameObject* rewards = BuildRewardRow(window.go()->transform(), "Rewards", 1080);
    // Measured from the window's centre, the 190-high row spans -55 to 135, the skip note -140 to
    // -80 and the button -275 to -165. The note therefore fits between the two, and the window's
    // lower edge is at -310.
    UiBuilder::Of(rewards).At({0, 40});
    engine::GameObject* note = nullptr;
    if (withSkipNote) {
        UiBuilder skip = window.Child("SkipNote");
        skip.At({0, -110}).Size({1000, 60});
        TermLabel(skip, "SkipStageNote", kBodySize, kTitle);
        note = skip.go();
        skip.Active(false);
    }
    // The handler keeps a plain pointer to the panel, so the button must not outlive the
    // PanelResult on its root.
    MakeButton(window, "ContinueBtn", "Continue", {0, -220}, {420, 110}, kButtonConfirm,
               [panel] { panel->Confirm(); });
    root.Active(false);
    return {panel, rewards, note};
}

}  // namespace

// Single and boss battles share the first pair, and the win panel of that pair is the one with the
// victory motion and the skip note. The titles are passed as keys of the same kind for each mode,
// while the object names must differ because the panels are siblings under one root.
ResultPanels BuildResultPanels(engine::Transform* popupRoot, ZRGameManager& flow) {
    ResultPanels out;
    Built win = BuildOne(popupRoot, "PanelPlayerWin", "Victory", true, true);
    Built lose = BuildOne(popupRoot, "PanelPlayerLose", "Defeat", false);
    Built winArena = BuildOne(popupRoot, "PanelPlayerWinArena", "Victory", false);
    Built loseArena = BuildOne(popupRoot, "PanelPlayerLoseArena", "ArenaRunOver", false);
    Built winPvp = BuildOne(popupRoot, "PanelPlayerWinPvp", "Victory", false);
    Built losePvp = BuildOne(popupRoot, "PanelPlayerLosePvp", "Defeat", false);

    flow.panelPlayerWin = win.panel->gameObject();
    flow.panelPlayerLose = lose.panel->gameObject();
    flow.panelPlayerWinArena = winArena.panel->gameObject();
    flow.panelPlayerLoseArena = loseArena.panel->gameObject();
    flow.panelPlayerWinPvp = winPvp.panel->gameObject();
    flow.panelPlayerLosePvp = losePvp.panel->gameObject();
    flow.winReward = win.rewards;
    flow.loseReward = lose.rewards;
    flow.arenaReward = winArena.rewards;
    flow.arenaRewardLose = loseArena.rewards;
    flow.pvpReward = winPvp.rewards;
    flow.pvpRewardLose = losePvp.rewards;
    flow.skipText = win.skipNote;

    out.win = win.panel;
    out.lose = lose.panel;
    out.winArena = winArena.panel;
    out.loseArena = loseArena.panel;
    out.winPvp = winPvp.panel;
    out.losePvp = losePvp.panel;
    return out;
}

// Each call appends, so calling this twice for the same panels would run AfterStageClear twice per
// confirm. A null panel is skipped.
void WireSingleFollowUps(const ResultPanels& panels) {
    if (panels.win) {
        panels.win->followUps.push_back([] {
            // The manager is looked up when the button is pressed, not when it is wired, so wiring
            // may happen before StageManager exists.
            if (StageManager::instance) StageManager::instance->AfterStageClear(true);
        });
    }
    if (panels.lose) {
        panels.lose->followUps.push_back([] {
            if (StageManager::instance) StageManager::instance->AfterStageClear(false);
        });
    }
}

void WireModeFollowUps(const ResultPanels& panels) {
    // Pairs each shared panel with the result it reports: win passes true and lose passes false to
    // the boss mode.
    for (auto [panel, clear] : {std::pair{panels.win, true}, std::pair{panels.lose, false}}) {
        if (!panel) continue;
        // clang before 16 cannot capture a structured binding
        const bool isClear = clear;
        panel->followUps.push_back([isClear] {
            if (BossModeManager::instance) BossModeManager::instance->AfterStageClear(isClear);
        });
    }
    if (panels.winArena) {
        panels.winArena->followUps.push_back([] {
            if (ArenaModeManager::instance) ArenaModeManager::instance->AfterStageClear(true);
        });
    }
    // The two arena panels lead to different calls: a win goes on through AfterStageClear, while a
    // loss ends the run by opening the arena reward.
    if (panels.loseArena) {
        panels.loseArena->followUps.push_back([] {
            if (ArenaModeManager::instance) ArenaModeManager::instance->OpenArenaModeReward();
        });
    }
    // A PvP result's button claims its reward and leaves PvP (one battle per start).
    for (PanelResult* panel : {panels.winPvp, panels.losePvp}) {
        if (!panel) continue;
        panel->followUps.push_back([] {
            if (!PvpModePanel::instance) return;
            PvpModePanel::instance->GetReward();
            PvpModePanel::instance->ExitPvpMode();
        });
    }
}

}  // namespace legion
