// Battle flow: the start and end order, the result panels, a battle that ends once and the save cadence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/battle/CastleElfObj.h"
#include "game/battle/CastleObj.h"
#include "game/battle/CastleUndeadObj.h"
#include "game/battle/HeroSynergy.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/ArenaModeRewardManager.h"
#include "game/flow/CastleSkills.h"
#include "game/flow/FlowFixture.h"
#include "game/online/PlayFabSaveData.h"
#include "game/online/PvPEnemyDataManager.h"
#include "game/ui/PanelResult.h"
#include "tests/game/ui/TutorialArrows.h"

using namespace legion;

namespace flowtest {
namespace {

using engine::Ref;

// Logs the castle-skill steps of a battle into a shared log.
class LogCastleSkills : public CastleSkills {
  public:
    // Owned by the fixture and shared by the four skill objects and the closeSelectPanel hook, so
    // one list shows the order across them. Null turns logging off.
    std::vector<std::string>* log = nullptr;
    // Runs the real skill first and logs afterwards, so an entry means the base call has returned.
    void ApplySkill() override {
        CastleSkills::ApplySkill();
        Add("apply");
    }
    // Only logs: the base effect is not started, while ApplySkill and EndCastleEffect still run
    // their base versions.
    void StartCastleEffect() override { Add("startEffect"); }
    void EndCastleEffect() override {
        CastleSkills::EndCastleEffect();
        Add("endEffect");
    }

  private:
    void Add(const char* s) {
        if (log) log->push_back(s);
    }
};

// Counts the cloud saves that SaveManager::SaveServer sends (every save request reaches it).
class CountingCloud : public PlayFabSaveData {
  public:
    int saves = 0;
    // Calls FinishSave itself because no cloud replies in this test; the count goes up once for
    // each request that gets this far.
    void SetUserDataAll(bool) override {
        ++saves;
        FinishSave();
    }
};

// Extends the flow fixture with logging castle skills, a counting cloud and two hidden result
// panels. Tests usually fill the board with Board(), start a battle with StartStage and end it
// through a PopUp call or castle damage, then look at the log, the save count, the pending reward
// and the panels.
class BattleFlowTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The index in castleSkills has to equal castleNum, because the tests expect entry 0 to be
        // the Human castle's skills.
        for (int race = 0; race < 4; ++race) {
            auto* skills =
                GameObject::Create("CastleSkill" + std::to_string(race))->AddComponent<LogCastleSkills>();
            skills->castleNum = race;
            skills->log = &log;
            save->castleSkills.emplace_back(skills);
        }
        flow->hooks.closeSelectPanel = [this] { log.push_back("closeSelect"); };
        cloud = GameObject::Create("Cloud")->AddComponent<CountingCloud>();
        win = Panel("Win");
        lose = Panel("Lose");
        flow->panelPlayerWin = win->gameObject();
        flow->panelPlayerLose = lose->gameObject();
        flow->winReward = GameObject::Create("WinReward");
        flow->loseReward = GameObject::Create("LoseReward");
    }

    // Returns the panel hidden, so seeing it active later means that a battle end opened it. The
    // win and lose panels must be assigned to the flow by the caller.
    static PanelResult* Panel(const char* name) {
        GameObject* go = GameObject::Create(name);
        auto* p = go->AddComponent<PanelResult>();
        go->SetActive(false);
        return p;
    }

    // Two player squads in the formation and on the board, and the army of the record's stage.
    void Board() {
        const auto& cells = legion->CanRocateGridList();
        for (const char* kind : {"Knight", "Archer"}) {
            int hero = legion->AddUnit(kind);
            // The number of squads already saved picks the next free cell. Starting from an empty
            // formation, the Knight sees a count of 0 and takes cells[0]; once it is saved, the
            // Archer sees 1 and takes cells[1].
            int cell = cells[save->GetCurRocateIdx().Count()];
            // Saving to the record as well as placing on the board matters twice: it advances the
            // count used above, and the squads are rebuilt from the record after a battle.
            save->SaveCurRocateIdx(hero, cell);
            legion->GenerateUnit(hero, cell);
        }
        spawn->MakeSpawnGroup(save->severData.curStage);
        Step();
    }

    static size_t Tagged(const char* tag) { return GameObject::FindGameObjectsWithTag(tag).size(); }

    std::vector<std::string> log;
    CountingCloud* cloud = nullptr;
    PanelResult* win = nullptr;
    PanelResult* lose = nullptr;
};

