// Rebirth: the required stage, the offer and the grant by the best stage, the reset of the record, the
// icons of the grant, and a second press.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/store/SaveStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/flow/FlowFixture.h"
#include "game/flow/ResetManager.h"
#include "tests/engine/TempDirTest.h"

namespace flowtest {
namespace {

using engine::UiBuilder;

// Exercises a rebirth from the offer panel to the reset record, using a save filled with values
// that differ from the start state so that each reset shows. A test sets the best stage with
// SetMaxStage, calls Open to fill the offer and set the button, then Reset to grant the currencies
// and clear the progress. The best stage must reach the requirement for the current rebirth count,
// otherwise Reset changes nothing. The derived fixture at the end adds a real store on disk to see
// what a rebirth writes.
class RebirthTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Short texts with placeholders, so the label checks depend on the numbers filled in and
        // not on the game's own wording.
        engine::Localization::LoadCsvText(
            "Key,English\nRebirthDesc,Needs {0}\nRebirthDesc3,Again from 1-1 ({0})\nRebirthDesc4,{0} done; "
            "{1}\n",
            "RebirthTest");
        reset = GameObject::Create("ResetManager")->AddComponent<ResetManager>();
        reset->rebirthPanel = GameObject::Create("Offer");
        reset->rebirthPanel->SetActive(false);
        reset->ResetPanel = GameObject::Create("Result");
        reset->ResetPanel->SetActive(false);
        UiBuilder canvas = UiBuilder::CreateCanvas("Canvas");
        reset->btn = canvas.Child("Btn").Image().Button().Get<engine::Button>();
        // Walks over the addresses of the label fields, so each field gets a text object of its
        // own.
        for (auto* label : {&reset->rewardCount, &reset->rewardCount1, &reset->rewardCount2,
                            &reset->rewardCount3, &reset->rewardCount4, &reset->rewardCount5,
                            &reset->rebirthDesc1, &reset->rebirthDesc2, &reset->rebirthDesc3})
            *label = canvas.Child("Label").Label("").Get<engine::Text>();
        reset->slotList = canvas.Child("Icons").go();
        // The children's order matters: icon at 0, amount at 1, label at 2. The icon test reads
        // them by these indices. Slot and label start inactive.
        UiBuilder slot = canvas.Child("Slot");
        slot.Child("Icon").Image();
        slot.Child("Amount").Label("");
        slot.Child("Label").Label("").Active(false);
        slot.Active(false);
        reset->rewardSlot = slot.go();
        auto& rec = save->severData;
        // Not 0, so that a gold of 500 after the rebirth can be told from 500 added to the old
        // amount.
        rec.gold = 1234;
        rec.gem = 0;
        rec.ruby = 0;
        rec.stone = 0;
        rec.remainScroll = 0;
        rec.arenaScroll = 0;
        // Each tree gets a different non-zero level, so the cleared trees and the untouched arena
        // tree are easy to tell apart.
        save->castleSkillTreeHuman.assign(18, 3);
        save->castleSkillTreeOrc.assign(18, 2);
        save->castleSkillTreeElf.assign(18, 1);
        save->castleSkillTreeUndead.assign(18, 4);
        save->castleSkillTreeArena.assign(18, 5);
        // Covers a raised castle, one not owned (0) and one already at level 1; the reset turns
        // this into 1, 0, 1, 1.
        save->castleLv = {7, 0, 12, 1};
        save->curBossModeLv = {4, 3, 2};
        save->curRaidModeLv = {6, 5};
    }

    // Moves the current and the best stage together, which puts the player at the frontier.
    void SetMaxStage(int m) {
        save->severData.maxStage = m;
        save->severData.curStage = m;
    }
    std::string Text(const engine::Ref<engine::Text>& t) const { return t->text; }

    ResetManager* reset = nullptr;
};

// The requirement is 21 x (count + 1), with the count capped at 20: one rebirth gives 42, and both
// 20 and 25 give 21 x 21 = 441.
TEST_F(RebirthTest, TheRequiredStageGrowsByABlockPerRebirthUpToTwenty) {
    const struct { int count, required; } cases[] = {{0, 21}, {1, 42}, {20, 441}, {25, 441}};
    for (const auto& c : cases) EXPECT_EQ(ResetManager::RequiredStage(c.count), c.required) << c.count;
}

