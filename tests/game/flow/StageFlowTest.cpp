// Stage counter: the follow-up of a result, the deferred build, the stage picker and the battle start
// averages.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/flow/FlowFixture.h"
#include "game/flow/PanelStage.h"
#include "tests/game/ui/TutorialArrows.h"

using namespace legion;

namespace flowtest {
namespace {

using engine::Ref;

// Checks how a battle result moves the saved stage, pays its reward and prepares the next army,
// and how the stage picker changes the same record. Tests set the record with AtStage, fill the
// reward through Result and then call AfterStageClear, which uses that pending reward up; the
// order matters, since a follow-up without a fresh result moves nothing. Effects are read from the
// save record, the stage manager, the spawner's last built stage and the label. Stages are counted
// from 0 in the record and shown from 1, and the picker tests extend this fixture with a
// hand-built panel.
class StageFlowTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        label = GameObject::Create("StageLabel")->AddComponent<engine::Text>();
        stages->stageText = label;
    }

    // A win or loss of the record's current stage, as the result panel fills it.
    void Result(bool isClear) { rewards->SetSingleStageReward(save->severData.curStage, isClear); }

    engine::Text* label = nullptr;
};

// One row: the record before the result, then the current and highest stage expected after it.
struct FollowUp {
    const char* name;
    bool isClear;
    int curStage, maxStage, skipStage;
    int expectStage, expectMax;
};

TEST_F(StageFlowTest, FollowUpMovesTheStage) {
    const FollowUp cases[] = {
        {"frontier win", true, 3, 3, 0, 4, 4},     {"skip win", true, 3, 3, 2, 5, 5},
        {"replay win", true, 1, 3, 0, 2, 3},       {"loss", false, 3, 3, 0, 2, 3},
        {"loss at stage 0", false, 0, 0, 0, 0, 0},
    };
    // A win steps by 1, or by skipStage when that is set (3 + 2 = 5). A replay win at 1 moves to 2
    // but leaves the maximum at 3. A loss steps back one without lowering the maximum, and stage 0
    // is the floor.
    for (const auto& c : cases) {
        AtStage(c.curStage, c.maxStage);
        save->severData.skipStage = c.skipStage;
        Result(c.isClear);
        stages->AfterStageClear(c.isClear);
        EXPECT_EQ(save->severData.curStage, c.expectStage) << c.name;
        EXPECT_EQ(stages->curStage, c.expectStage) << c.name;
        EXPECT_EQ(save->severData.maxStage, c.expectMax) << c.name;
        EXPECT_GE(save->severData.ladderStage, save->severData.maxStage) << c.name;
        // The next army is the new stage's and the label follows.
        EXPECT_EQ(spawn->builtSingleStage, c.expectStage) << c.name;
        EXPECT_EQ(label->text, "Stage " + std::to_string(c.expectStage + 1)) << c.name;
    }
}

TEST_F(StageFlowTest, FollowUpGrantsOnceAndMovesTheStageOnce) {
    AtStage(3, 3);
    int gold = save->severData.gold;
    Result(true);
    int paid = rewards->gold;
    // With a reward of 0 the gold checks below would pass even if nothing were paid, or if it were
    // paid twice.
    ASSERT_GT(paid, 0);
    stages->AfterStageClear(true);
    EXPECT_EQ(save->severData.gold, gold + paid);
    // No new Result was filled, so there is no pending reward left to pay and the stage stays at
    // 4.
    stages->AfterStageClear(true);  // a second press
    EXPECT_EQ(save->severData.curStage, 4);
    EXPECT_EQ(save->severData.gold, gold + paid);
    EXPECT_FALSE(rewards->GetReward());
}

TEST_F(StageFlowTest, FollowUpDoesNothingInBossMode) {
    AtStage(3, 3);
    Result(true);
    // Switches mode after the single-mode result is filled, so the reward is pending when the
    // follow-up is refused; it must stay pending rather than be paid or dropped.
    flow->SetCurMode(ZRGameManager::GAME_STATE_BOSS);
    stages->AfterStageClear(true);
    EXPECT_EQ(save->severData.curStage, 3);
    EXPECT_EQ(rewards->pendingSource, RewardManager::RewardSource::Single);
}

