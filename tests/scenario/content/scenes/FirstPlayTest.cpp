// First play: a new player from an empty data dir through the real UI to the first stage won, then a
// second run on the same data dir that continues from the saved record.
#include "engine/core/Time.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

using namespace legion;

namespace {

using engine::GameObject;
using FirstPlayTest = playtest::PlayFixture;

// Plays two runs over the same data dir. The first goes from the name popup to a won stage.
// Shutdown then quits but leaves the directory in place, so the name, stage, gold and placements
// checked after the second Boot can only match if they were saved and read back.
TEST_F(FirstPlayTest, ANewPlayerWinsTheFirstStageAndTheNextRunContinues) {
    Boot();
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    EXPECT_EQ(Record().userName, "Ysolde");
    EXPECT_EQ(LegionManager::instance->unitDBKeyHeroInfo.Count(), 3u);
    ASSERT_NO_FATAL_FAILURE(PlaceHeroes());
    EXPECT_EQ(SaveManager::instance->GetCurRocateIdx().Count(), 3u);

    // Battle taps start itself, so StartBattle must not be called first. It returns whichever
    // result panel shows first, or null after 36000 ticks, which is why a battle that never ends
    // is told apart from a lost one.
    GameObject* result = Battle();
    ASSERT_NE(result, nullptr) << "the battle ends";
    ASSERT_EQ(result, ZRGameManager::instance->panelPlayerWin.get()) << "the first stage is won";
    Run(120);  // the reward icons are revealed one after another
    GameObject* rewards = Child(result, "Window/Rewards");
    ASSERT_NE(rewards, nullptr);
    int icons = 0;
    for (engine::Transform* t : rewards->transform()->children())
        icons += t->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_GE(icons, 2) << "gold and experience at least";
    ASSERT_TRUE(Tap(Child(result, "Window/ContinueBtn")));
    Run(120);
    EXPECT_FALSE(result->activeSelf());
    EXPECT_TRUE(HomePanel()->activeSelf());
    // The record counts stages from 0 and the label from 1, so a stored 1 reads "Stage 2".
    EXPECT_EQ(Record().curStage, 1);
    EXPECT_EQ(StageLabel(), "Stage 2");
    // Read after the rewards are paid and before the quit, so the second run is compared with the
    // final balance.
    int gold = Record().gold;
    Shutdown();

    // The same data dir: no name popup or castle choice, the roster and the next stage are back.
    Boot();
    // Passes both when no popup instance exists and when one exists but is hidden.
    EXPECT_FALSE(NamePopup::instance && NamePopup::instance->gameObject()->activeInHierarchy());
    EXPECT_EQ(Record().userName, "Ysolde");
    EXPECT_EQ(Record().curStage, 1);
    EXPECT_EQ(Record().gold, gold);
    EXPECT_EQ(LegionManager::instance->unitDBKeyHeroInfo.Count(), 3u);
    EXPECT_EQ(SaveManager::instance->GetCurRocateIdx().Count(), 3u);
    EXPECT_EQ(StageLabel(), "Stage 2");
}

TEST_F(FirstPlayTest, GivingUpThroughTheBattleScreenEndsTheBattleAsALoss) {
    Boot();
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(PlaceHeroes());
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    Run(60);
    GameObject* screen = Home()->panelBase[kPanelGame]->gameObject();
    EXPECT_EQ(BattleStageLabel(), "Stage 1") << "the battle screen shows the single stage";
    ASSERT_TRUE(Tap(Child(screen, "Speed/Speed2")));
    // Moving the scale off 1.0 here is what gives the reset check at the end of the test its
    // meaning.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.3f) << "the speed buttons set the battle speed";
    ASSERT_TRUE(Tap(Child(screen, "GiveUpBtn")));
    GameObject* confirm = GameObject::Find("PopupPanel");
    ASSERT_TRUE(confirm && confirm->activeSelf());
    ASSERT_TRUE(Tap(Child(confirm, "Window/Ok")));
    GameObject* lose = ZRGameManager::instance->panelPlayerLose.get();
    // The loss panel may take some frames to appear after the confirmation, so this ticks until it
    // shows, at most 600 times.
    for (int i = 0; i < 600 && !lose->activeInHierarchy(); ++i) eng->Tick();
    EXPECT_TRUE(lose->activeInHierarchy());
    EXPECT_FALSE(ZRGameManager::instance->panelPlayerWin->activeInHierarchy());
    ASSERT_TRUE(Tap(Child(lose, "Window/ContinueBtn")));
    Run(120);
    EXPECT_TRUE(HomePanel()->activeSelf());
    EXPECT_EQ(Record().curStage, 0) << "a loss keeps the stage";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the battle's end resets the speed";
}

TEST_F(FirstPlayTest, TheStagePickerOpensFromHomeAndStartsTheChosenStage) {
    Boot();
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(PlaceHeroes());
    ASSERT_TRUE(Tap(Child(HomePanel(), "StageBtn")));
    GameObject* picker = Home()->panelBase[kPanelStagePick]->gameObject();
    ASSERT_TRUE(picker->activeInHierarchy()) << "the home screen's stage button opens the picker";
    // No stage is tapped first, so the start button acts on the stage the picker holds when it
    // opens.
    ASSERT_TRUE(Tap(Child(picker, "BtnStart")));
    Run(2);
    // This path does not go through StartBattle and its screen checks, so the flow's own state
    // shows that a battle runs.
    EXPECT_EQ(ZRGameManager::instance->gameState, ZRGameManager::GAME_STATE_PLAY);
    EXPECT_FALSE(picker->activeInHierarchy());
}

}  // namespace
