// Hero roster panel through its shipped layout: sort and first selection, taps that place and remove,
// slot-full toasts, level-up and grade-up prices and states, item slot locks, stat points, a sale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui/MessageLayout.h"
#include "content/ui/PanelHeroLayout.h"
#include "content/ui/PanelHeroPopupLayout.h"
#include "content/ui/PanelInventoryLayout.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuilder.h"
#include "game/battle/HeroAbillity.h"
#include "game/data/LegionFixture.h"
#include "game/ui/UIMessage.h"

using namespace legion;

namespace {

using engine::GameObject;
using engine::UiBuilder;

// The roster fixture's board, managers and kinds, with a 1920x1080 canvas holding the roster panel,
// the stat popup and the message layer, and an event system for taps.
class PanelHeroTest : public legiontest::LegionTest {
  protected:
    // The screen size and the input state are shared by the whole process, so they are set afresh
    // for each test. The panel must be built before BindRoster can tie it to legion, and the popup
    // is taken from the panel, which already holds it.
    void SetUp() override {
        LegionTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        engine::Input::Reset();
        events = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        UiBuilder canvas = UiBuilder::CreateCanvas("Lobby");
        canvasRoot = canvas.go()->transform();
        msg = BuildUIMessage(canvas.go()->transform());
        panel = BuildPanelHero(canvas.go()->transform());
        popup = panel->statePopup.get();
        panel->BindRoster(*legion);
        // The slot texts take the used and the available count as {0} and {1}. RemainPoint ends in
        // a space because the number is put straight behind it, as in "Left 1".
        engine::Localization::LoadCsvText(
            "Key,English\nMsgSlotDesc,Slots in use {0}/{1}\nMsgSlotFull,All slots in use "
            "{0}/{1}\nRemainPoint,Left \n",
            "test");
        Step();
    }
    void TearDown() override {
        // The text table is global and must not carry over into the next test.
        engine::Localization::Clear();
        LegionTest::TearDown();
    }