TEST_F(StageFlowTest, OnlyTheClearThatReachesStageCounterOneShowsTheCastleArrow) {
    struct Case {
        int curStage;
        bool shown;
    };
    const Case cases[] = {{0, true}, {1, false}, {3, false}};
    tutorialtest::TutorialArrows arrows;
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curStage);
        arrows.HideAll();
        // The arrow shows once per installation, so the flag is cleared for each case; otherwise
        // the first case would keep the later ones hidden and their checks would prove nothing.
        engine::PlayerPrefs::DeleteKey("tutorialCastleBtn");
        AtStage(c.curStage, c.curStage);
        Result(true);
        stages->AfterStageClear(true);
        EXPECT_EQ(arrows.Shown("tutorialCastleBtn"), c.shown);
    }
    // Once per installation: the flag stays set after the arrow showed.
    arrows.HideAll();
    // The loop's last case cleared the flag without showing the arrow, so this win from stage 0
    // sets it again and the second one must stay hidden.
    AtStage(0, 0);
    Result(true);
    stages->AfterStageClear(true);
    AtStage(0, 0);
    arrows.HideAll();
    Result(true);
    stages->AfterStageClear(true);
    EXPECT_FALSE(arrows.Shown("tutorialCastleBtn"));
}

TEST_F(StageFlowTest, InitStageBuildsTheArmyOnePhysicsStepLater) {
    AtStage(8, 8);
    stages->InitStage();
    EXPECT_EQ(label->text, "Stage 9");
    // -1 means no single-mode army has been built yet; only the label changes at once.
    EXPECT_EQ(spawn->builtSingleStage, -1);
    EXPECT_EQ(legion->CurRocateHeroEnemy().Count(), 0u);
    Step(0.05);
    EXPECT_EQ(spawn->builtSingleStage, 8);
    EXPECT_GT(legion->CurRocateHeroEnemy().Count(), 0u);
}

TEST_F(StageFlowTest, AveragesOfPlacedSquadsWithoutSquadsAreOne) {
    ZRGameManager::UpdateAverages();
    // Dividing by a squad count of zero would give NaN, so the averages fall back to 1.
    EXPECT_FALSE(std::isnan(legion->curAverLv));
    EXPECT_FLOAT_EQ(legion->curAverLv, 1);
    EXPECT_FLOAT_EQ(legion->curAverGrade, 1);

    int a = legion->AddUnit("Knight");
    int b = legion->AddUnit("Archer");
    Info(a)->unitLv = 3;
    Info(b)->unitLv = 6;
    Info(b)->heroEnhGrade = 2;
    const auto& cells = legion->CanRocateGridList();
    // Guards the two cell lookups below.
    ASSERT_GE(cells.size(), 2u);
    legion->GenerateUnit(a, cells[0]);
    legion->GenerateUnit(b, cells[1]);
    ZRGameManager::UpdateAverages();
    // Levels 3 and 6 average 4.5; grades 1 and 2 average 1.5.
    EXPECT_FLOAT_EQ(legion->curAverLv, 4.5f);
    EXPECT_FLOAT_EQ(legion->curAverGrade, 1.5f);
}

TEST_F(StageFlowTest, StartStageEntersPlayInTheGivenMode) {
    AtStage(2, 2);
    // The enemy army has to exist before the battle starts.
    spawn->MakeSpawnGroup(2);
    Step();
    flow->StartStage(ZRGameManager::GAME_STATE_SINGLE);
    EXPECT_EQ(flow->gameState, ZRGameManager::GAME_STATE_PLAY);
    EXPECT_EQ(flow->curGameMode, ZRGameManager::GAME_STATE_SINGLE);
    EXPECT_FALSE(flow->isBossMode || flow->isArenaMode || flow->isPvPMode);
    EXPECT_FALSE(bodies->enemyHeroList.empty());
}

// ---- Stage picker ----------------------------------------------------------------------------

class PanelStageTest : public StageFlowTest {
  protected:
    void SetUp() override {
        StageFlowTest::SetUp();
        GameObject* root = GameObject::Create("PanelStage");
        panel = root->AddComponent<PanelStage>();
        panel->itemPanel = GameObject::Create("ItemPanel", root->transform());
        panel->itemSlot = SlotTemplate(root->transform());
        panel->stageText = GameObject::Create("Selected", root->transform())->AddComponent<engine::Text>();
        // Hidden last, so the tests have to show the panel through Open.
        root->SetActive(false);
    }

    // Child order is the contract here: 0 Reward, 1 Number, 2 Frame, 3 Select, 4 Lock, and under
    // Reward 0 Gold, 1 Ruby, 2 Gem. The tests below reach these by index, so a reordered child
    // would make them read the wrong part.
    static GameObject* SlotTemplate(engine::Transform* parent) {
        GameObject* slot = GameObject::Create("Slot", parent);
        slot->AddComponent<engine::Image>();
        slot->AddComponent<engine::Button>();
        GameObject* reward = GameObject::Create("Reward", slot->transform());
        for (const char* b : {"Gold", "Ruby", "Gem"}) {
            GameObject* badge = GameObject::Create(b, reward->transform());
            GameObject::Create("Text", badge->transform())->AddComponent<engine::Text>();
        }
        GameObject* number = GameObject::Create("Number", slot->transform());
        GameObject::Create("Text", number->transform())->AddComponent<engine::Text>();
        GameObject::Create("Frame", slot->transform());
        GameObject::Create("Select", slot->transform());
        GameObject::Create("Lock", slot->transform());
        slot->SetActive(false);
        return slot;
    }