TEST_F(BattleFlowTest, StartStageArmsEveryBodyInItsOrder) {
    Board();
    // Counted before the start, so the body lists can be compared with what stood on the board at
    // that moment.
    size_t players = Tagged("PlayerHero"), enemies = Tagged("EnemyHero");
    ASSERT_GT(players, 0u);
    ASSERT_GT(enemies, 0u);
    // A leftover value that the stage start has to replace; the check at the end expects 1000.
    flow->curSpawnUnitCount = 1234;
    tutorialtest::TutorialArrows arrows;
    Step();
    arrows.HideAll();
    // Shown after the others were hidden, so the later check passes only if StartStage itself
    // hides this arrow.
    arrows.arrows["tutorialStartStage"]->SetActive(true);
    flow->StartStage(ZRGameManager::GAME_STATE_SINGLE);
    EXPECT_FALSE(arrows.Shown("tutorialStartStage")) << "a stage start hides the start arrow";

    // The selection panel closes before the castle skill is applied, and the castle effect starts
    // last.
    const std::vector<std::string> expected = {"closeSelect", "apply", "startEffect"};
    EXPECT_EQ(log, expected);
    // The synergies were counted afresh from the board (the placements only filed the bodies).
    EXPECT_EQ(synergy->unitTypeCount[ToInt(TRIBE::Human)], 1);
    // The Knight counts for Human and the Archer for Elf, one each; a count added on top of an
    // older one would give more than 1.
    EXPECT_EQ(synergy->unitTypeCount[ToInt(TRIBE::Elf)], 1);
    // Player bodies first, then enemies, each list in collection order.
    EXPECT_EQ(bodies->playerHeroList.size(), players);
    EXPECT_EQ(bodies->enemyHeroList.size(), enemies);
    // The castle component came before GameStart, which linked it to the stat block.
    for (auto& body : bodies->playerHeroList) {
        auto* castle = body->GetComponent<CastleObj>();
        ASSERT_NE(castle, nullptr);
        EXPECT_EQ(body->GetComponent<HeroAbillity>()->castleObj.get(), castle);
    }
    // Stage enemies carry no castle component outside PvP.
    for (auto& body : bodies->enemyHeroList) EXPECT_EQ(body->GetComponent<CastleObj>(), nullptr);
    // The current skills are the Human castle's entry, index 0, and they are marked as the
    // player's side.
    EXPECT_EQ(flow->curCastleSkills.get(), save->castleSkills[0].get());
    EXPECT_TRUE(flow->curCastleSkills->isPlayer);
    EXPECT_EQ(flow->curSpawnUnitCount, 1000);
    EXPECT_EQ(flow->gameState, ZRGameManager::GAME_STATE_PLAY);
}

// The Human death bonus one battle built up is not read by the next: the battle start clears it, and
// keeps the side values the synergy engine pushed for the squads placed before it.
TEST_F(BattleFlowTest, TheNextBattleStartsWithoutThePreviousBattlesHumanBonus) {
    Board();
    flow->StartStage(ZRGameManager::GAME_STATE_SINGLE);
    ASSERT_FALSE(bodies->playerHeroList.empty());
    // Baseline damage taken before any Human death bonus exists; the second battle has to come
    // back to exactly this figure.
    float fresh = bodies->playerHeroList[0]->GetComponent<HeroAbillity>()->GetDamage();
    // Human deaths of this battle raise the damage of every unit of both sides.
    HeroSynergy::synergyCount = 4;
    // These are static values, so they outlive the battle and its bodies; without a reset at the
    // next start they would raise the damage there too.
    HeroSynergy::synergyValueHuman = 40;
    EXPECT_GT(bodies->playerHeroList[0]->GetComponent<HeroAbillity>()->GetDamage(), fresh);
    flow->PopUpPlayerWinPanel();
    Step();

    // Set between the battles, as placing squads would do. The next start must zero the two Human
    // values but leave this one at 15, so resetting the whole synergy state at the start would
    // break it.
    HeroSynergy::shiledSynergyValue = 15;
    // The win removed the enemy bodies, so a new army is needed before the second start.
    spawn->MakeSpawnGroup(save->severData.curStage);
    Step();
    flow->StartStage(ZRGameManager::GAME_STATE_SINGLE);
    EXPECT_FLOAT_EQ(HeroSynergy::synergyValueHuman, 0);
    EXPECT_EQ(HeroSynergy::synergyCount, 0);
    EXPECT_FLOAT_EQ(HeroSynergy::shiledSynergyValue, 15);
    ASSERT_FALSE(bodies->playerHeroList.empty());
    // This body was rebuilt after the first battle, so equal damage shows that neither the body
    // nor the static values carried the bonus over.
    EXPECT_FLOAT_EQ(bodies->playerHeroList[0]->GetComponent<HeroAbillity>()->GetDamage(), fresh);
}