TEST_F(RebirthTest, TheButtonOpensExactlyAtTheRequiredStage) {
    save->severData.rebirthCount = 1;
    // One rebirth done means 42 is required, so these are the last stage that is too low and the
    // first that suffices. The panel opens for both; only the button differs.
    for (int m : {41, 42}) {
        SetMaxStage(m);
        reset->Open();
        EXPECT_TRUE(reset->rebirthPanel->activeSelf());
        EXPECT_EQ(reset->btn->interactable, m >= 42) << m;
    }
    // Read after the loop, so the texts are those of the last pass, at stage 42.
    EXPECT_EQ(Text(reset->rebirthDesc1), "Needs 42");
    EXPECT_EQ(Text(reset->rebirthDesc2), "Again from 1-1 (42)");
    EXPECT_EQ(Text(reset->rebirthDesc3), "1 done; 42");
}

TEST_F(RebirthTest, OfferAndGrantFollowTheBestStage) {
    // The offer texts and the granted amounts are separate columns because they differ: at stage
    // 21 the panel shows x5 gems while 2 are granted. Stages 230 and 231 lie on either side of 11
    // x 21, where the gems go from 20 to 22 and the rubies from 300 to 360, while the tickets stay
    // at 4.
    const struct {
        int m;
        std::vector<std::string> offer;  // gems, rubies, stones, scrolls, zero, arena tickets
        int gem, ruby, stone, scroll, tickets;
    } cases[] = {
        {21, {"x5", "x260", "x16", "x6", "x0", "x1"}, 2, 30, 6, 2, 1},
        {230, {"x8", "x350", "x25", "x15", "x0", "x4"}, 20, 300, 60, 20, 4},
        {231, {"x8", "x370", "x26", "x16", "x0", "x4"}, 22, 360, 72, 22, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m);
        auto& rec = save->severData;
        // The previous case's Reset raised the count to 1, which would ask for stage 42 and block
        // the case.
        rec.rebirthCount = 0;
        // The grant adds to the record, so the currencies start from 0 for the checks to compare
        // plain amounts.
        rec.gem = rec.ruby = rec.stone = rec.remainScroll = rec.arenaScroll = 0;
        SetMaxStage(c.m);
        reset->Open();
        std::vector<std::string> shown;
        for (auto* t : {&reset->rewardCount, &reset->rewardCount1, &reset->rewardCount2, &reset->rewardCount3,
                        &reset->rewardCount4, &reset->rewardCount5})
            shown.push_back(Text(*t));
        EXPECT_EQ(shown, c.offer);
        reset->Reset();
        EXPECT_EQ(rec.gem, c.gem);
        EXPECT_EQ(rec.ruby, c.ruby);
        EXPECT_EQ(rec.stone, c.stone);
        EXPECT_EQ(rec.remainScroll, c.scroll);
        EXPECT_EQ(rec.arenaScroll, c.tickets);
        EXPECT_EQ(rec.gold, 500) << "the gold is replaced, not added to";
    }
}

