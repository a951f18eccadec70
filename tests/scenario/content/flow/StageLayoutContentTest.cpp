// Stage picker and reward icon layouts: the trees the panel and the reward row read by child index.
#include <gtest/gtest.h>

#include "content/ui/RewardIconLayout.h"
#include "content/ui/StageLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBuilder.h"
#include "fixtures/EngineFixture.h"
#include "game/data/SaveManager.h"
#include "game/flow/PanelStage.h"
#include "game/flow/RewardManager.h"

using namespace legion;

namespace {

using engine::GameObject;

// Builds the stage picker and the reward row on a bare canvas and reads them back by child index,
// so a reordered child in either layout breaks these tests. SetUp puts both managers on one
// object, gives the reward manager a one-row sheet and builds the panel, which stays inactive
// until Open. Each test then fills in the save or reward fields it needs before it opens the panel
// or fills the row.
class StageLayoutTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = engine::UiBuilder::CreateCanvas("Lobby").go();
        GameObject* m = GameObject::Create("Managers");
        save = m->AddComponent<SaveManager>();
        rewards = m->AddComponent<RewardManager>();
        // The local sheet is copied into the shared pointer, so the manager's data outlives SetUp.
        // Its cleargem of 30 is what the ruby label later shows as "x30".
        SingleStageReward sheet;
        SingleStageRewardData row;
        row.cleargoldstart = 100;
        row.cleargoldperlevel = 30;
        row.cleargem = 30;
        sheet.dataArray.push_back(row);
        rewards->singelStageData = std::make_shared<SingleStageReward>(sheet);
        panel = BuildPanelStage(canvas->transform());
    }

    GameObject* Slot(int stage) {
        // Find gives a pointer to the stored Ref, or null when the panel holds no slot for that
        // stage.
        engine::Ref<GameObject>* s = panel->dicSlot.Find(stage);
        return s ? s->get() : nullptr;
    }
    static GameObject* Child(GameObject* go, int i) { return go->transform()->GetChild(i)->gameObject(); }
    engine::Button* Btn(const char* name) {
        return engine::UiBuilder::Of(panel->gameObject()).Find(name).Get<engine::Button>();
    }

    GameObject* canvas = nullptr;
    SaveManager* save = nullptr;
    RewardManager* rewards = nullptr;
    PanelStage* panel = nullptr;
};

TEST_F(StageLayoutTest, PanelPagesThroughSlotsBuiltFromTheTemplate) {
    // Stage 6 is both the current and the highest stage, which makes 7 the first one past
    // maxStage.
    save->severData.curStage = save->severData.maxStage = 6;
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    panel->Open();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    ASSERT_EQ(panel->itemPanel->transform()->childCount(), 21);
    GameObject* current = Slot(6);
    ASSERT_NE(current, nullptr);
    // Stages count from 0 but labels from 1, so stage 6 reads "7".
    EXPECT_EQ(Child(Child(current, 1), 0)->GetComponent<engine::Text>()->text, "7");
    EXPECT_TRUE(Child(current, 3)->activeSelf());
    EXPECT_FALSE(Child(current, 4)->activeSelf());
    EXPECT_TRUE(Child(Slot(7), 4)->activeSelf());
    GameObject* ruby = Child(Child(current, 0), 1);
    EXPECT_TRUE(ruby->activeSelf());
    EXPECT_EQ(Child(ruby, 0)->GetComponent<engine::Text>()->text, "x30");
    EXPECT_EQ(panel->stageText->text, "Selected Stage : 7");

    Btn("BtnNext")->Press();
    EXPECT_NE(Slot(21), nullptr);
    Btn("BtnPrev")->Press();
    EXPECT_NE(Slot(0), nullptr);
    // The first page has to be back before this press, as stage 2 is looked up among its slots.
    Slot(2)->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(save->severData.curStage, 2);
    Btn("BtnClose")->Press();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(StageLayoutTest, RewardRowShowsEachKindWithItsSpriteAndLabel) {
    WireRewardManager(*rewards, canvas->transform());
    GameObject* row = BuildRewardRow(canvas->transform(), "WinReward");
    rewards->ClearPoint();
    // Only gold and exp are set after the clear, so the row must hold exactly two icons, gold
    // first.
    rewards->gold = 120;
    rewards->exp = 8;
    rewards->MakeCurrentRewardIcon(row);
    ASSERT_EQ(row->transform()->childCount(), 2);
    GameObject* gold = Child(row, 0);
    GameObject* exp = Child(row, 1);
    EXPECT_EQ(Child(gold, 0)->GetComponent<engine::Image>()->sprite, rewards->goldSprite);
    EXPECT_EQ(Child(gold, 1)->GetComponent<engine::Text>()->text, "120");
    // Child 2 is the text label: off for gold, on for exp.
    EXPECT_FALSE(Child(gold, 2)->activeSelf());
    EXPECT_TRUE(Child(exp, 2)->activeSelf());
    EXPECT_EQ(Child(exp, 2)->GetComponent<engine::Text>()->text, "Exp");
    EXPECT_FALSE(rewards->rewardSlot->activeSelf());
}

}  // namespace