TEST_F(BattleFlowTest, WinOpensThePanelWithItsRewardAndTearsDown) {
    AtStage(2, 2);
    Board();
    flow->StartStage(ZRGameManager::GAME_STATE_SINGLE);
    // A faster game speed, to show that the end of the battle puts the time scale back to 1.
    engine::Time::SetTimeScale(1.8f);
    // Drops the entries written by the start, leaving only what the battle end logs.
    log.clear();
    flow->PopUpPlayerWinPanel();

    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(log, std::vector<std::string>{"endEffect"});
    EXPECT_EQ(flow->gameState, ZRGameManager::GAME_STATE_MENU);
    // Checked before the next Step, so the enemy bodies must be gone as soon as the win call
    // returns.
    EXPECT_EQ(Tagged("EnemyHero"), 0u);
    EXPECT_TRUE(bodies->playerHeroList.empty() && bodies->enemyHeroList.empty());
    // The player's squads stand again, rebuilt from the record.
    Step();
    EXPECT_EQ(legion->CurRocateHeroPlayer().Count(), 2u);
    EXPECT_GT(Tagged("PlayerHero"), 0u);
    // The win panel shows the pending single-mode reward, not yet granted.
    EXPECT_TRUE(win->gameObject()->activeSelf());
    EXPECT_TRUE(win->armed());
    EXPECT_FALSE(lose->gameObject()->activeSelf());
    EXPECT_EQ(rewards->pendingSource, RewardManager::RewardSource::Single);
    // The reward is looked up for the current stage plus one: stage 2 in the record gives 3 here.
    EXPECT_EQ(rewards->gold, rewards->GetSingleStateRewardGold(3));
}

TEST_F(BattleFlowTest, ABattleEndsOnceWhateverEndsItInOneStep) {
    AtStage(2, 2);
    Board();
    flow->StartStage(ZRGameManager::GAME_STATE_SINGLE);
    // Read before the win so the check below measures the increase, which must be exactly one
    // however many end signals follow.
    int cleared = save->questList[static_cast<size_t>(MissionNumber::StageClear)];
    flow->PopUpPlayerWinPanel();
    int gold = rewards->gold;
    // More signals of the same battle: the other side falls, a castle falls, the give-up button.
    flow->PopUpPlayerWinPanel();
    flow->PopUpPlayerLosePanel();
    // True hits the player's castle and false the enemy's. The damage is meant to exceed what
    // either has left, yet with the battle already over neither call may open a panel or pay
    // again.
    hp->Attack(true, 1e6f);
    hp->Attack(false, 1e6f);
    EXPECT_FALSE(lose->gameObject()->activeSelf());
    // One win has been counted towards the next save; counting the repeated signals as well would
    // bring the save forward.
    EXPECT_EQ(flow->saveCount, 1);
    EXPECT_EQ(rewards->gold, gold);
    EXPECT_EQ(save->questList[static_cast<size_t>(MissionNumber::StageClear)], cleared + 1);
    EXPECT_EQ(rewards->pendingSource, RewardManager::RewardSource::Single);
}

TEST_F(BattleFlowTest, ResultPanelFollowUpRunsOnce) {
    AtStage(2, 2);
    // Stands for the work that follows a confirmed result: it moves the record to the next stage
    // and pays the pending reward.
    win->followUps.push_back([this] { stages->AfterStageClear(true); });
    Board();
    flow->StartStage(ZRGameManager::GAME_STATE_SINGLE);
    flow->PopUpPlayerWinPanel();
    // Worked out before Confirm, while the reward is still pending; after it, the record should
    // hold this sum once.
    int gold = save->severData.gold + rewards->gold;
    win->Confirm();
    // If the follow-up ran again here, the stage would go from 3 to 4.
    win->Confirm();  // a second press
    EXPECT_FALSE(win->gameObject()->activeSelf());
    EXPECT_EQ(save->severData.curStage, 3);
    EXPECT_EQ(save->severData.gold, gold);
    // A panel that was not opened by a battle end does nothing either.
    win->gameObject()->SetActive(true);
    win->Confirm();
    EXPECT_EQ(save->severData.curStage, 3);
}