    // A hero of a kind with a grade and a level.
    int Hero(const std::string& kind, int grade, int lv) {
        // The grade and the level are written straight into the hero's info and not through the
        // panel, so the panel has to be opened afterwards to show them.
        int key = legion->AddUnit(kind);
        Info(key)->heroEnhGrade = grade;
        Info(key)->unitLv = lv;
        return key;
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
    // The key must have a card, because the result of Find is used without a check. After a
    // removal, ask heroDic.ContainsKey instead.
    GameObject* Card(int key) { return panel->heroDic.Find(key)->get(); }
    static std::string TextOf(const GameObject* root, const char* child) {
        return root->transform()->Find(child)->gameObject()->GetComponent<engine::Text>()->text;
    }
    static bool Shown(const GameObject* root, const char* child) {
        return root->transform()->Find(child)->gameObject()->activeSelf();
    }
    std::string InsertLabel() const { return TextOf(panel->btnInsert->gameObject(), "Text"); }
    // This reads the first entry of the message list; at throws if the list is empty.
    std::string Toast() const { return msg->msgList.at(0).label->text; }

    engine::EventSystem* events = nullptr;
    engine::Transform* canvasRoot = nullptr;
    UIMessage* msg = nullptr;
    StatePopup* popup = nullptr;
    PanelHero* panel = nullptr;
};

TEST_F(PanelHeroTest, ListsHigherGradeThenHigherLevelAndSelectsTheFirst) {
    int a = Hero("Knight", 3, 5);
    int b = Hero("Archer", 3, 9);
    int c = Hero("Wizard", 1, 20);
    Open();
    engine::Transform* list = panel->heroPanel->transform();
    ASSERT_EQ(list->childCount(), 3);
    // Grade comes before level. The two heroes of grade 3 lead, level 9 ahead of level 5, and the
    // level 20 hero comes last because its grade is only 1.
    const int expected[] = {b, a, c};
    const char* levels[] = {"Lv.9", "Lv.5", "Lv.20"};
    const char* grades[] = {"3", "3", "1"};
    for (int i = 0; i < 3; ++i) {
        GameObject* card = list->GetChild(i)->gameObject();
        EXPECT_EQ(card, Card(expected[i]));
        EXPECT_EQ(TextOf(card, "LvText"), levels[i]);
        EXPECT_EQ(TextOf(card, "GradeText"), grades[i]);
        // Exactly one card carries the selection mark, the first in the list.
        EXPECT_EQ(Shown(card, "Select"), i == 0);
    }
    EXPECT_EQ(panel->curHeroIdx, b);
    EXPECT_EQ(panel->unitLv->text, "Lv. 9");
    EXPECT_EQ(panel->remainPointText->text, "0/3");

    // Every opening rebuilds the list and selects the first hero again.
    ASSERT_TRUE(Tap(Card(c)));
    EXPECT_EQ(panel->curHeroIdx, c);
    // The panel is closed first so that Open counts as a new opening.
    panel->gameObject()->SetActive(false);
    Open();
    EXPECT_EQ(panel->curHeroIdx, b);
    EXPECT_EQ(panel->heroPanel->transform()->childCount(), 3);
}

TEST_F(PanelHeroTest, TappingTheSelectedHeroPlacesAndRemovesIt) {
    int a = Hero("Knight", 2, 1);
    int b = Hero("Archer", 1, 1);
    Open();
    // The grade 2 hero is listed first and so is already selected. That is why the very next tap
    // on its card places it.
    ASSERT_EQ(panel->curHeroIdx, a);
    EXPECT_EQ(InsertLabel(), "Insert");
    EXPECT_TRUE(Shown(Card(a), "Unplaced"));

    ASSERT_TRUE(Tap(Card(a)));
    EXPECT_TRUE(legion->IsHeroRocated(a));
    EXPECT_TRUE(Shown(Card(a), "Placed"));
    EXPECT_FALSE(Shown(Card(a), "Unplaced"));
    EXPECT_EQ(InsertLabel(), "Remove");
    // The placement must also reach the save, not only the board and the card.
    EXPECT_EQ(save->GetCurRocateIdx().Count(), 1u);

    // Another hero's card only selects it.
    ASSERT_TRUE(Tap(Card(b)));
    EXPECT_EQ(panel->curHeroIdx, b);
    EXPECT_FALSE(legion->IsHeroRocated(b));
    EXPECT_FALSE(Shown(Card(a), "Select"));
    EXPECT_EQ(InsertLabel(), "Insert");

    // Two taps are needed: the first brings the selection back from the other hero, the second
    // removes this one from the board.
    ASSERT_TRUE(Tap(Card(a)));
    ASSERT_TRUE(Tap(Card(a)));
    EXPECT_FALSE(legion->IsHeroRocated(a));
    EXPECT_TRUE(Shown(Card(a), "Unplaced"));
    EXPECT_EQ(save->GetCurRocateIdx().Count(), 0u);
    // The insert button places too.
    ASSERT_TRUE(Tap(panel->btnInsert->gameObject()));
    EXPECT_TRUE(legion->IsHeroRocated(a));
    // A touch on the placed squad in the field selects its hero and leaves the placement alone.
    ASSERT_TRUE(Tap(Card(b)));
    // The call is made twice on purpose. The first selects the hero; the second finds it selected
    // already, where a tap on its card would have removed it.
    panel->OnHeroBtnClick(a, false, true);
    EXPECT_EQ(panel->curHeroIdx, a);
    panel->OnHeroBtnClick(a, false, true);
    EXPECT_TRUE(legion->IsHeroRocated(a));
    EXPECT_TRUE(Shown(Card(a), "Select"));
}

TEST_F(PanelHeroTest, AFullBoardShowsTheSlotToastAndPlacesNothing) {
    // Both cases have two slots in use. With a maximum of 10 the toast only states the count,
    // while with a maximum of 2 it says that all slots are taken.
    struct Case {
        int maxUnitCount;
        const char* toast;
    };
    // The test board has two placeable field cells: two slots, both used.
    const Case cases[] = {{10, "Slots in use 2/2"}, {2, "All slots in use 2/2"}};
    std::vector<int> keys = {Hero("Knight", 1, 1), Hero("Archer", 1, 1), Hero("Wizard", 1, 1)};
    save->severData.unitCount = 2;
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(legion->GenerateUnitRandomPos(keys[i], false), nullptr);
        Step();  // the squad's bodies take their cell
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        legion->maxUnitCount = c.maxUnitCount;
        // Toast reads entry 0 of the message list, so the list is started over for each case.
        msg->StartRound();
        Open();
        // This tap only selects the third hero; the placement is tried with the insert button
        // below.
        ASSERT_TRUE(Tap(Card(keys[2])));
        ASSERT_EQ(panel->curHeroIdx, keys[2]);
        ASSERT_TRUE(Tap(panel->btnInsert->gameObject()));
        EXPECT_FALSE(legion->IsHeroRocated(keys[2]));
        // The two heroes on the board stay there: a refused placement replaces nobody.
        EXPECT_EQ(legion->CurRocateHeroPlayer().Count(), 2u);
        EXPECT_EQ(Toast(), c.toast);
        // Closed here so that the next case opens the panel anew.
        panel->gameObject()->SetActive(false);
    }
}

TEST_F(PanelHeroTest, LevelUpShowsItsPriceAndIsPressableOnlyWithTheGold) {
    int key = Hero("Knight", 1, 1);
    save->severData.gold = 1500;
    save->severData.ruby = 500;
    Open();
    EXPECT_EQ(panel->unitLvCost->text, "x130");  // 100 + 1 x 30
    EXPECT_TRUE(panel->lvBtn->IsInteractable());
    EXPECT_EQ(panel->unitGradeCost->text, "x250");  // (1 - 0) x 1 x 250
    EXPECT_TRUE(panel->gradeBtn->IsInteractable());

    ASSERT_TRUE(Tap(panel->lvBtn->gameObject()));
    EXPECT_EQ(Info(key)->unitLv, 2);
    // 1500 - 130 leaves 1370. The next price follows from the new level: 100 + 2 x 30 = 160.
    EXPECT_EQ(save->severData.gold, 1370);
    EXPECT_EQ(panel->unitLv->text, "Lv. 2");
    EXPECT_EQ(panel->unitLvCost->text, "x160");
    EXPECT_EQ(TextOf(Card(key), "LvText"), "Lv.2");
    // The level text punches from 1.2 back to 1.
    EXPECT_GT(panel->unitLv->transform()->localScale().x, 1.0f);
    // 40 steps are enough for the punch to run out, and the scale must end at exactly 1 so that
    // repeated level-ups do not make the text grow.
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_FLOAT_EQ(panel->unitLv->transform()->localScale().x, 1.0f);

    // Below the price the buttons cannot be pressed and nothing is spent.
    save->severData.gold = 159;
    save->severData.ruby = 249;
    panel->gameObject()->SetActive(false);
    Open();
    EXPECT_FALSE(panel->lvBtn->IsInteractable());
    EXPECT_FALSE(panel->gradeBtn->IsInteractable());
    // The results of these taps are not checked; what matters is that the hero and the gold stay
    // as they were.
    Tap(panel->lvBtn->gameObject());
    Tap(panel->gradeBtn->gameObject());
    EXPECT_EQ(Info(key)->unitLv, 2);
    EXPECT_EQ(Info(key)->heroEnhGrade, 1);
    EXPECT_EQ(save->severData.gold, 159);

    // Exactly the price is enough, so the limit itself counts as affordable and the rubies end at
    // 0.
    save->severData.ruby = 250;
    panel->gameObject()->SetActive(false);
    Open();
    ASSERT_TRUE(Tap(panel->gradeBtn->gameObject()));
    EXPECT_EQ(Info(key)->heroEnhGrade, 2);
    EXPECT_EQ(save->severData.ruby, 0);
    EXPECT_EQ(TextOf(Card(key), "GradeText"), "2");
}

TEST_F(PanelHeroTest, ItemSlotsOpenAtGradesTwoAndFour) {
    struct Case {
        int grade;
        bool slot2, slot3;
    };
    const Case cases[] = {{1, false, false}, {2, true, false}, {3, true, false}, {4, true, true}};
    int key = Hero("Knight", 1, 1);
    // Without an inventory panel the item slots are dimmed whatever the grade, so it is linked
    // before the grades are tried.
    panel->panelInventory = BuildPanelInventory(canvasRoot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        Info(key)->heroEnhGrade = c.grade;
        // The slots are judged when the panel opens, so each grade needs a close and a fresh
        // opening.
        panel->gameObject()->SetActive(false);
        Open();
        EXPECT_TRUE(panel->itemSlot1->interactable);
        EXPECT_EQ(panel->itemSlot2->interactable, c.slot2);
        EXPECT_EQ(panel->itemSlot3->interactable, c.slot3);
        // The child named "Equiped" is shown on a slot that is still locked and hidden once the
        // slot opens, so it is expected to be the opposite of interactable.
        EXPECT_EQ(Shown(panel->itemSlot2->gameObject(), "Equiped"), !c.slot2);
        EXPECT_EQ(Shown(panel->itemSlot3->gameObject(), "Equiped"), !c.slot3);
    }
}

TEST_F(PanelHeroTest, InfoAndEquipmentAreDimmedUntilTheirScreensAreLinked) {
    int key = Hero("Knight", 1, 1);
    Open();
    EXPECT_FALSE(panel->btnInfo->IsInteractable());
    EXPECT_FALSE(panel->itemSlot1->IsInteractable());
    PanelHeroPopup* heroPopup = BuildPanelHeroPopup(canvasRoot, nullptr);
    PanelInventory* inventory = BuildPanelInventory(canvasRoot);
    panel->heroPopup = heroPopup;
    panel->panelInventory = inventory;
    // Setting the links does not wake the buttons by itself; the next opening does.
    panel->gameObject()->SetActive(false);
    Open();
    ASSERT_TRUE(panel->btnInfo->IsInteractable());
    ASSERT_TRUE(panel->itemSlot1->IsInteractable());
    ASSERT_TRUE(Tap(panel->btnInfo->gameObject()));
    EXPECT_TRUE(heroPopup->gameObject()->activeSelf());
    // The popup and the inventory each receive the key of the hero selected in the roster.
    EXPECT_EQ(heroPopup->curSelectHero, key);
    heroPopup->ClosePanel();
    ASSERT_TRUE(Tap(panel->itemSlot1->gameObject()));
    EXPECT_TRUE(inventory->gameObject()->activeSelf());
    EXPECT_EQ(inventory->curSelectHero, key);
}

TEST_F(PanelHeroTest, StatPointsAreSpentUntilNoneRemainAndTheMarkerFollows) {
    int key = Hero("Knight", 3, 1);
    // A hero of grade 3 has three points, and two are already spent in the first two of the eight
    // stats, so one is left. The values are written before the panel opens, so that the marker is
    // right from the start.
    legion->GetHero(key)->GetComponent<HeroAbillity>()->state = {1, 1, 0, 0, 0, 0, 0, 0};
    Open();
    GameObject* marker = panel->stateBtn->transform()->GetChild(1)->gameObject();
    EXPECT_TRUE(marker->activeSelf());

    ASSERT_TRUE(Tap(panel->stateBtn->gameObject()));
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->remainPoint, 1);
    EXPECT_EQ(popup->textremain->text, "Left 1");
    // A row shows the points spent and the bonus they give in brackets. One point in row 0 gives
    // 10.0, while one in row 2 gives 1.0.
    EXPECT_EQ(popup->stateSlotList[0].value->text, "1 (+10.0)");
    EXPECT_EQ(popup->stateSlotList[2].value->text, "0 (+0.0)");
    for (const auto& row : popup->stateSlotList) EXPECT_TRUE(row.button->gameObject()->activeSelf());

