// Castle screen through its shipped layout: the current castle's buttons, a locked castle's price and
// unlock, and the switch of the player's castle.
#include <gtest/gtest.h>

#include <string>

#include "content/ui/PanelCastleLayout.h"
#include "content/ui/PanelCastleSkillLayout.h"
#include "engine/text/Localization.h"
#include "fixtures/UiFixture.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleManager.h"
#include "game/flow/ZRGameManager.h"

using namespace legion;

namespace {

using engine::GameObject;

// The tests open the castle screen over four castles, tap their slots and buttons, and check the
// save together with what the screen shows. A castle's place in this list is also its index in
// castleLv, where 0 means locked, and its slot number in the panel. The details below the slots
// follow the tapped castle: a locked one offers the unlock for scrolls, an unlocked one its skill
// tree and, unless it is already current, the select button.
const char* const kCastles[] = {"CastleHuman", "CastleOrc", "CastleElf", "CastleUndead"};

class PanelCastleTest : public enginetest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* managers = GameObject::Create("Managers");
        managers->AddComponent<ZRGameManager>();
        save = managers->AddComponent<SaveManager>();
        castles = managers->AddComponent<CastleManager>();
        CASTLE sheet;
        for (int i = 0; i < 4; ++i) {
            CASTLEData row;
            row.num = i;
            row.key = kCastles[i];
            sheet.dataArray.push_back(row);
        }
        castles->castleData = std::make_shared<CASTLE>(sheet);
        // An unlock costs three scrolls; the tests set remainScroll just below and above this
        // price.
        castles->castleUnlockCost = 3;
        FillCastleSprites(*castles);
        castles->ReadCastleData();
        save->castleLv.assign(SaveManager::kCastleCount, 0);
        // Only CastleHuman has a level, so the other three start locked.
        save->castleLv[0] = 2;
        save->severData.curCastle = "CastleHuman";
        // The name shown for a castle is looked up under "Name" plus its key. One entry is enough,
        // as only the orc castle's name is checked.
        engine::Localization::LoadCsvText("Key,English\nNameCastleOrc,Orc Fortress\n", "test");
        panel = BuildPanelCastle(canvas->go()->transform());
        Step();
    }
    void TearDown() override {
        // The text table outlives a test, so it is emptied here to keep these names out of the
        // next one.
        engine::Localization::Clear();
        UiTest::TearDown();
    }

    void Open() {
        panel->Open();
        Step();
    }
    bool Tap(const GameObject* element) {
        bool sent = events->InjectClickOn(element);
        Step();
        return sent;
    }
    GameObject* Slot(int i) const { return panel->castlePanel->transform()->GetChild(i)->gameObject(); }
    static GameObject* Child(const GameObject* g, int i) { return g->transform()->GetChild(i)->gameObject(); }
    static std::string Text(const GameObject* g) { return g->GetComponent<engine::Text>()->text; }
    // Slot parts are found by position: child 1 is the marker of the current castle, child 4 holds
    // the level text as its first child, and child 5 is the lock cover. Reordering the slot's
    // children breaks these checks.
    std::string SlotLevel(int i) const { return Text(Child(Child(Slot(i), 4), 0)); }
    bool Shown(const engine::Button* b) const { return b->gameObject()->activeSelf(); }

    SaveManager* save = nullptr;
    CastleManager* castles = nullptr;
    PanelCastle* panel = nullptr;
};

TEST_F(PanelCastleTest, OpeningSelectsTheCurrentCastle) {
    Open();
    ASSERT_EQ(panel->castlePanel->transform()->childCount(), 4);
    EXPECT_TRUE(Child(Slot(0), 1)->activeSelf());  // current-castle marker
    EXPECT_FALSE(Child(Slot(1), 1)->activeSelf());
    EXPECT_EQ(SlotLevel(0), "Lv.2");
    EXPECT_FALSE(Child(Slot(0), 5)->activeSelf());
    // The castle is already current and already unlocked, so neither of these buttons has a
    // purpose here.
    EXPECT_FALSE(Shown(panel->selectBtn));
    EXPECT_FALSE(Shown(panel->unlockBtn));
    ASSERT_TRUE(Shown(panel->skillBtn));
    EXPECT_EQ(Text(Child(panel->skillBtn->gameObject(), 2)), "Lv.2");
}