TEST_F(BattleFlowTest, LossOpensTheLosePanelWithTheLossShare) {
    AtStage(2, 2);
    Board();
    flow->StartStage(ZRGameManager::GAME_STATE_SINGLE);
    flow->PopUpPlayerLosePanel();
    EXPECT_TRUE(lose->gameObject()->activeSelf());
    EXPECT_FALSE(win->gameObject()->activeSelf());
    EXPECT_EQ(rewards->pendingSource, RewardManager::RewardSource::Single);
    // A lost stage pays neither gem nor ruby; what remains pending can only come from the other
    // rewards.
    EXPECT_EQ(rewards->gem + rewards->ruby, 0);
    // A loss does not count towards the next save.
    EXPECT_EQ(flow->saveCount, 0);
    EXPECT_EQ(flow->gameState, ZRGameManager::GAME_STATE_MENU);
}

TEST_F(BattleFlowTest, CastleAtZeroEndsTheBattle) {
    Board();
    flow->StartStage(ZRGameManager::GAME_STATE_SINGLE);
    // Damage equal to the full health brings the enemy castle to exactly zero, which already ends
    // the battle as a win; it need not go below.
    hp->Attack(false, hp->maxEnemyCastleHP);
    EXPECT_EQ(flow->gameState, ZRGameManager::GAME_STATE_MENU);
    EXPECT_TRUE(win->gameObject()->activeSelf());
}

TEST_F(BattleFlowTest, SaveCadenceOverARunOfBattles) {
    struct Battle {
        ZRGameManager::GAME_MODE mode;
        bool win;
        // Running total of cloud saves after this battle, not the saves it caused itself.
        int savesAfter;
    };
    // Single and PvP wins share one counter that saves on each third win. The boss win in between
    // saves at once and leaves the counter at 4, so the next single win makes 5 without a save and
    // the one after makes 6 with one.
    const Battle run[] = {
        {ZRGameManager::GAME_STATE_SINGLE, true, 0},   // win 1
        {ZRGameManager::GAME_STATE_SINGLE, true, 0},   // win 2
        {ZRGameManager::GAME_STATE_SINGLE, false, 0},  // losses neither save nor count
        {ZRGameManager::GAME_STATE_SINGLE, true, 1},   // win 3 saves
        {ZRGameManager::GAME_STATE_PVP, true, 1},      // PvP wins count: 4
        {ZRGameManager::GAME_STATE_BOSS, true, 2},     // every boss win saves, without counting
        {ZRGameManager::GAME_STATE_BOSS, false, 2},
        {ZRGameManager::GAME_STATE_ARENA, true, 2},   // arena wins neither save nor count
        {ZRGameManager::GAME_STATE_SINGLE, true, 2},  // 5
        {ZRGameManager::GAME_STATE_PVP, false, 2},
        {ZRGameManager::GAME_STATE_SINGLE, true, 3},  // 6 saves
    };
    int i = 0;
    for (const Battle& b : run) {
        // Each round needs its own start, because a battle that has ended ignores further end
        // signals. The board stays empty, as only the mode and the result matter here.
        flow->StartStage(b.mode);
        if (b.win) {
            flow->PopUpPlayerWinPanel();
        } else {
            flow->PopUpPlayerLosePanel();
        }
        EXPECT_EQ(cloud->saves, b.savesAfter) << "battle " << i;
        EXPECT_EQ(flow->gameState, ZRGameManager::GAME_STATE_MENU) << "battle " << i;
        flow->isArenaMode = false;  // the arena run would have ended here
        ++i;
    }
}

TEST_F(BattleFlowTest, LostArenaBattleLeavesTheArenaAndRaisesItsBest) {
    GameObject* arenaObj = GameObject::Create("Arena");
    auto* arena = arenaObj->AddComponent<ArenaModeManager>();
    auto* end = arenaObj->AddComponent<ArenaModeRewardManager>();
    arena->rewardManager = end;
    // The run's stage when the battle is lost; leaving the arena must carry it into the record as
    // the best, checked as 7 below.
    arena->curStage = 7;
    flow->panelPlayerLoseArena = Panel("LoseArena")->gameObject();
    flow->StartStage(ZRGameManager::GAME_STATE_ARENA);
    flow->PopUpPlayerLosePanel();
    EXPECT_FALSE(flow->isArenaMode);
    EXPECT_TRUE(end->rewardPending) << "the run was left: its end reward is owed";
    EXPECT_EQ(save->severData.ladderStageArena, 7);
    EXPECT_TRUE(flow->panelPlayerLoseArena->activeSelf());
    EXPECT_EQ(rewards->pendingSource, RewardManager::RewardSource::Arena);
}