    // Gives null for a stage that is not on the page shown, which the paging checks rely on.
    GameObject* Slot(int stage) {
        Ref<GameObject>* s = panel->dicSlot.Find(stage);
        return s ? s->get() : nullptr;
    }
    static GameObject* Child(GameObject* go, int i) { return go->transform()->GetChild(i)->gameObject(); }
    static std::string ChildText(GameObject* go) { return Child(go, 0)->GetComponent<engine::Text>()->text; }

    PanelStage* panel = nullptr;
};

TEST_F(PanelStageTest, PageShowsTwentyOneStagesWithLocksAndRewards) {
    AtStage(6, 6);
    panel->Open();
    ASSERT_EQ(panel->dicSlot.Count(), 21u);
    // With a maximum of 6, stages 0 to 6 can be pressed and 7 to 20 are locked; the number shown
    // is the index plus 1.
    for (int t = 0; t < 21; ++t) {
        GameObject* slot = Slot(t);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(ChildText(Child(slot, 1)), std::to_string(t + 1));
        EXPECT_EQ(Child(slot, 4)->activeSelf(), t > 6) << t;
        EXPECT_EQ(slot->GetComponent<engine::Button>()->interactable, t <= 6) << t;
        EXPECT_EQ(Child(slot, 3)->activeSelf(), t == 6) << t;  // the current stage is selected
    }
    // Stage number 7 at the frontier pays rubies; its gold is Gold(7) with the frontier factor 1.
    GameObject* badges = Child(Slot(6), 0);
    EXPECT_TRUE(Child(badges, 1)->activeSelf());
    EXPECT_EQ(ChildText(Child(badges, 1)), "x30");
    // The reward function takes the shown number, 7, not the index 6.
    EXPECT_EQ(ChildText(Child(badges, 0)), "x" + std::to_string(rewards->GetSingleStateRewardGold(7)));
    EXPECT_FALSE(Child(badges, 2)->activeSelf());
    EXPECT_EQ(panel->stageText->text, "Selected Stage : 7");
}

TEST_F(PanelStageTest, SelectingAStageMovesTheRecordAndPagesStayInRange) {
    // A maximum of 30 puts the lock boundary inside the second page, which starts at stage 21: 30
    // is open and 31 is locked.
    AtStage(6, 30);
    panel->Open();
    Slot(2)->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(save->severData.curStage, 2);
    EXPECT_EQ(panel->stageText->text, "Selected Stage : 3");
    panel->Click_Prev();  // already the first page
    EXPECT_EQ(panel->selectOffset, 0);
    EXPECT_NE(Slot(0), nullptr);
    panel->Click_Next();
    EXPECT_NE(Slot(21), nullptr);
    EXPECT_FALSE(Child(Slot(30), 4)->activeSelf());
    EXPECT_TRUE(Child(Slot(31), 4)->activeSelf());
    panel->OnClickStage(5);  // not on this page: nothing
    EXPECT_EQ(save->severData.curStage, 2);
}

TEST_F(PanelStageTest, StartFightsTheArmyOfTheSelectedStage) {
    AtStage(6, 10);
    spawn->MakeSpawnGroup(6);
    panel->Open();
    panel->OnClickStage(9);
    // Selecting a stage changes only the record; the army on the field is still stage 6's until
    // the start button rebuilds it.
    ASSERT_EQ(spawn->builtSingleStage, 6);
    panel->Click_Stage();
    EXPECT_EQ(spawn->builtSingleStage, 9);
    EXPECT_EQ(flow->gameState, ZRGameManager::GAME_STATE_PLAY);
    EXPECT_EQ(label->text, "Stage 10");
}

TEST_F(PanelStageTest, ConfirmRebuildsOnlyAChangedStage) {
    AtStage(4, 10);
    spawn->MakeSpawnGroup(4);
    // Read after the setup build, so it serves as a build counter: confirming with the stage
    // unchanged must leave it as it is.
    int builds = ads->curStageCount;
    panel->Open();
    panel->ClosePanelConfirm();
    EXPECT_EQ(ads->curStageCount, builds);
    panel->Open();
    panel->OnClickStage(8);
    panel->ClosePanelConfirm();
    EXPECT_EQ(spawn->builtSingleStage, 8);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

}  // namespace
}  // namespace flowtest
