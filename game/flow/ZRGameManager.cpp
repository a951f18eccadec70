// ZRGameManager: battle start, result panels, teardown and the save cadence.
#include "game/flow/ZRGameManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "game/battle/BattleStatics.h"
#include "game/battle/CharactorManager.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/SynergyManager.h"
#include "game/battle/UnitSet.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/BossModeManager.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/CastleManager.h"
#include "game/flow/CastleSkills.h"
#include "game/flow/MeterManager.h"
#include "game/flow/RewardManager.h"
#include "game/flow/SpeedManager.h"
#include "game/online/PlayFabLogin.h"
#include "game/online/PvPEnemyDataManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/CtrHome.h"
#include "game/ui/PanelResult.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UIOverlayLv.h"

namespace legion {

using engine::Debug;
using engine::GameObject;

namespace {

// Runs a battle from the lobby to its result and back. StartStage sets the mode, gathers and arms
// the tagged bodies, and opens play near its end. A win or loss popup then opens the mode's panel,
// sets the reward and calls EndGame, which removes the bodies and restores the lobby. gameState
// and battleEnded_ together let one end signal through per battle, while the mode flags choose the
// panel, the reward call and the road through the teardown.
CastleSkills* SkillsOfRace(int race) {
    SaveManager* save = SaveManager::instance;
    if (!save || race < 0 || race >= static_cast<int>(save->castleSkills.size())) return nullptr;
    return save->castleSkills[static_cast<size_t>(race)].get();
}

// The arena run's stage and the boss level being fought (0 without their managers).
int ArenaStage() {
    return ArenaModeManager::instance ? ArenaModeManager::instance->curStage : 0;
}
int BossStage() {
    return BossModeManager::instance ? BossModeManager::instance->curStage : 0;
}

// Runs one member function on the bodies of a list, passing over empty references and bodies
// without a HeroStateControl.
void ForEachBody(std::vector<engine::Ref<GameObject>>& list, void (HeroStateControl::*op)()) {
    for (auto& body : list) {
        if (HeroStateControl* state = body ? body->GetComponent<HeroStateControl>() : nullptr) (state->*op)();
    }
}

}  // namespace

void ZRGameManager::Awake() {
    instance = this;
    gameState = GAME_STATE_MENU;
}

void ZRGameManager::Start() {
    // 1. The analytics check reports a failure in the log only; nothing waits for it.
    if (hooks.checkAnalytics) {
        if (int status = hooks.checkAnalytics(); status != 0)
            Debug::LogError("Could not resolve all analytics dependencies: {}", status);
    }
    // 2-3.
    updatesBeforeException = 0;
    if (PlayFabLogin* login = PlayFabLogin::instance) {
        login->ClientGetTitleData();
        if (dailyReward) dailyReward->SetActive(true);
    } else if (dailyReward) {
        dailyReward->SetActive(false);
    }
}

CastleHPUpdater* ZRGameManager::Updater() const {
    return castleUpdater ? castleUpdater.get() : CastleHPUpdater::instance.get();
}

// All three flags are assigned on each call, so none survives from the previous battle. The start,
// result and teardown code branches on these flags, not on curGameMode, so a mode change has to go
// through here to take effect.
void ZRGameManager::SetCurMode(GAME_MODE gameMode) {
    curGameMode = gameMode;
    isPvPMode = gameMode == GAME_STATE_PVP;
    isBossMode = gameMode == GAME_STATE_BOSS;
    isArenaMode = gameMode == GAME_STATE_ARENA;
}

// ---- Battle start ----------------------------------------------------------------------------------

void ZRGameManager::UpdateAverages() {
    LegionManager* legion = LegionManager::instance;
    if (!legion) return;
    auto& placed = legion->CurRocateHeroPlayer();
    float lvSum = 0, gradeSum = 0;
    for (auto& [key, root] : placed) {
        UnitSet* set = root ? root->GetComponent<UnitSet>() : nullptr;
        HeroInfo* info = set && set->curHeroInfo ? set->curHeroInfo.get() : nullptr;
        // Skipped entries add nothing to the sums but still count in the divisor below.
        if (!set || !set->isPlayer || !info) continue;
        lvSum += static_cast<float>(info->unitLv);
        gradeSum += static_cast<float>(info->heroEnhGrade);
    }
    // The count includes entries that are not player squads, as the summons expect.
    int n = static_cast<int>(placed.Count());
    // Three player squads of levels 2, 4 and 6 plus one other entry give 12 / 4 = 3, not 4. The
    // cast keeps the fraction.
    legion->curAverLv = n > 0 ? lvSum / static_cast<float>(n) : 1.0f;
    legion->curAverGrade = n > 0 ? gradeSum / static_cast<float>(n) : 1.0f;
}

// Coming from the lobby, the end popups stay inert until gameState becomes play near the bottom,
// so nothing that happens during set-up can end the battle early. Anything that must be ready
// before the first end signal belongs above that assignment.
void ZRGameManager::StartStage(GAME_MODE gameMode) {
    // 1-4. Lobby away, the mode.
    if (TutorialManager* tutorial = TutorialManager::instance) tutorial->DisableArrow("tutorialStartStage");
    AudioManager::PlaySound(battleSound, {0, 0, 0}, 0);
    LegionManager* legion = LegionManager::instance;
    if (legion) legion->ClearCamara();
    if (hooks.closeSelectPanel) hooks.closeSelectPanel();
    SetCurMode(gameMode);
    if (homeSynergyPanel) homeSynergyPanel->SetActive(false);
    battleEnded_ = false;
    // The battle's statics before any body reads them (its skills' timers read the side values):
    // the Human bonus begins anew; outside PvP the last opponent's side values go.
    ResetBattleStatics(isPvPMode ? BattleStaticsScope::Battle : BattleStaticsScope::StageBattle);

    // 5. The bodies on the board; the battle lists are refilled below in start order.
    std::vector<engine::Ref<GameObject>> players, enemies;
    // The bodies are held in local lists, so the arming loops below walk a fixed set even while
    // the manager's battle lists are being refilled.
    for (GameObject* g : GameObject::FindGameObjectsWithTag("PlayerHero")) players.emplace_back(g);
    for (GameObject* g : GameObject::FindGameObjectsWithTag("EnemyHero")) enemies.emplace_back(g);
    CharactorManager* chars = CharactorManager::instance.get();
    if (chars) {
        chars->playerHeroList.clear();
        chars->enemyHeroList.clear();
    }

    // 6-8. Castle skill objects; castle components before any body starts (GameStart inits them).
    int race = CastleManager::instance ? CastleManager::instance->curCastle : 0;
    // Null for a race outside the save's list; the battle then goes on without castle skills,
    // which is why later uses test the reference.
    curCastleSkills = SkillsOfRace(race);
    if (curCastleSkills) {
        // The player's flags are set before the opponent's. When both sides have the same race,
        // both references name one object, and it leaves this set-up with isPlayer and isEnemy
        // both true; swapping the two blocks would clear isEnemy again.
        curCastleSkills->isPlayer = true;
        curCastleSkills->isEnemy = false;
    } else {
        Debug::LogWarning("ZRGameManager.StartStage: no castle skill object for race {}", race);
    }
    if (isPvPMode) {
        int enemyRace = CastleManager::GetCastleIdx(
            PvPEnemyDataManager::instance ? PvPEnemyDataManager::instance->curCastleName : std::string());
        curCastleSkillsEnemy = SkillsOfRace(enemyRace);
        if (curCastleSkillsEnemy) {
            curCastleSkillsEnemy->isEnemy = true;
            curCastleSkillsEnemy->ApplySkillEnemy(enemyRace);
        }
    }
    if (curCastleSkills) curCastleSkills->ApplySkill();

    // 9-10. Every body is armed before any buff starts, so timed buffs find all bodies ready.
    for (auto& body : players) {
        // A body joins the battle list after its own GameStart, so code run from GameStart sees
        // only the bodies armed before it. Bodies without a HeroStateControl are listed too.
        if (HeroStateControl* s = body ? body->GetComponent<HeroStateControl>() : nullptr) s->GameStart();
        if (chars) chars->playerHeroList.push_back(body);
    }
    for (auto& body : enemies) {
        if (HeroStateControl* s = body ? body->GetComponent<HeroStateControl>() : nullptr) s->GameStart();
        if (chars) chars->enemyHeroList.push_back(body);
    }
    // Buffs need a separate pass over both sides: started inside the loops above, a player's buff
    // could reach an enemy that has not had its GameStart.
    ForEachBody(players, &HeroStateControl::InitBuff);
    ForEachBody(enemies, &HeroStateControl::InitBuff);

    // 11-12. Averages of the placed squads (the Undead summons read them), castle effects.
    UpdateAverages();
    if (curCastleSkills) curCastleSkills->StartCastleEffect();
    if (isPvPMode && curCastleSkillsEnemy) curCastleSkillsEnemy->StartCastleEffectEnemy();

    // 13-16. Battle screen, castles full, meter, synergies.
    if (CtrHome* home = PanelBase::CurrentHome()) home->SetGame();
    if (CastleHPUpdater* hp = Updater()) hp->InitGame();
    if (MeterManager::instance) MeterManager::instance->StartPlay();
    if (SynergyManager* synergy = SynergyManager::instance) {
        // Cleared before the check so that the result starts from nothing left over from an
        // earlier battle.
        synergy->ClearSynergy();
        synergy->CheckSynergy();
    }

    // 17-18. Play, then the chosen speed.
    curSpawnUnitCount = 1000;
    // From here on the win and loss popups respond. The speed button is refreshed afterwards, when
    // the play state is already visible to it.
    gameState = GAME_STATE_PLAY;
    if (SpeedManager::instance) SpeedManager::instance->UpdateBtn();
}

bool ZRGameManager::CheckPlayerDie(bool isPlayer) const {
    CharactorManager* chars = CharactorManager::instance.get();
    // Without a character manager the side counts as dead, the same answer as for an empty list.
    // Before StartStage has filled the lists this is therefore true for both sides.
    if (!chars) return true;
    for (const auto& body : chars->GetHeroList(isPlayer)) {
        // One living body settles the answer, so the loop stops at the first.
        if (CharactorManager::IsLiving(body.get())) return false;
    }
    return true;
}

// ---- Results ---------------------------------------------------------------------------------------

void ZRGameManager::ShowPanel(GameObject* panel) {
    // An unwired panel is passed over without ending the caller, so the reward and the teardown
    // still run.
    if (!panel) return;
    if (PanelResult* result = panel->GetComponent<PanelResult>()) {
        result->Open();
    } else {
        panel->SetActive(true);
    }
}

// Arena is tested first, then PvP; boss and single share the last branch and its panel, and differ
// only in the reward call. The panel, reward and PvP follow-up come before EndGame because that
// call puts the game back into the menu state.
void ZRGameManager::PopUpPlayerWinPanel() {
    // Only the first end signal of a running battle counts.
    if (gameState != GAME_STATE_PLAY || battleEnded_) return;
    // Set before the panel opens, so an end signal raised while it opens is turned away by the
    // test above.
    battleEnded_ = true;
    AudioManager::PlaySound(winSound, {0, 0, 0}, 0);
    // Hidden first because an earlier win may have left it showing; only a single-mode win with
    // isSkipText set brings it back.
    if (skipText) skipText->SetActive(false);
    RewardManager* reward = RewardManager::instance;
    if (!reward) Debug::LogWarning("ZRGameManager: no reward manager; the win pays nothing");
    SaveManager* save = SaveManager::instance;
    if (isArenaMode) {
        ShowPanel(panelPlayerWinArena.get());
        if (reward) {
            reward->SetArenaStageReward(ArenaStage(), true);
            reward->MakeCurrentRewardIcon(arenaReward.get());
        }
    } else if (isPvPMode) {
        ShowPanel(panelPlayerWinPvp.get());
        if (reward) {
            reward->SetPvPStageReward(true);
            reward->MakeCurrentRewardIcon(pvpReward.get());
        }
        if (PvPEnemyDataManager* pvp = PvPEnemyDataManager::instance) pvp->AfterWin();
    } else {
        ShowPanel(panelPlayerWin.get());
        if (reward) {
            if (isBossMode) {
                reward->SetBossStageReward(BossStage(), true);
            } else {
                reward->SetSingleStageReward(save ? save->severData.curStage : 0, true);
                if (skipText && reward->isSkipText) skipText->SetActive(true);
            }
            reward->MakeCurrentRewardIcon(winReward.get());
        }
    }
    // isArenaMode is still set after an arena win, so the teardown returns to the arena screen and
    // makes no save there.
    EndGame(true);
}

// Unlike the win, this path calls EndGame inside each branch, because an arena loss has to change
// the mode before the teardown and leave the run after it.
void ZRGameManager::PopUpPlayerLosePanel() {
    if (gameState != GAME_STATE_PLAY || battleEnded_) return;
    battleEnded_ = true;
    AudioManager::PlaySound(loseSound, {0, 0, 0}, 0);
    RewardManager* reward = RewardManager::instance;
    if (!reward) Debug::LogWarning("ZRGameManager: no reward manager; the loss pays nothing");
    SaveManager* save = SaveManager::instance;
    if (isArenaMode) {
        // Read up front, since the run is left further down, before the ladder record uses the
        // stage.
        int arenaStage = ArenaStage();
        ShowPanel(panelPlayerLoseArena.get());
        if (reward) {
            reward->SetArenaStageReward(arenaStage, false);
            reward->MakeCurrentRewardIcon(arenaRewardLose.get());
        }
        // Cleared first, so the teardown takes the home road and saves nothing for the run.
        isArenaMode = false;
        EndGame(false);
        // The run is left only after EndGame has removed the bodies and rebuilt the lobby.
        if (ArenaModeManager::instance) {
            ArenaModeManager::instance->ExitArenaMode();
        } else {
            Debug::LogWarning("ZRGameManager: no arena run to leave");
        }
        // The record only rises: with 12 stored, a loss at stage 9 keeps 12 and one at stage 15
        // stores 15.
        if (save) save->severData.ladderStageArena = std::max(save->severData.ladderStageArena, arenaStage);
    } else if (isPvPMode) {
        ShowPanel(panelPlayerLosePvp.get());
        if (reward) {
            reward->SetPvPStageReward(false);
            reward->MakeCurrentRewardIcon(pvpRewardLose.get());
        }
        if (PvPEnemyDataManager* pvp = PvPEnemyDataManager::instance) pvp->AfterLose();
        EndGame(false);
    } else {
        ShowPanel(panelPlayerLose.get());
        if (reward) {
            if (isBossMode) {
                reward->SetBossStageReward(BossStage(), false);
            } else {
                reward->SetSingleStageReward(save ? save->severData.curStage : 0, false);
            }
            reward->MakeCurrentRewardIcon(loseReward.get());
        }
        EndGame(false);
    }
}

// ---- Teardown --------------------------------------------------------------------------------------

void ZRGameManager::EndGame(bool isPlayerWin) {
    // Set here as well as in the popups, because EndArenaPanel comes straight to this method
    // without passing their guard.
    battleEnded_ = true;
    // 1-3. Normal speed (the reward reveal runs on the game clock), labels, castle effects.
    if (SpeedManager::instance) {
        SpeedManager::instance->EndStage();
    } else {
        engine::Time::SetTimeScale(1.0f);
    }
    if (UIOverlayLv::instance) UIOverlayLv::instance->InitOverLay();
    // Castle effects end while the bodies still exist; the bodies are destroyed further down.
    if (curCastleSkills) curCastleSkills->EndCastleEffect();
    if (isPvPMode && curCastleSkillsEnemy) curCastleSkillsEnemy->EndCastleEffect();

    // 4-5. Lobby state; every body, then every projectile, goes.
    gameState = GAME_STATE_MENU;
    if (homeSynergyPanel) homeSynergyPanel->SetActive(true);
    // The objects of all three tags are gathered before the first is destroyed, so no tag search
    // runs on a half-dismantled scene.
    std::vector<GameObject*> doomed;
    for (const char* tag : {"PlayerHero", "EnemyHero", "ShootObj"}) {
        for (GameObject* g : GameObject::FindGameObjectsWithTag(tag)) doomed.push_back(g);
    }
    for (GameObject* g : doomed) engine::Destroy(g);
    if (CharactorManager* chars = CharactorManager::instance.get()) {
        // The lists would otherwise keep naming destroyed bodies until the next StartStage.
        chars->playerHeroList.clear();
        chars->enemyHeroList.clear();
    }

    // 6-7. The lobby screen, the player's squads from the record, the save cadence.
    LegionManager* legion = LegionManager::instance;
    SaveManager* save = SaveManager::instance;
    // Reached with the flag set after an arena win or through EndArenaPanel. An arena loss has
    // cleared the flag by now and takes the other branch.
    if (isArenaMode) {
        if (CtrHome* home = PanelBase::CurrentHome()) home->SetArenaModeMain();
        if (legion) legion->ClearAndUpdateCurRocateHero();
    } else {
        if (CtrHome* home = PanelBase::CurrentHome()) home->SetHome();
        if (legion) legion->ClearAndUpdateCurRocateHero();
        bool saveNow = false;
        if (isPlayerWin) {
            if (isBossMode) {
                // A boss win saves at once and leaves saveCount alone, so it doesn't shift the
                // rhythm of the other wins.
                saveNow = true;
            } else {
                ++saveCount;
                // The count goes up first, so wins 1 and 2 pass without a save, win 3 saves, and
                // the next save comes at win 6. Losses neither count nor save.
                saveNow = saveCount % 3 == 0;
            }
        }
        if (saveNow && save) save->SaveServer(true);
    }

    // 8. The review request, after every battle once the best stage reaches 21.
    if (save && !save->severData.isReview && save->severData.maxStage >= 21 && reviewPanel)
        reviewPanel->SetActive(true);
}

// No check of gameState or battleEnded_ stands here, so each call runs the whole teardown.
// isArenaMode is left as it is, which keeps the player on the arena screen during a run.
void ZRGameManager::EndArenaPanel() {
    EndGame(false);
}

void ZRGameManager::throwExceptionEvery60Updates() {
    // Starting from 0, the first call logs and sets the counter to 60; the next 60 calls only
    // count down, so call 62 is the next to log.
    if (updatesBeforeException > 0) {
        --updatesBeforeException;
        return;
    }
    updatesBeforeException = 60;
    // Failures are reported, not thrown: the crash-report service reads the error log.
    Debug::LogError("test exception please ignore");
}

}  // namespace legion