TEST_F(BattleFlowTest, ReviewPopupAfterEveryBattleFromStage21) {
    flow->reviewPanel = GameObject::Create("Review");
    flow->reviewPanel->SetActive(false);
    // Stages 20 and 21 test both sides of the limit. Both battles are lost, which shows that the
    // popup does not depend on winning.
    AtStage(20, 20);
    flow->StartStage(ZRGameManager::GAME_STATE_SINGLE);
    flow->PopUpPlayerLosePanel();
    EXPECT_FALSE(flow->reviewPanel->activeSelf());
    AtStage(21, 21);
    flow->StartStage(ZRGameManager::GAME_STATE_SINGLE);
    flow->PopUpPlayerLosePanel();
    EXPECT_TRUE(flow->reviewPanel->activeSelf());
}

TEST_F(BattleFlowTest, SetCurModeSetsOneFlag) {
    const struct {
        ZRGameManager::GAME_MODE mode;
        bool boss, arena, pvp;
    } cases[] = {{ZRGameManager::GAME_STATE_SINGLE, false, false, false},
                 {ZRGameManager::GAME_STATE_ARENA, false, true, false},
                 {ZRGameManager::GAME_STATE_BOSS, true, false, false},
                 {ZRGameManager::GAME_STATE_PVP, false, false, true}};
    // The modes are set one after another without a reset, so each case also proves that the flag
    // of the case before was cleared: boss mode has to drop the arena flag, and PvP the boss flag.
    for (const auto& c : cases) {
        flow->SetCurMode(c.mode);
        EXPECT_EQ(flow->curGameMode, c.mode);
        EXPECT_EQ(flow->isBossMode, c.boss);
        EXPECT_EQ(flow->isArenaMode, c.arena);
        EXPECT_EQ(flow->isPvPMode, c.pvp);
    }
}

TEST_F(BattleFlowTest, PvPWithOneRaceUsesOneSkillObjectForBothSides) {
    // Gives the opponent the same castle race as the player, so both sides look up the same entry
    // of castleSkills.
    GameObject::Create("PvPEnemyDataManager")->AddComponent<PvPEnemyDataManager>()->curCastleName =
        "CastleHuman";
    flow->StartStage(ZRGameManager::GAME_STATE_PVP);
    EXPECT_EQ(flow->curCastleSkills.get(), flow->curCastleSkillsEnemy.get());
    // With one shared object both side flags must be set together; setting one may not clear the
    // other.
    EXPECT_TRUE(flow->curCastleSkills->isPlayer && flow->curCastleSkills->isEnemy);
    log.clear();
    flow->PopUpPlayerLosePanel();
    // The end of the battle ends the effect once per side, so a shared object receives the call
    // twice and EndCastleEffect has to tolerate that.
    EXPECT_EQ(log, (std::vector<std::string>{"endEffect", "endEffect"}));
}

TEST_F(BattleFlowTest, BodyCreatedDuringABattleGetsOneCastleComponent) {
    GameObject* body = GameObject::Create("Summoned");
    // The body already carries a castle component, so adding the race's own one must replace it
    // and not leave two behind.
    body->AddComponent<CastleObj>();
    // Race 2 is the Elf castle, as the component check below shows.
    CastleSkills::AddRaceComponentToBody(*body, 2);
    // The count is taken after a step because a removed component may stay on the body until then.
    Step();
    EXPECT_EQ(body->GetComponents<CastleObj>().size(), 1u);
    EXPECT_NE(body->GetComponent<CastleElfObj>(), nullptr);
    // A race number beyond the four castles counts as Undead.
    CastleSkills::AddRaceComponentToBody(*body, 7);
    Step();
    EXPECT_EQ(body->GetComponents<CastleObj>().size(), 1u);
    EXPECT_NE(body->GetComponent<CastleUndeadObj>(), nullptr);
}

}  // namespace
}  // namespace flowtest