TEST_F(RebirthTest, TheResetLeavesTheRecordAtTheStartAndKeepsTheCounters) {
    auto& rec = save->severData;
    int hero = legion->AddUnit("Knight");
    Info(hero)->unitLv = 9;
    // The level 14 is below the stored best of 20, while stage 30 is above the stored 10, so one
    // best value is kept and the other replaced.
    rec.userLv = 14;
    rec.userExp = 70;
    rec.beforeRebirthMaxLv = 20;
    rec.beforeRebirthMaxStage = 10;
    rec.skipStage = 2;
    rec.unitCount = 7;
    SetMaxStage(30);
    reset->Open();
    reset->Reset();

    EXPECT_EQ(rec.rebirthCount, 1);
    EXPECT_EQ(rec.beforeRebirthMaxLv, 20) << "the larger of itself and the level";
    EXPECT_EQ(rec.beforeRebirthMaxStage, 30);
    EXPECT_EQ(rec.skipStage, 0);
    // Goes back to 3 and not to 0.
    EXPECT_EQ(rec.unitCount, 3);
    EXPECT_EQ(rec.userLv, 1);
    EXPECT_EQ(rec.userExp, 0);
    EXPECT_EQ(rec.curStage, 0);
    EXPECT_EQ(rec.maxStage, 0);
    EXPECT_EQ(Info(hero)->unitLv, 1);
    // The rebirth itself counts as one mission event.
    EXPECT_EQ(save->questList[static_cast<size_t>(MissionNumber::Rebirth)], 1);
    for (const auto* tree : {&save->castleSkillTreeHuman, &save->castleSkillTreeOrc,
                             &save->castleSkillTreeElf, &save->castleSkillTreeUndead})
        EXPECT_EQ(*tree, std::vector<int>(18, 0));
    EXPECT_EQ(save->castleSkillTreeArena, std::vector<int>(18, 5)) << "the arena tree is not touched";
    EXPECT_EQ(save->castleLv, (std::vector<int>{1, 0, 1, 1})) << "owned castles stay owned, at level 1";
    // The first boss mode returns to level 1 and the others to 0, whereas the raid levels keep
    // their values.
    EXPECT_EQ(save->curBossModeLv, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(save->curRaidModeLv, (std::vector<int>{6, 5}));
    EXPECT_TRUE(reset->ResetPanel->activeSelf());
    EXPECT_FALSE(reset->rebirthPanel->activeSelf());
    // The stage-0 army comes a physics step later.
    EXPECT_EQ(spawn->builtSingleStage, -1);
    Step(0.05);
    EXPECT_EQ(spawn->builtSingleStage, 0);
}

TEST_F(RebirthTest, TheGrantShowsItsIconsInOrderWithTheirLabels) {
    SetMaxStage(21);
    reset->Open();
    reset->Reset();
    engine::Transform* icons = reset->slotList->transform();
    struct Shown {
        std::string amount, label;
        bool labelShown;
    };
    // The texts are copied out first, so the order and the number of icons can be checked before
    // any entry is compared.
    std::vector<Shown> got;
    for (int i = 0; i < icons->childCount(); ++i) {
        engine::Transform* icon = icons->GetChild(i);
        GameObject* label = icon->GetChild(2)->gameObject();
        got.push_back({icon->GetChild(1)->gameObject()->GetComponent<engine::Text>()->text,
                       label->GetComponent<engine::Text>()->text, label->activeSelf()});
    }
    // Gems, rubies, arena tickets, scrolls, stones: the kinds above 0, in the rebirth's order.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"2", ""}, {"30", ""}, {"1", "Arena Scroll"}, {"2", ""}, {"6", ""}};
    // Stops the test on a different number of icons, since the loop below would otherwise read
    // past the end of the list.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].amount, expected[i].first) << i;
        EXPECT_EQ(got[i].label, expected[i].second) << i;
        // From index 2 on the label is active, even for the scrolls and stones, whose label text
        // is empty.
        EXPECT_EQ(got[i].labelShown, i >= 2) << "the currencies keep their label hidden; the others show it";
    }
}

TEST_F(RebirthTest, ASecondPressFindsTheLadderAtTheStartAndDoesNothing) {
    SetMaxStage(21);
    reset->Open();
    reset->Reset();
    // A copy, not a reference, so it keeps the values from after the first press. The best stage
    // is now 0 and the next requirement 42, so the second press is refused.
    auto before = save->severData;
    int missions = save->questList[static_cast<size_t>(MissionNumber::Rebirth)];
    reset->Reset();
    EXPECT_EQ(save->severData.rebirthCount, before.rebirthCount);
    EXPECT_EQ(save->severData.gem, before.gem);
    EXPECT_EQ(save->severData.ruby, before.ruby);
    EXPECT_EQ(save->severData.arenaScroll, before.arenaScroll);
    EXPECT_EQ(save->questList[static_cast<size_t>(MissionNumber::Rebirth)], missions);
}

class RebirthStoreTest : public RebirthTest {
  protected:
    void SetUp() override {
        RebirthTest::SetUp();
        // mkdtemp writes the unique name into this array, so it must be a writable buffer and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/legion-rebirth-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        store = std::make_shared<engine::SaveStore>();
        ASSERT_TRUE(store->Open(dir + "/save.db"));
        save->store = store;
    }
    void TearDown() override {
        // Both owners let go of the store before the directory is removed, so the database file is
        // no longer held open by them; the base fixture is taken down last.
        save->store.reset();
        store.reset();
        std::filesystem::remove_all(dir);
        RebirthTest::TearDown();
    }
    std::string dir;
    std::shared_ptr<engine::SaveStore> store;
};

TEST_F(RebirthStoreTest, TheRebirthSavesNothingButTheVolume) {
    SetMaxStage(21);
    reset->Open();
    reset->Reset();
    // The default of -1 comes back only when the key is absent: a saved rebirth would have left 1,
    // 0 and 500 under these three keys.
    EXPECT_EQ(store->LoadInt("es_rebirthCount", -1), -1);
    EXPECT_EQ(store->LoadInt("es_maxStage", -1), -1);
    EXPECT_EQ(store->LoadInt("es_gold", -1), -1);
    EXPECT_FLOAT_EQ(store->LoadFloat("AudioVolume", -1), save->audioValume);
}

}  // namespace
}  // namespace flowtest