TEST_F(PanelCastleTest, TheSkillTreeButtonOpensTheCastlesTree) {
    Open();
    EXPECT_FALSE(panel->skillBtn->IsInteractable()) << "dimmed without a tree panel";
    PanelCastleSkill* tree = BuildPanelCastleSkill(canvas->go()->transform());
    panel->panelCastleSkill = tree;
    // The link to the tree panel is looked at when the screen opens, so the screen is closed and
    // opened again after the link is set.
    panel->gameObject()->SetActive(false);
    Open();
    ASSERT_TRUE(panel->skillBtn->IsInteractable());
    ASSERT_TRUE(Tap(panel->skillBtn->gameObject()));
    EXPECT_TRUE(tree->gameObject()->activeSelf());
    EXPECT_EQ(tree->curCastleKey, "CastleHuman");
}

TEST_F(PanelCastleTest, ALockedCastleIsUnlockedForScrollsWithoutBecomingCurrent) {
    // Two scrolls against a price of three: the unlock button is shown with its price but is
    // dimmed.
    save->severData.remainScroll = 2;
    Open();
    EXPECT_EQ(SlotLevel(1), "Locked");
    EXPECT_TRUE(Child(Slot(1), 5)->activeSelf());
    ASSERT_TRUE(Tap(Slot(1)));
    EXPECT_EQ(Text(panel->castleName->gameObject()), "Orc Fortress");
    ASSERT_TRUE(Shown(panel->unlockBtn));
    EXPECT_FALSE(Shown(panel->skillBtn));
    EXPECT_FALSE(Shown(panel->selectBtn));
    EXPECT_EQ(Text(Child(panel->unlockBtn->gameObject(), 3)), "x3");
    EXPECT_FALSE(panel->unlockBtn->IsInteractable());
    // The result is not checked, since what counts is that a press on the dimmed button leaves the
    // castle locked.
    Tap(panel->unlockBtn->gameObject());
    EXPECT_EQ(save->castleLv[1], 0);

    save->severData.remainScroll = 5;
    // Tapping the slot again makes the screen read the new scroll count. The unlock then leaves 5
    // - 3 = 2 scrolls.
    ASSERT_TRUE(Tap(Slot(1)));
    EXPECT_TRUE(panel->unlockBtn->IsInteractable());
    ASSERT_TRUE(Tap(panel->unlockBtn->gameObject()));
    EXPECT_EQ(save->castleLv[1], 1);
    EXPECT_EQ(save->severData.remainScroll, 2);
    EXPECT_EQ(SlotLevel(1), "Lv.1");
    EXPECT_FALSE(Child(Slot(1), 5)->activeSelf());
    EXPECT_EQ(save->severData.curCastle, "CastleHuman");
    EXPECT_TRUE(Shown(panel->selectBtn));
    EXPECT_FALSE(Shown(panel->unlockBtn));
}

TEST_F(PanelCastleTest, TheSelectButtonMakesAnUnlockedCastleTheCurrentOne) {
    // A level of 1 makes CastleElf unlocked before the screen opens.
    save->castleLv[2] = 1;
    Open();
    ASSERT_TRUE(Tap(Slot(2)));
    ASSERT_TRUE(Shown(panel->selectBtn));
    ASSERT_TRUE(Tap(panel->selectBtn->gameObject()));
    EXPECT_EQ(save->severData.curCastle, "CastleElf");
    // The choice is held twice, as a key in the save and as an index in the castle manager, and
    // both must change together.
    EXPECT_EQ(castles->curCastle, 2);
    EXPECT_TRUE(Child(Slot(2), 1)->activeSelf());
    EXPECT_FALSE(Child(Slot(0), 1)->activeSelf());
    EXPECT_FALSE(Shown(panel->selectBtn));
}

}  // namespace
