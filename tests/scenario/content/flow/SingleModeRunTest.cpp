// Ten single-mode battles on the shipped game scene, headless: first start, start button, battle, result
// panel, record.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/scenes/GameScene.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Application.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SaveStore.h"
#include "fixtures/EngineFixture.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleManager.h"
#include "game/flow/RewardManager.h"
#include "game/flow/StageManager.h"
#include "game/flow/StartModeManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/HeroSelectPopup.h"
#include "game/ui/NamePopup.h"
#include "game/ui/PanelResult.h"
#include "game/ui/TownSelectPopup.h"

using namespace legion;

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// A battle may not run longer than this many game seconds.
constexpr float kBattleLimit = 240;

class SingleModeRunTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::InitState(20261225);
        dir = fs::temp_directory_path() / ("legion-run-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        objs = BuildGameScene(*engine::SceneManager::GetActiveScene(), SceneSettings{dir.string()});
        ASSERT_NE(objs.saveManager, nullptr);
        save = objs.saveManager;
        flow = ZRGameManager::instance;
        rewards = RewardManager::instance;
        castles = CastleManager::instance;
        ASSERT_TRUE(flow && rewards && castles && StageManager::instance && LegionManager::instance);

        // The shipped scene's own result panels and first-start popups.
        win = PanelOf(flow->panelPlayerWin.get());
        lose = PanelOf(flow->panelPlayerLose.get());
        ASSERT_TRUE(win && lose);
        town = PopupOf<TownSelectPopup>(StartModeManager::instance->townSelectPopup.get());
        heroes = PopupOf<HeroSelectPopup>(StartModeManager::instance->heroSelectPopup.get());
        ASSERT_TRUE(town && heroes);
        Frames(2);
    }

    void TearDown() override {
        eng.reset();
        engine::PlayerPrefs::Close();
        engine::Application::Reset();
        EngineTest::TearDown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The first start as a new player plays it: a name, the castle, three hero picks, then every
    // owned hero placed on the field.
    void FirstStart() {
        save->InitStart();
        NamePopup* name = objs.lobby.namePopup;
        ASSERT_TRUE(name->gameObject()->activeSelf());
        name->inputField->SetText("Runner");
        name->ChangeDisplayName();
        ASSERT_TRUE(town->gameObject()->activeSelf());
        town->SelectTown("CastleHuman");
        for (int pick = 0; pick < heroes->firstUnitMax; ++pick) {
            ASSERT_TRUE(heroes->gameObject()->activeSelf());
            ASSERT_FALSE(heroes->offer.empty());
            heroes->SelecHero(heroes->offer[0], true, false);
        }
        LegionManager* legion = LegionManager::instance;
        const auto& cells = legion->CanRocateGridList();
        size_t i = 0;
        for (const HeroSaveStruct& hero : save->heroSaveDB)
            save->SaveCurRocateIdx(hero.heroKeyNum, cells[i++ * 4]);
        legion->ClearAndUpdateCurRocateHero();
        Frames(3);
    }

    // Frames until the battle has ended; false when it did not within the limit.
    bool RunBattle() {
        float end = engine::Time::time() + kBattleLimit;
        while (flow->gameState == ZRGameManager::GAME_STATE_PLAY && engine::Time::time() < end) Step();
        return flow->gameState == ZRGameManager::GAME_STATE_MENU;
    }

    static PanelResult* PanelOf(GameObject* go) { return go ? go->GetComponent<PanelResult>() : nullptr; }
    template <class T>
    static T* PopupOf(GameObject* go) {
        return go ? go->GetComponent<T>() : nullptr;
    }

    static ButtonBase* Continue(PanelResult* panel) {
        for (ButtonBase* b : panel->gameObject()->GetComponentsInChildren<ButtonBase>(true)) {
            if (b->gameObject()->name == "ContinueBtn") return b;
        }
        return nullptr;
    }

    fs::path dir;
    GameSceneObjects objs;
    SaveManager* save = nullptr;
    ZRGameManager* flow = nullptr;
    RewardManager* rewards = nullptr;
    CastleManager* castles = nullptr;
    PanelResult* win = nullptr;
    PanelResult* lose = nullptr;
    TownSelectPopup* town = nullptr;
    HeroSelectPopup* heroes = nullptr;
};