    ASSERT_TRUE(Tap(popup->stateSlotList[2].button->gameObject()));
    EXPECT_EQ(legion->GetHero(key)->GetComponent<HeroAbillity>()->state,
              (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(popup->stateSlotList[2].value->text, "1 (+1.0)");
    // The last point is gone, so every row loses its raise button, not only the one that was
    // tapped.
    for (const auto& row : popup->stateSlotList) EXPECT_FALSE(row.button->gameObject()->activeSelf());
    EXPECT_TRUE(marker->activeSelf());  // refreshed when the popup closes
    // With no point left a raise, however it is called, spends nothing (nor reaches past the rows).
    popup->OnStateUP(0);
    // The rows run from 0 to 7, so 8 is the first index past the end.
    popup->OnStateUP(8);
    EXPECT_EQ(popup->remainPoint, 0);
    EXPECT_EQ(legion->GetHero(key)->GetComponent<HeroAbillity>()->state,
              (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0}));

    // Closing the popup is what refreshes the roster's marker; no point is left now, so it goes
    // out.
    popup->Close();
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(marker->activeSelf());
    // The reset is free and gives every point back.
    popup->OpenWithHero(key);
    popup->Reset();
    // Three points were spent, two of them set by the test and one by the tap, and all three
    // return.
    EXPECT_EQ(popup->remainPoint, 3);
    EXPECT_EQ(legion->GetHero(key)->GetComponent<HeroAbillity>()->state, std::vector<int>(8, 0));
}

TEST_F(PanelHeroTest, ASaleRemovesTheSelectedHerosCardAndTheSelection) {
    int a = Hero("Knight", 2, 1);
    int b = Hero("Archer", 1, 1);
    Open();
    ASSERT_EQ(panel->curHeroIdx, a);
    // The hero is removed on legion and not through the panel, which has to drop the card without
    // being asked.
    legion->RemoveHero(a);
    Step();
    EXPECT_FALSE(panel->heroDic.ContainsKey(a));
    EXPECT_EQ(panel->heroPanel->transform()->childCount(), 1);
    // -1 stands for no selection. The panel does not move on to the remaining hero by itself.
    EXPECT_EQ(panel->curHeroIdx, -1);
    // The next tap selects without toggling a placement.
    ASSERT_TRUE(Tap(Card(b)));
    EXPECT_EQ(panel->curHeroIdx, b);
    EXPECT_FALSE(legion->IsHeroRocated(b));
}

TEST_F(PanelHeroTest, AnEmptyRosterLeavesNothingSelected) {
    // Opening has no first hero to select here, and it must cope with that and leave the index at
    // -1.
    Open();
    EXPECT_EQ(panel->heroPanel->transform()->childCount(), 0);
    EXPECT_EQ(panel->curHeroIdx, -1);
}

}  // namespace
