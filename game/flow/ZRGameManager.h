// ZRGameManager: the battle flow manager: modes and state, the start and end of every battle, result panels
// and the save cadence.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/visual/Sprite.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/CastleSkills.h"

namespace legion {

// One battle: StartStage arms every unit on the board and sets the play state last; the first end
// signal (a side without a living unit, a castle at 0, the give-up button) opens the result panel
// of the mode with its pending reward and tears the battle down with EndGame; further end signals
// of that battle do nothing. The reward is granted later by the panel's follow-up button.
class ZRGameManager : public engine::Behaviour, public engine::HookOwner {
  public:
    enum GAME_STATE : int { GAME_STATE_MENU = 0, GAME_STATE_PLAY = 1, GAME_STATE_PAUSE = 2 };
    // The battle mode; its members are spelled with GAME_STATE_ as the modes always were.
    enum GAME_MODE : int {
        GAME_STATE_SINGLE = 0,
        GAME_STATE_ARENA = 1,
        GAME_STATE_BOSS = 2,
        GAME_STATE_PVP = 3,
    };

    // Collaborators of the unit panel, the synergies, the PvP mode and the online
    // services (scene wiring); an unset one is skipped. The lobby screens are switched through the
    // current CtrHome; the arena run and the boss mode are their managers' instances.
    struct Hooks {
        std::function<void()> closeSelectPanel;  // PanelSelect::Close
        // The crash-report and analytics dependency check; returns its status (0: available).
        std::function<int()> checkAnalytics;
        LEGION_HOOKS(closeSelectPanel, checkAnalytics)
    };
    Hooks hooks;
    void ForEachHook(const engine::HookVisitor& visit) const override { hooks.ForEach(visit); }

    GAME_MODE curGameMode = GAME_STATE_SINGLE;
    bool isBossMode = false;
    bool isArenaMode = false;
    bool isPvPMode = false;
    // The singleton; a later wake replaces it.
    static inline engine::Ref<ZRGameManager> instance;
    // Scene value: the stun effect handed to a unit stunned by an on-hit chance.
    const engine::Prefab* skillEffectStunObject = nullptr;
    engine::Ref<engine::GameObject> dailyReward;  // the lobby's daily-reward button
    GAME_STATE gameState = GAME_STATE_MENU;
    engine::Ref<CastleHPUpdater> castleUpdater;  // falls back to CastleHPUpdater::instance
    int updatesBeforeException = 0;
    engine::Ref<CastleSkills> curCastleSkills;
    engine::Ref<CastleSkills> curCastleSkillsEnemy;
    engine::Ref<engine::GameObject> homeSynergyPanel;
    // Next index of a squad summoned during a battle (1000 at every battle start).
    int curSpawnUnitCount = 1000;
    engine::AudioClipPtr battleSound;
    // Result panels: single and boss share one pair. A panel carrying a PanelResult is opened
    // through it (which arms its one-shot follow-up); any other is only shown.
    engine::Ref<engine::GameObject> panelPlayerWin, panelPlayerLose;
    engine::Ref<engine::GameObject> panelPlayerWinArena, panelPlayerLoseArena;
    engine::Ref<engine::GameObject> panelPlayerWinPvp, panelPlayerLosePvp;
    // Where each panel's reward icons are built.
    engine::Ref<engine::GameObject> winReward, loseReward;
    engine::Ref<engine::GameObject> arenaReward, arenaRewardLose;
    engine::Ref<engine::GameObject> pvpReward, pvpRewardLose;
    engine::AudioClipPtr winSound, loseSound;
    engine::Ref<engine::GameObject> skipText;  // the single win panel's note on the earned skip
    std::vector<std::shared_ptr<engine::Sprite>> arenaSprite;
    engine::Ref<engine::GameObject> reviewPanel;  // the store-review request popup
    // Wins counted toward the save cadence since the app started (memory only).
    int saveCount = 0;

    // Becomes the instance; the lobby state.
    void Awake() override;
    // The analytics check and the title data; the daily-reward button only with a backend login.
    void Start() override;

    // True while an arena run is on (false when no battle flow manager exists).
    static bool ArenaMode() { return instance && instance->isArenaMode; }

    // Sets curGameMode and the matching one of the three mode flags (none for single).
    void SetCurMode(GAME_MODE gameMode);
    // Starts the battle of the units on the board, in this order: arrow and sound, portrait and
    // unit panel away, the mode, the synergy panel hidden, the bodies collected, the castle skill
    // objects chosen and the castle components added (the opponent's first in PvP), GameStart of
    // every player body then every enemy body, InitBuff of all, the averages, the castle effects,
    // the battle screen, both castles full, the meter, the synergies, the summon counter and the
    // play state, last the chosen speed.
    void StartStage(GAME_MODE gameMode);
    // LegionManager's curAverLv and curAverGrade from the player's placed squads: level and grade
    // sums of the player squads over the number of placement entries; with no entry both are 1
    // (the lowest level and grade of a squad) rather than a division by zero.
    static void UpdateAverages();
    // True when the side's body list holds no body that exists and is not dying (an empty list too).
    bool CheckPlayerDie(bool isPlayer) const;
    // End the running battle with that result: the mode's panel with its reward record, then
    // EndGame. They act only while a battle is in play and once per battle.
    void PopUpPlayerWinPanel();
    void PopUpPlayerLosePanel();
    // The common teardown: time scale 1, level labels, castle effects ended, menu state, every body
    // and projectile destroyed, the lobby screen and the player's squads rebuilt, the save cadence
    // (every boss win; every third single or PvP win), the review popup.
    void EndGame(bool isPlayerWin);
    // EndGame(false) without panel or reward (a scene button).
    void EndArenaPanel();
    // Diagnostic hook of the crash-report service; no game path calls it.
    void throwExceptionEvery60Updates();

  private:
    static void ShowPanel(engine::GameObject* panel);
    CastleHPUpdater* Updater() const;
    // Set by the first end signal of a battle, cleared by the next StartStage.
    bool battleEnded_ = false;
};

}  // namespace legion
