// Castle skill tree panels through their shipped layout: node tints and rows, the raise price and castle
// level, the level cap, the reset, and the arena twin's point gate.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/ui/PanelCastleSkillLayout.h"
#include "fixtures/UiFixture.h"
#include "game/data/SaveManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/CastleManager.h"
#include "game/flow/ZRGameManager.h"

using namespace legion;

namespace {

using engine::GameObject;

// The tests build the castle skill panel over a small save and castle sheet, tap its nodes and
// buttons, and compare the save, the texts and the tints afterwards. White marks a node that is
// open and grey one that is closed. A raise takes two taps, one that selects the node and one on
// the raise button, and the panel's methods are also called directly to check that they refuse
// what the buttons no longer offer. The arena tests reuse the same fixture and add a second panel
// that pays with the points of a run.
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGrey{0.3f, 0.3f, 0.3f, 1};

class PanelCastleSkillTest : public enginetest::UiTest {
  protected:
    // The castle rows must be in place before ReadCastleData, and the save's lists need their full
    // size before the panel is built and stepped. Index 1 is CastleOrc, the castle these tests
    // open; its level of 1 makes it unlocked.
    void SetUp() override {
        UiTest::SetUp();
        GameObject* managers = GameObject::Create("Managers");
        managers->AddComponent<ZRGameManager>();
        save = managers->AddComponent<SaveManager>();
        castles = managers->AddComponent<CastleManager>();
        CASTLE sheet;
        for (const char* key : {"CastleHuman", "CastleOrc", "CastleElf", "CastleUndead"})
            sheet.dataArray.push_back({.key = key});
        castles->castleData = std::make_shared<CASTLE>(sheet);
        castles->ReadCastleData();
        levels = std::make_shared<CastleLevel>();
        // The raise price per castle level is lvrewardgold / 3 - 50, so 300 gives 50 gold a level.
        levels->dataArray.push_back({.lvrewardgold = 300});
        save->castleLv.assign(SaveManager::kCastleCount, 0);
        save->castleLv[1] = 1;
        save->castleSkillTreeOrc.assign(18, 0);
        save->severData.gold = 100000;
        save->severData.ruby = 20;
        panel = BuildPanelCastleSkill(canvas->go()->transform());
        panel->castleLevelData = levels;
        Step();
    }

    void Open() {
        panel->Open("CastleOrc");
        Step();
    }
    // The result tells only whether the click was sent, not whether it changed anything. The step
    // afterwards lets the panel catch up before the test reads it.
    bool Tap(const GameObject* element) {
        bool sent = events->InjectClickOn(element);
        Step();
        return sent;
    }
    GameObject* Slot(int n) const { return panel->treeSlotDic.at(n).get(); }
    engine::Color Tint(int n) const { return Slot(n)->GetComponent<engine::Image>()->color; }
    // Selects the node and taps the raise button; false when the button was not there to tap.
    bool Raise(int n) {
        // The raise button acts on the selected node, so the node is tapped first.
        Tap(Slot(n));
        GameObject* btn = panel->infoBtn->gameObject();
        // A hidden or dimmed button ends the attempt here, so a false result also covers nodes
        // that may not be raised.
        if (!btn->activeInHierarchy() || !panel->infoBtn->interactable) return false;
        return Tap(btn);
    }
    int Lv() const { return save->castleLv[1]; }
    const std::vector<int>& TreeLv() const { return save->castleSkillTreeOrc; }