TEST_F(SingleModeRunTest, TenBattlesFromStartButtonToResultButton) {
    FirstStart();
    auto& rec = save->severData;
    ASSERT_EQ(rec.userName, "Runner");
    ASSERT_EQ(rec.curCastle, "CastleHuman");
    ASSERT_EQ(save->heroSaveDB.size(), 3u);
    ASSERT_GT(LegionManager::instance->CurRocateHeroPlayer().Count(), 0u);
    engine::SaveStore& store = *save->store;
    int wins = 0;

    for (int battle = 0; battle < 10; ++battle) {
        SCOPED_TRACE("battle " + std::to_string(battle));
        int stage = rec.curStage, gold = rec.gold, lv = rec.userLv, exp = rec.userExp;
        int storedGold = store.LoadInt("es_gold", -1);
        ASSERT_EQ(StageManager::instance->curStage, stage);

        // The start button's operation, then the battle to its end.
        StageManager::instance->StartStage();
        ASSERT_EQ(flow->gameState, ZRGameManager::GAME_STATE_PLAY);
        ASSERT_TRUE(RunBattle());
        bool won = win->gameObject()->activeSelf();
        PanelResult* shown = won ? win : lose;
        ASSERT_TRUE(shown->gameObject()->activeSelf());
        ASSERT_NE(won, lose->gameObject()->activeSelf());
        ASSERT_EQ(rewards->pendingSource, RewardManager::RewardSource::Single);
        int rewardGold = rewards->gold, rewardExp = rewards->exp;
        bool skip = won && rewards->isSkip;

        // Every third win saves, before the reward is granted; a loss never saves.
        if (won) ++wins;
        bool saved = won && wins % 3 == 0;
        EXPECT_EQ(store.LoadInt("es_gold", -1), saved ? gold : storedGold);
        if (saved) {
            EXPECT_EQ(store.LoadInt("es_curStage", -1), stage);
        }

        // The result panel's button grants and moves the stage; a second press does nothing.
        ButtonBase* button = Continue(shown);
        ASSERT_NE(button, nullptr);
        button->Press();
        button->Press();
        EXPECT_FALSE(shown->gameObject()->activeSelf());
        int expectStage = won ? stage + 1 + (skip ? 1 : 0) : std::max(stage - 1, 0);
        EXPECT_EQ(rec.curStage, expectStage);
        EXPECT_EQ(StageManager::instance->curStage, expectStage);
        EXPECT_GE(rec.maxStage, rec.curStage);

        // Experience: every completed threshold of the level before the grant is one level-up,
        // each paying that level's reward gold.
        int threshold = castles->GetExpThreshold(lv);
        int total = exp + rewardExp;
        int ups = total >= threshold ? total / threshold : 0;
        EXPECT_EQ(rec.userLv, lv + ups);
        EXPECT_EQ(rec.userExp, total - ups * threshold);
        const SingleStageRewardData& row = rewards->singelStageData->dataArray[0];
        int levelUpGold = ups * 2 * (row.cleargoldstart + row.cleargoldperlevel * (lv + 1));
        EXPECT_EQ(rec.gold, gold + rewardGold + levelUpGold);

        // The next army stands on the board for the next start.
        Frames(2);
    }
    EXPECT_EQ(flow->saveCount, wins);
    EXPECT_GE(wins, 3);  // the first stages are won by three fresh heroes
    EXPECT_GT(rec.gold, 1500);
}

TEST_F(SingleModeRunTest, ALostBattleStepsBackAndPaysItsShareWithoutSaving) {
    FirstStart();
    auto& rec = save->severData;
    rec.curStage = rec.maxStage = 80;  // far beyond three fresh heroes
    StageManager::instance->InitStage();
    Frames(2);
    int storedGold = save->store->LoadInt("es_gold", -1);
    int gold = rec.gold;
    StageManager::instance->StartStage();
    ASSERT_TRUE(RunBattle());
    ASSERT_TRUE(lose->gameObject()->activeSelf());
    EXPECT_FALSE(win->gameObject()->activeSelf());
    EXPECT_EQ(rewards->gem + rewards->ruby, 0);
    int share = rewards->gold;
    EXPECT_EQ(save->store->LoadInt("es_gold", -1), storedGold);
    Continue(lose)->Press();
    EXPECT_EQ(rec.curStage, 79);
    EXPECT_EQ(rec.maxStage, 80);
    EXPECT_GE(rec.gold, gold + share);
    EXPECT_EQ(flow->saveCount, 0);
}

}  // namespace
