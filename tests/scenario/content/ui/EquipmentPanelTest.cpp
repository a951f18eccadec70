// The equipment and hero detail screens through their shipped layouts and wiring: the equipment panel,
// the forge and its merge, the item popups, the field picker and the hero popup with its cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/EquipmentScreens.h"
#include "content/scenes/Scenes.h"
#include "content/ui/PanelHomeLayout.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/UnitSet.h"
#include "game/data/ItemFixture.h"
#include "game/flow/ArenaModeManager.h"
#include "game/ui/ItemSelectPopup.h"
#include "game/ui/PanelForge.h"
#include "game/ui/PanelGradePopup.h"
#include "game/ui/PanelHero.h"
#include "game/ui/PanelInventory.h"
#include "game/ui/PanelPopupUnit.h"
#include "game/ui/PanelTools.h"
#include "game/ui/PopupOkCancle.h"
#include "tests/game/flow/QuestProbe.h"

using namespace legion;

namespace {

using engine::GameObject;
using paneltools::Named;

// The item fixture's roster and items under the game's lobby canvas with its equipment screens wired
// as the game scene wires them, the lobby controller awake, and an event system for taps.
class EquipmentUiTest : public itemtest::ItemTest {
  protected:
    // The base fixture goes first because the items, roster and save used below are its own. The
    // lobby is switched on only after the equipment screens are wired, and one step then lets it
    // settle before the panels are fetched.
    void SetUp() override {
        ItemTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        engine::Input::Reset();
        events = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        SheetSet sheets;
        sheets.item = items->itemData;
        WireItemLooks(*items, sheets);
        GamePanelContext ctx;
        ctx.legion = legion;
        lobby = BuildLobbyCanvas(GamePanelFactories(ctx));
        screens = WireEquipmentScreens(lobby, nullptr);
        lobby.ctrHome->gameObject()->SetActive(true);
        Step();
        // Panels are found by their number in the lobby's list. The cast gives null if another
        // type of panel sits at that number.
        roster = dynamic_cast<PanelHero*>(lobby.ctrHome->panelBase[kPanelHeroRoster].get());
        inventory = dynamic_cast<PanelInventory*>(lobby.ctrHome->panelBase[kPanelInventory].get());
        forge = dynamic_cast<PanelForge*>(lobby.ctrHome->panelBase[kPanelForge].get());
        // Enough stones for the enhancements in tests that aren't about the price; a test that
        // checks the price sets its own balance.
        save->severData.stone = 100;
        // Only the merge message is loaded, with {0} for the grade and {1} for the item, so the
        // merge test can compare the finished sentence word for word.
        engine::Localization::LoadCsvText("Key,English\nMsgEquipment,Merged into grade {0}: {1}\n", "test");
    }
    void TearDown() override {
        // The loaded text is shared by the whole process, so it is cleared here to keep it out of
        // later tests.
        engine::Localization::Clear();
        ItemTest::TearDown();
    }

    // Runs one step after the click so that changes due in the next frame have happened before the
    // test reads them. The result is what the event system answered about the click, not whether
    // the screen reacted to it.
    bool Tap(const GameObject* element) {
        bool sent = events->InjectClickOn(element);
        Step();
        return sent;
    }
    bool Tap(const engine::Component* c) { return c && Tap(c->gameObject()); }
    // Writes the grade straight into the unit's info, without going through an upgrade, so no
    // points, costs or quests are touched on the way.
    int Hero(const std::string& kind, int grade) {
        int key = legion->AddUnit(kind);
        Info(key)->heroEnhGrade = grade;
        return key;
    }
    // Gives null for a number the dictionary doesn't hold, which lets a test tell a removed slot
    // from one that is only hidden.
    static GameObject* SlotOf(engine::Dictionary<int, engine::Ref<GameObject>>& dic, int num) {
        engine::Ref<GameObject>* slot = dic.Find(num);
        return slot ? slot->get() : nullptr;
    }
    static std::string Label(const engine::Button* b) {
        return paneltools::NamedComponent<engine::Text>(b->gameObject(), "Text")->text;
    }
    // Reads the object's own switch, not that of its parents, and counts a null object as not
    // shown. A check that something isn't shown therefore also passes for a missing slot; the
    // tests compare the keys when that difference matters.
    static bool Shown(const GameObject* go) { return go && go->activeSelf(); }
    static int Listeners(const engine::Button* b) { return b->onClick.listenerCount(); }