    SaveManager* save = nullptr;
    CastleManager* castles = nullptr;
    std::shared_ptr<CastleLevel> levels;
    PanelCastleSkill* panel = nullptr;
};

TEST_F(PanelCastleSkillTest, AFreshTreeOpensRowZeroOnly) {
    Open();
    ASSERT_EQ(panel->treeSlotDic.size(), 18u);
    // A row has three nodes, so 0 to 2 form row zero and the other 15 start closed.
    for (int n = 0; n < 18; ++n) EXPECT_EQ(Tint(n), n < 3 ? kWhite : kGrey) << n;
    EXPECT_EQ(panel->castleLv->text, "Lv. 1");
    ASSERT_TRUE(Raise(1));
    // Only one node of a row can be taken: raising node 1 closes its neighbours 0 and 2.
    EXPECT_EQ(Tint(0), kGrey);
    EXPECT_EQ(Tint(1), kWhite);
    EXPECT_EQ(Tint(2), kGrey);
    EXPECT_TRUE(Slot(1)->transform()->GetChild(1)->gameObject()->activeSelf()) << "still selected";
}

TEST_F(PanelCastleSkillTest, EachRaiseCostsTheLevelTimesFiftyAndAddsALevel) {
    Open();
    // The castle starts at level 1 and gains one with each raise, so the price climbs by 50 each
    // time: 50, 100, 150, 200 and 250, which is 750 gold in all.
    for (int raise = 1; raise <= 5; ++raise) {
        int gold = save->severData.gold;
        EXPECT_EQ(panel->upgradeCostText->text, "x" + std::to_string(50 * raise));
        ASSERT_TRUE(Raise(0)) << raise;
        EXPECT_EQ(save->severData.gold, gold - 50 * raise);
        EXPECT_EQ(Lv(), raise + 1);
    }
    // Node 0 at 5: row 1 opens at castle level 6; node 0 can rise no further.
    EXPECT_EQ(TreeLv()[0], 5);
    for (int n : {3, 4, 5}) EXPECT_EQ(Tint(n), kWhite) << n;
    EXPECT_EQ(Tint(6), kGrey);
    Tap(Slot(0));
    // The button is hidden and not just dimmed, both for a node at its highest level and for a
    // closed one.
    EXPECT_FALSE(panel->infoBtn->gameObject()->activeSelf());
    Tap(Slot(7));
    EXPECT_FALSE(panel->infoBtn->gameObject()->activeSelf()) << "a closed node offers no raise";
    EXPECT_EQ(panel->scroll->text, std::to_string(save->severData.gold));
}

TEST_F(PanelCastleSkillTest, AStaleRaiseOfAClosedNodeDoesNothing) {
    Open();
    ASSERT_TRUE(Raise(1));
    int gold = save->severData.gold;
    // These calls skip the button, as a late press would, so OnUpgradeBtn has to check the node by
    // itself. The castle stays at level 2, which comes from the one valid raise.
    panel->OnUpgradeBtn(0);  // closed by node 1
    panel->OnUpgradeBtn(9);  // its row is not open
    EXPECT_EQ(TreeLv()[0], 0);
    EXPECT_EQ(TreeLv()[9], 0);
    EXPECT_EQ(save->severData.gold, gold);
    EXPECT_EQ(Lv(), 2);
}

TEST_F(PanelCastleSkillTest, APriceBelowOneGoldALevelIsOne) {
    levels->dataArray[0].lvrewardgold = 150;  // 150 / 3 - 50 = 0
    save->castleLv[1] = 4;
    Open();
    // The price per level is lifted from 0 to 1 and then multiplied by castle level 4, which gives
    // 4 gold.
    EXPECT_EQ(panel->GetUpgradeCost(0), 4);
    int gold = save->severData.gold;
    ASSERT_TRUE(Raise(0));
    EXPECT_EQ(save->severData.gold, gold - 4);
}

TEST_F(PanelCastleSkillTest, NoRaiseAtTheLevelCap) {
    save->castleLv[1] = 30;
    Open();
    EXPECT_EQ(panel->castleLv->text, "Lv. Max");
    // Level 30 is the cap. There is gold enough and node 0 is in the first row, so the cap alone
    // stops the raise, first through the button and then through the direct call.
    EXPECT_FALSE(Raise(0));
    panel->OnUpgradeBtn(0);
    EXPECT_EQ(TreeLv()[0], 0);
    EXPECT_EQ(Lv(), 30);
}

TEST_F(PanelCastleSkillTest, ResetNeedsTwentyRubiesAndReturnsToLevelOne) {
    // 19 rubies are one short of the price. The two raises bring the castle to level 3, so the
    // reset has something to undo.
    save->severData.ruby = 19;
    Open();
    ASSERT_TRUE(Raise(0));
    ASSERT_TRUE(Raise(0));
    EXPECT_FALSE(panel->resetBtn->interactable);
    save->severData.ruby = 20;
    // Writing to the save does not refresh the panel, so UpdateScroll is called to make it look at
    // the rubies again.
    panel->UpdateScroll();
    ASSERT_TRUE(panel->resetBtn->interactable);
    int gold = save->severData.gold;
    ASSERT_TRUE(Tap(panel->resetBtn->gameObject()));
    EXPECT_EQ(save->severData.ruby, 0);
    EXPECT_EQ(Lv(), 1);
    EXPECT_EQ(TreeLv(), std::vector<int>(18, 0));
    EXPECT_EQ(save->severData.gold, gold) << "no gold comes back";
    // The reset spent all 20 rubies, so its button must close again.
    EXPECT_FALSE(panel->resetBtn->interactable);
    EXPECT_EQ(panel->castleLv->text, "Lv. 1");
}

// ---- The arena twin -------------------------------------------------------------------------------

class PanelCastleSkillArenaTest : public PanelCastleSkillTest {
  protected:
    // The base SetUp runs first because the arena panel is built from the normal one and shares
    // its icons. The castle here is CastleElf, index 2 in castleLv, while the tree levels go into
    // a list of their own, castleSkillTreeArena.
    void SetUp() override {
        PanelCastleSkillTest::SetUp();
        arena = BuildPanelCastleSkillArena(canvas->go()->transform(), *panel);
        run = GameObject::Create("ArenaRun")->AddComponent<ArenaModeManager>();
        run->curCastleKey = "CastleElf";
        run->curArenePoint = 10;
        arena->upgradeBtn = canvas->Child("TreeButton").Image().Button([] {}).Get<engine::Button>();
        save->castleSkillTreeArena.assign(18, 0);
        save->castleLv[2] = 5;
        Step();
    }
    bool RaiseArena(int n) {
        Tap(arena->treeSlotDic.at(n).get());
        GameObject* btn = arena->infoBtn->gameObject();
        if (!btn->activeInHierarchy() || !arena->infoBtn->interactable) return false;
        return Tap(btn);
    }
    PanelCastleSkillArena* arena = nullptr;
    ArenaModeManager* run = nullptr;  // the run's castle and points
};

TEST_F(PanelCastleSkillArenaTest, ARaiseNeedsAndTakesTwoPoints) {
    // Three points pay for exactly one raise, 3 - 2 = 1, and leave too few for another.
    run->curArenePoint = 3;
    arena->Open("");
    Step();
    EXPECT_EQ(PanelCastleSkillArena::curCastleNum, 2);
    EXPECT_EQ(arena->icons, panel->treeIconElf);
    EXPECT_TRUE(arena->upgradeBtn->interactable);
    ASSERT_TRUE(RaiseArena(0));
    EXPECT_EQ(run->curArenePoint, 1);
    EXPECT_EQ(save->castleSkillTreeArena[0], 1);
    EXPECT_EQ(save->castleLv[2], 5) << "no castle level in the arena";
    EXPECT_EQ(arena->gem->text, "1");
    // One point: no control offers the raise, and a stale one does nothing.
    EXPECT_FALSE(arena->upgradeBtn->interactable);
    EXPECT_FALSE(RaiseArena(0));
    arena->OnUpgradeBtn(0);
    EXPECT_EQ(save->castleSkillTreeArena[0], 1);
    EXPECT_EQ(run->curArenePoint, 1);
}

TEST_F(PanelCastleSkillArenaTest, TheTreeButtonClosesAtTheLobbyLevelCap) {
    // The run still holds 10 points, enough for a raise, so the castle's level of 30 alone closes
    // the button.
    save->castleLv[2] = 30;
    arena->Open("");
    Step();
    EXPECT_FALSE(arena->upgradeBtn->interactable);
}

}  // namespace