    engine::EventSystem* events = nullptr;
    LobbyObjects lobby;
    EquipmentScreens screens;
    PanelHero* roster = nullptr;
    PanelInventory* inventory = nullptr;
    PanelForge* forge = nullptr;
};

// ---- The equipment panel -------------------------------------------------------------------------

TEST_F(EquipmentUiTest, TheListHoldsFreeItemsAndTheShownHerosOnly) {
    // Item 1 is free, item 2 is worn by the shown knight and item 3 by the archer. The list holds
    // 1 and 2, with 2 hidden, and leaves out 3 because another hero has it.
    int knight = Hero("Knight", 4);
    int archer = Hero("Archer", 1);
    Saved(1, 3);
    Saved(2, 4);
    Saved(3, 5);
    Equip(knight, 2);
    Equip(archer, 3);
    inventory->OpenWithHero(knight);
    Step();
    EXPECT_EQ(inventory->itemDic.Keys(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Shown(SlotOf(inventory->itemDic, 1)));
    EXPECT_FALSE(Shown(SlotOf(inventory->itemDic, 2))) << "the hero's own item shows in its slots only";
    // Nothing selected yet: empty texts, the empty picture, no buttons.
    EXPECT_EQ(inventory->info.infoName->text, "");
    EXPECT_EQ(inventory->info.img->sprite, inventory->nullImg);
    EXPECT_FALSE(inventory->insertItemBtn->gameObject()->activeSelf());
    EXPECT_FALSE(inventory->enhanceBtn->gameObject()->activeSelf());
}

TEST_F(EquipmentUiTest, TwoTapsEquipAndTwoTapsOnTheHeroSlotUnequip) {
    int knight = Hero("Knight", 2);
    Saved(1, 3);
    inventory->OpenWithHero(knight);
    Step();
    GameObject* slot = SlotOf(inventory->itemDic, 1);
    // The first tap only selects: the button offers to equip, while the hero's slot still reads
    // -1, which means empty. The second tap on the same slot does the equipping.
    ASSERT_TRUE(Tap(slot));
    EXPECT_EQ(Label(inventory->insertItemBtn.get()), "Equip");
    EXPECT_EQ(Slots(knight)->curItem0, -1);
    ASSERT_TRUE(Tap(slot));
    EXPECT_EQ(Slots(knight)->curItem0, 1);
    EXPECT_EQ(Get(1).equipedHeroKey, knight);
    // Equipping hides the slot in the list without destroying it. The same pointer is used again
    // at the end of the test, when taking the item off brings the slot back.
    EXPECT_FALSE(Shown(slot));
    EXPECT_EQ(Label(inventory->insertItemBtn.get()), "Unequip");
    // The hero's slot now holds the item: two taps take it off.
    GameObject* heroSlot = inventory->hero.itemSlots[0]->gameObject();
    EXPECT_EQ(paneltools::NamedComponent<engine::Text>(heroSlot, "LvText")->text, "+1");
    ASSERT_TRUE(Tap(heroSlot));
    ASSERT_TRUE(Tap(heroSlot));
    EXPECT_EQ(Slots(knight)->curItem0, -1);
    EXPECT_EQ(Get(1).equipedHeroKey, -1);
    EXPECT_TRUE(Shown(slot));
}

TEST_F(EquipmentUiTest, AGradeOneHeroWithItsSlotUsedIsFull) {
    // A hero of grade 1 can wear one item, and item 1 already fills that place. Item 2 can still
    // be selected, but the button then says so and can't be pressed.
    int knight = Hero("Knight", 1);
    Saved(1, 3);
    Saved(2, 4);
    Equip(knight, 1);
    inventory->OpenWithHero(knight);
    Step();
    EXPECT_FALSE(inventory->hero.itemSlots[1]->IsInteractable());
    EXPECT_TRUE(Shown(Named(inventory->hero.itemSlots[2]->gameObject(), "Equiped")));
    ASSERT_TRUE(Tap(SlotOf(inventory->itemDic, 2)));
    EXPECT_EQ(Label(inventory->insertItemBtn.get()), "Slot is Full");
    EXPECT_FALSE(inventory->insertItemBtn->IsInteractable());
    ASSERT_TRUE(Tap(SlotOf(inventory->itemDic, 2)));  // the second tap changes nothing
    EXPECT_EQ(Get(2).equipedHeroKey, -1);
    EXPECT_EQ(Slots(knight)->curItem0, 1);
}

TEST_F(EquipmentUiTest, EnhancingIsOfferedOnlyWhenTheStonesCoverIt) {
    int knight = Hero("Knight", 1);
    Saved(1, 3, 3);
    // One stone short: an item at level 3 costs 6. With exactly 6 the button works and the balance
    // ends at 0, so a balance equal to the price is enough.
    save->severData.stone = 5;
    inventory->OpenWithHero(knight);
    Step();
    ASSERT_TRUE(Tap(SlotOf(inventory->itemDic, 1)));
    EXPECT_EQ(inventory->enhanceCost->text, "x6");
    EXPECT_FALSE(inventory->enhanceBtn->IsInteractable());
    save->severData.stone = 6;
    // The stones were changed behind the panel's back, so the button has to be refreshed by hand
    // before it can be pressed.
    inventory->UpdateInsertBtn();
    ASSERT_TRUE(Tap(inventory->enhanceBtn.get()));
    EXPECT_EQ(save->severData.stone, 0);
    EXPECT_EQ(Get(1).lv, 4);
    // The new level must reach both places that show it, the info area and the item's slot in the
    // list.
    EXPECT_EQ(inventory->info.infoLv->text, "+4");
    EXPECT_EQ(paneltools::NamedComponent<engine::Text>(SlotOf(inventory->itemDic, 1), "LvText")->text, "+4");
}

TEST_F(EquipmentUiTest, GradePointsShowAsASliderAndAFraction) {
    // The helper sets the grade directly and brings no points with it, so the hero starts at 0 of
    // 3 and the slider stands at its left end.
    int knight = Hero("Knight", 3);
    inventory->OpenWithHero(knight);
    Step();
    EXPECT_FLOAT_EQ(inventory->hero.remainPointSlider->value(), 0);
    EXPECT_EQ(inventory->hero.remainPointText->text, "0/3");
}

TEST_F(EquipmentUiTest, ClosingReturnsToTheRosterAndReopensTheHeroPopup) {
    int knight = Hero("Knight", 1);
    // No hero is picked by hand: the roster opens with a current hero, and its info button shows
    // that one. The path is roster, hero popup, equipment panel, and closing must walk it back
    // with the knight still current.
    roster->Open();
    Step();
    ASSERT_TRUE(Tap(roster->btnInfo.get()));
    PanelHeroPopup* popup = screens.heroPopup;
    ASSERT_TRUE(Shown(popup->gameObject()));
    ASSERT_TRUE(Tap(popup->readout.itemSlots[0].get()));  // switches the lobby to the equipment panel
    EXPECT_EQ(lobby.ctrHome->panelNum, kPanelInventory);
    EXPECT_TRUE(Shown(inventory->gameObject()));
    EXPECT_EQ(inventory->curSelectHero, knight);
    ASSERT_TRUE(Tap(Named(inventory->gameObject(), "BtnClose")));
    EXPECT_FALSE(Shown(inventory->gameObject()));
    EXPECT_TRUE(Shown(roster->gameObject()));
    EXPECT_TRUE(Shown(popup->gameObject()));
    EXPECT_EQ(roster->curHeroIdx, knight);
}

// ---- The forge -----------------------------------------------------------------------------------

TEST_F(EquipmentUiTest, AMergeTakesExactlyThreeFreeItemsOfTheGrade) {
    // Four free items of the right grade are made where a merge takes three, so the limit can be
    // seen. Items 2 to 5 come from entries 26 to 29.
    int knight = Hero("Knight", 1);
    Saved(1, 30, 2);  // the item that rises
    for (int n = 2; n <= 5; ++n) Saved(n, 24 + n);
    Saved(6, 31);  // worn: listed hidden, never a material
    Saved(7, 3);   // another grade
    Equip(knight, 6);
    ASSERT_TRUE(Tap(Named(lobby.ctrHome->panelBase[kPanelHome]->gameObject(), "ForgeBtn")));
    ASSERT_TRUE(Shown(forge->gameObject()));
    EXPECT_FALSE(Shown(SlotOf(forge->itemDic, 6)));
    ASSERT_TRUE(Tap(SlotOf(forge->itemDic, 1)));
    ASSERT_TRUE(Tap(forge->gradeBtn.get()));
    PanelGradePopup* merge = forge->popup.get();
    ASSERT_TRUE(Shown(merge->gameObject()));
    // The item being raised is not offered as its own material, and item 7 is missing because of
    // its grade. The worn item 6 is among the keys, but its slot is hidden, so it can't be picked.
    EXPECT_EQ(merge->itemDic.Keys(), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_FALSE(Shown(SlotOf(merge->itemDic, 6)));
    for (int n : {2, 3, 4, 5}) ASSERT_TRUE(Tap(SlotOf(merge->itemDic, n)));
    EXPECT_EQ(merge->curAddedItemList, (std::vector<int>{2, 3, 4}));  // the fourth is ignored
    EXPECT_TRUE(merge->gradeBtn->IsInteractable());
    // Taking one back disables the merge; picking again enables it.
    ASSERT_TRUE(Tap(merge->addedSlot->transform()->GetChild(0)->gameObject()));
    EXPECT_EQ(merge->curAddedItemList, (std::vector<int>{3, 4}));
    EXPECT_FALSE(merge->gradeBtn->IsInteractable());
    ASSERT_TRUE(Tap(SlotOf(merge->itemDic, 5)));
    ASSERT_TRUE(Tap(merge->gradeBtn.get()));

    // Only the grade rises; the level stays at 2. The materials used up are 3, 4 and 5, while item
    // 2, picked and then taken back, survives.
    EXPECT_EQ(Get(1).grade, ToInt(ItemGrade::A));
    EXPECT_EQ(Get(1).lv, 2);
    for (int n : {3, 4, 5}) EXPECT_FALSE(items->GetItem(n, true)) << n;
    EXPECT_TRUE(items->GetItem(2, true));
    EXPECT_EQ(save->questList[ToInt(MissionNumber::WeaponMerge)], 1);
    // A finished merge closes its own window, opens the item popup and keeps the raised item
    // selected in the forge. The message names the item by its entry, Item30, and not by its
    // number in the save, 1.
    EXPECT_FALSE(Shown(merge->gameObject()));
    EXPECT_TRUE(Shown(screens.itemPopupIngame->gameObject()));
    EXPECT_EQ(forge->curSelectItem, 1);
    EXPECT_EQ(lobby.message->msgList.at(0).label->text, "Merged into grade A: Item30");
}

TEST_F(EquipmentUiTest, AForgeSaleAsksFirstThenPaysAndClearsTheSelection) {
    Saved(1, 30, 1, 2);  // +1 grade A: (1 + 8) x 25
    Saved(2, 3, 2);
    forge->Open();
    Step();
    // Enhancing needs no confirmation: level 2 costs 3 of the 100 stones from the setup, and the
    // slot shows +3 at once. Only selling asks first.
    ASSERT_TRUE(Tap(SlotOf(forge->itemDic, 2)));
    EXPECT_EQ(forge->enhanceCost->text, "x3");
    ASSERT_TRUE(Tap(forge->enhanceBtn.get()));
    EXPECT_EQ(paneltools::NamedComponent<engine::Text>(SlotOf(forge->itemDic, 2), "LvText")->text, "+3");

    ASSERT_TRUE(Tap(SlotOf(forge->itemDic, 1)));
    EXPECT_EQ(forge->unitSellCost->text, "x225");
    // Starting from nothing makes the balance after the sale equal to the price.
    save->severData.ruby = 0;
    ASSERT_TRUE(Tap(forge->sellBtn.get()));
    ASSERT_TRUE(Shown(lobby.sellPopup->gameObject()));
    // Cancelling must leave the item in place and the sell button working, so the same sale can be
    // started again right after.
    ASSERT_TRUE(Tap(Named(lobby.sellPopup->gameObject(), "Window/Cancel")));
    EXPECT_TRUE(items->GetItem(1, true));
    ASSERT_TRUE(Tap(forge->sellBtn.get()));
    ASSERT_TRUE(Tap(lobby.sellPopup->okBtn.get()));
    EXPECT_EQ(save->severData.ruby, 225);
    EXPECT_FALSE(items->GetItem(1, true));
    // After the sale nothing may still point at the sold item: the selection is -1, the info is
    // hidden and the three buttons have no listeners, so a late tap can't act on an item that is
    // gone.
    EXPECT_EQ(forge->curSelectItem, -1);
    EXPECT_FALSE(Shown(forge->infoRoot.get()));
    for (const auto& b : {forge->enhanceBtn, forge->gradeBtn, forge->sellBtn})
        EXPECT_EQ(Listeners(b.get()), 0);
    // The slot is really gone here, unlike that of a worn item, which stays in the dictionary and
    // is only hidden.
    EXPECT_FALSE(SlotOf(forge->itemDic, 1));
}

TEST_F(EquipmentUiTest, TheForgesCloseGoesToTheTown) {
    forge->Open();
    Step();
    // The forge was opened directly and not through the lobby, yet its close button still moves
    // the lobby to the town panel.
    ASSERT_TRUE(Tap(Named(forge->gameObject(), "BtnClose")));
    EXPECT_FALSE(Shown(forge->gameObject()));
    EXPECT_EQ(lobby.ctrHome->panelNum, kPanelTown);
}

// ---- Item popups ---------------------------------------------------------------------------------

TEST_F(EquipmentUiTest, TheOwnedItemPopupPricesInTheModesCurrency) {
    struct Case {
        bool arena;
        int balance;
        const char* cost;
        bool interactable;
    };
    auto* run = GameObject::Create("ArenaRun")->AddComponent<ArenaModeManager>();  // the run's points
    Saved(1, 3, 3);
    // A copy by value, so the arena items made from it below start at level 3 like the saved one,
    // and the prices can be compared.
    ZRItem copy = Get(1);
    // Each mode is tried one below its price and exactly at it: 5 and 6 stones for a cost of 6,
    // then 3 and 4 points for a cost of 4.
    for (Case c : {Case{false, 5, "x6", false}, Case{false, 6, "x6", true}, Case{true, 3, "x4", false},
                   Case{true, 4, "x4", true}}) {
        SCOPED_TRACE(c.arena);
        flow->isArenaMode = c.arena;
        int num = c.arena ? items->AddArenaItem(copy) : 1;
        // Both balances get the same number, so the currency in use is told by the price and by
        // the picture beside it, not by the balance.
        save->severData.stone = c.balance;
        run->curArenePoint = c.balance;
        screens.itemPopupIngame->Open(num, nullptr);
        Step();
        EXPECT_EQ(screens.itemPopupIngame->enhanceCost->text, c.cost);
        EXPECT_EQ(screens.itemPopupIngame->enhanceBtn->IsInteractable(), c.interactable);
        EXPECT_EQ(screens.itemPopupIngame->upgradeCostImg->sprite,
                  c.arena ? screens.itemPopupIngame->arenaImg : screens.itemPopupIngame->streel);
    }
}

TEST_F(EquipmentUiTest, RemovingFreesTheItemOfAFieldSquadOnly) {
    int knight = Hero("Knight", 1);
    Saved(1, 3);
    Equip(knight, 1);
    PanelItemPopupIngame* popup = screens.itemPopupIngame;
    // Without a squad the remove button has no effect: the popup stays open and the knight keeps
    // the item.
    popup->Open(1, nullptr);  // from the forge or a reward: no squad
    Step();
    ASSERT_TRUE(Tap(popup->removeBtn.get()));
    EXPECT_TRUE(Shown(popup->gameObject()));
    EXPECT_EQ(Get(1).equipedHeroKey, knight);

    // With a squad on the field the same button frees the item on both sides, in the item's record
    // and in the hero's slot, then closes the popup.
    UnitSet* squad = legion->GenerateUnitRandomPos(knight, false);
    ASSERT_NE(squad, nullptr);
    int redraws = 0;
    popup->hooks.updateSelectPanel = [&] { ++redraws; };
    popup->Open(1, squad);
    Step();
    ASSERT_TRUE(Tap(popup->removeBtn.get()));
    EXPECT_FALSE(Shown(popup->gameObject()));
    EXPECT_EQ(Get(1).equipedHeroKey, -1);
    EXPECT_EQ(Slots(knight)->curItem0, -1);
    // At least one redraw is asked for, not an exact number, so extra refreshes don't break the
    // test.
    EXPECT_GE(redraws, 1);
}

TEST_F(EquipmentUiTest, TheBoughtItemCardSellsForItsPriceAndCloses) {
    Saved(1, 30, 1, 2);
    save->severData.ruby = 0;
    screens.itemPopup->Open(1);
    Step();
    EXPECT_EQ(screens.itemPopup->unitSellCost->text, "x225");
    // Unlike the forge, this card sells on the first tap without asking. The price is the same as
    // there: (1 + 8) x 25 = 225.
    ASSERT_TRUE(Tap(screens.itemPopup->sellBtn.get()));
    EXPECT_EQ(save->severData.ruby, 225);
    EXPECT_FALSE(Shown(screens.itemPopup->gameObject()));
}

TEST_F(EquipmentUiTest, TheBoughtItemsListShowsOneCardEachInOrder) {
    std::vector<int> nums;
    // Items 0 to 10 use entries 0, 5, 10 and so on up to 50, so the cards come from different
    // parts of the item table. Number 0 is included because it is a valid item number; -1 is the
    // empty one.
    for (int n = 0; n < 11; ++n) nums.push_back(Saved(n, n * 5 % 96));
    screens.equipList->Open(nums);
    screens.equipList->Open(nums);  // a second opening replaces the cards
    Step();
    engine::Transform* cards = screens.equipList->panel.get();
    ASSERT_EQ(cards->childCount(), 11);
    for (int i = 0; i < 11; ++i) {
        auto* card = cards->GetChild(i)->gameObject()->GetComponent<PanelItemPopup>();
        EXPECT_EQ(card->info.infoLv->text, "+1");
        // Each card's grade is compared with the item at the same place in the list, which is how
        // the order is checked.
        EXPECT_EQ(card->info.infoGrade->text, ItemGradeName(Get(nums[static_cast<size_t>(i)]).grade));
    }
    screens.equipList->ClosePanel();
    Step();
    EXPECT_EQ(cards->childCount(), 0);
}

// ---- The field picker ----------------------------------------------------------------------------

TEST_F(EquipmentUiTest, ThePickerListsTheModesItemsAndEquipsTheFirstEmptySlot) {
    // The arena run's strip of the picked items nobody wears.
    auto* run = GameObject::Create("ArenaRun")->AddComponent<ArenaModeManager>();
    // The strip's popup is put together from bare objects, since this test needs only its panel,
    // its slot template and its list of items.
    run->itemSelectPopup = GameObject::Create("ItemOffer")->AddComponent<ItemSelectPopup>();
    GameObject* strip = GameObject::Create("Strip");
    run->itemSelectPopup->nonEquipPanel = strip;
    run->itemSelectPopup->nonEquipSlot = GameObject::Create("StripSlot");
    run->itemSelectPopup->nonEquipSlot->SetActive(false);
    auto stripped = [strip] {
        int n = 0;
        // Counts only living children, so a slot already destroyed but still attached to the strip
        // is left out.
        for (engine::Transform* t : strip->transform()->children()) n += engine::IsAlive(t->gameObject());
        return n;
    };
    for (bool arena : {false, true}) {
        SCOPED_TRACE(arena);
        flow->isArenaMode = arena;
        items->InitArenaModeList();
        int hero = arena ? legion->AddUnitArenaMode("Wizard") : Hero("Knight", 2);
        std::vector<int> nums;
        for (int i = 0; i < 3; ++i) {
            nums.push_back(arena ? items->AddArenaItem(*items->GetRandomItemArena(false, 0))
                                 : Saved(10 + i, 3 + i));
        }
        // The list is filled in both modes, yet the strip stays empty outside the arena:
        // UpdateNonEquipList must look at the mode itself and not only at the list.
        run->itemSelectPopup->nonEquipList = nums;
        run->itemSelectPopup->UpdateNonEquipList();
        Step();
        EXPECT_EQ(stripped(), arena ? 3 : 0);
        screens.itemPicker->Open(hero);
        Step();
        EXPECT_EQ(screens.itemPicker->itemDic.Keys(), nums);
        EXPECT_FALSE(screens.itemPicker->insertItemBtn->IsInteractable());
        // The middle item is chosen, so equipping simply the first or the last of the list would
        // be noticed.
        ASSERT_TRUE(Tap(SlotOf(screens.itemPicker->itemDic, nums[1])));
        ASSERT_TRUE(Tap(SlotOf(screens.itemPicker->itemDic, nums[1])));  // a second tap does not equip
        EXPECT_EQ(items->GetItem(nums[1], true)->equipedHeroKey, -1);
        // In the picker only the button equips, in contrast to the equipment panel, where a second
        // tap on the slot does it too. Success closes the picker and puts the item into the first
        // empty place, curItem0.
        ASSERT_TRUE(Tap(screens.itemPicker->insertItemBtn.get()));
        EXPECT_FALSE(Shown(screens.itemPicker->gameObject()));
        EXPECT_EQ(items->GetItem(nums[1], true)->equipedHeroKey, hero);
        EXPECT_EQ(legion->GetHero(hero)->GetComponent<HeroItem>()->curItem0, nums[1]);
        Step();
        // The item now worn has left the strip without a call from the test: 3 free items become 2
        // in the arena, and outside it the strip stays at 0.
        EXPECT_EQ(stripped(), arena ? 2 : 0) << "the equipped item leaves the strip";
    }
}

TEST_F(EquipmentUiTest, OnAFullHeroThePickerStaysOpen) {
    int knight = Hero("Knight", 1);
    screens.itemPicker->Open(knight);  // no items at all
    Step();
    EXPECT_EQ(screens.itemPicker->itemDic.Count(), 0u);
    EXPECT_FALSE(screens.itemPicker->insertItemBtn->IsInteractable());
    Saved(1, 3);
    Saved(2, 4);
    Equip(knight, 1);
    screens.itemPicker->Open(knight);
    Step();
    // The free item can be selected, but the hero's only place is taken, so equipping fails. The
    // picker then stays open and the item stays free.
    ASSERT_TRUE(Tap(SlotOf(screens.itemPicker->itemDic, 2)));
    ASSERT_TRUE(Tap(screens.itemPicker->insertItemBtn.get()));
    EXPECT_TRUE(Shown(screens.itemPicker->gameObject()));
    EXPECT_EQ(Get(2).equipedHeroKey, -1);
}

// ---- The hero popup ------------------------------------------------------------------------------

TEST_F(EquipmentUiTest, ElevenCardsShowTheirOwnMarksAndCountEachUpgrade) {
    questtest::CountingQuest("Raise a unit rank by one level");
    std::vector<int> keys;
    for (const char* kind : {"Knight", "Archer", "Wizard", "Lich"}) keys.push_back(Hero(kind, 1));
    std::vector<int> eleven;
    std::vector<UnitGetType> types(11, UnitGetType::New);
    // Four heroes are dealt round to eleven cards, so one hero appears several times with
    // different marks: the knight is new on cards 0 and 4 and upgraded on card 8. The marks must
    // follow the card's own entry in types, not the hero.
    for (int i = 0; i < 11; ++i) eleven.push_back(keys[static_cast<size_t>(i) % keys.size()]);
    types[3] = types[8] = UnitGetType::Upgrade;
    types[5] = UnitGetType::Add;
    screens.heroPopup->OpenWithHeroList(eleven, types, false);
    Step();
    engine::Transform* cards = screens.heroPopup->heroPopupSlotTran->transform();
    ASSERT_EQ(cards->childCount(), 11);
    int upgrades = 0;
    for (int i = 0; i < 11; ++i) {
        auto* card = cards->GetChild(i)->gameObject()->GetComponent<PanelPopupUnit>();
        EXPECT_FLOAT_EQ(card->transform()->localScale().x, 0.5f);
        if (card->marks.upgradeMark->activeSelf()) ++upgrades;
        EXPECT_EQ(card->marks.newUnitMark->activeSelf(), types[static_cast<size_t>(i)] == UnitGetType::New);
        // Cards in the list are for looking at only, so their item slots can't be pressed.
        EXPECT_FALSE(card->readout.itemSlots[0]->IsInteractable());
    }
    EXPECT_EQ(upgrades, 2);
    // The quest counts cards 3 and 8 only; cards marked as new or added don't raise it.
    EXPECT_EQ(questtest::Counted(), 2) << "each upgraded card counts one rank quest";
    screens.heroPopup->CloseHeroList();
    EXPECT_FALSE(Shown(screens.heroPopup->heroPopupSlotTran2.get()));
}

TEST_F(EquipmentUiTest, AKindNotOwnedShowsItsTemplateWithoutButtons) {
    // No unit of this kind was added, so the popup is opened by name and reads its figures from
    // the kind's template: level 1 and a filled health text.
    screens.heroPopup->OpenWithHeroString("Wizard");
    Step();
    PanelHeroPopup* popup = screens.heroPopup;
    EXPECT_EQ(popup->readout.unitLv->text, "Lv. 1");
    EXPECT_NE(popup->readout.hpText->text, "");
    // Levelling, grading, state and selling all need an owned unit, so these buttons are switched
    // off altogether, not just disabled.
    for (const auto& b : {popup->lvBtn, popup->gradeBtn, popup->StateBtn, popup->sellBtn})
        EXPECT_FALSE(b->gameObject()->activeSelf());
    for (const auto& slot : popup->readout.itemSlots) {
        EXPECT_FALSE(slot->IsInteractable());
        EXPECT_EQ(paneltools::NamedComponent<engine::Text>(slot->gameObject(), "GradeText")->text, "");
    }
}

TEST_F(EquipmentUiTest, ARewardViewLocksTheItemSlotsUntilALevelUp) {
    int knight = Hero("Knight", 1);
    // Gold for the level-up below, so that the price can't be what stops it.
    save->severData.gold = 10000;
    // The false argument opens the popup as a reward view: levelling is offered, but the item
    // slots are locked.
    screens.heroPopup->OpenWithHero(knight, false, UnitGetType::None);
    Step();
    EXPECT_TRUE(screens.heroPopup->lvBtn->gameObject()->activeSelf());
    EXPECT_FALSE(screens.heroPopup->readout.itemSlots[0]->IsInteractable());
    ASSERT_TRUE(Tap(screens.heroPopup->lvBtn.get()));
    EXPECT_EQ(Info(knight)->unitLv, 2);
    // The level-up redraws the popup as an ordinary view of the hero, which unlocks the slots.
    EXPECT_TRUE(screens.heroPopup->readout.itemSlots[0]->IsInteractable());
}

TEST_F(EquipmentUiTest, AHeroSaleAsksThenPaysFiveGemsAGradeAndFreesTheItems) {
    int knight = Hero("Knight", 3);
    Saved(1, 3);
    Equip(knight, 1);
    // From an empty balance, grade 3 at five gems a grade gives 3 x 5 = 15.
    save->severData.gem = 0;
    PanelHeroPopup* popup = screens.heroPopup;
    popup->OpenWithHero(knight, true, UnitGetType::None);
    Step();
    ASSERT_TRUE(Tap(popup->sellBtn.get()));
    ASSERT_TRUE(Shown(lobby.sellPopup->gameObject()));
    EXPECT_EQ(legion->GetHero(knight) != nullptr, true) << "nothing is sold before the answer";
    ASSERT_TRUE(Tap(lobby.sellPopup->okBtn.get()));
    EXPECT_EQ(save->severData.gem, 15);
    // The sale removes the hero, closes the popup and clears its selection to -1. The item the
    // hero wore isn't sold along with it: its wearer goes back to -1, so others can use it.
    EXPECT_EQ(legion->GetHero(knight), nullptr);
    EXPECT_FALSE(Shown(popup->gameObject()));
    EXPECT_EQ(popup->curSelectHero, -1);
    EXPECT_EQ(Get(1).equipedHeroKey, -1);
    // A popup whose hero is gone sells nothing.
    popup->OnSell(knight);
    EXPECT_EQ(save->severData.gem, 15);
}

}  // namespace
