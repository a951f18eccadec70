// A player's equipment through the game's own screens: an item put on a hero from the hero popup, worn
// in battle and saved on quit; a merge and a sale at the forge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/store/SaveStore.h"
#include "game/battle/CharactorManager.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroItem.h"
#include "game/data/ItemManager.h"
#include "game/ui/PanelForge.h"
#include "game/ui/PanelGradePopup.h"
#include "game/ui/PanelHeroPopup.h"
#include "game/ui/PanelInventory.h"
#include "game/ui/PanelItemPopupIngame.h"
#include "game/ui/PopupOkCancle.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

using namespace legion;

namespace {

using engine::GameObject;

class EquipmentPlayTest : public playtest::PlayFixture {
  protected:
    // Items the player has been given (rewards do not give any yet): one C sword, four B swords and a
    // C axe to sell.
    void SeedItems() {
        ItemManager* items = ItemManager::instance;
        ASSERT_TRUE(items->AddItem({"ITEM0", 100, 1, 0, 0, 12, -1, 0, 0}));
        for (int n = 0; n < 4; ++n)
            ASSERT_TRUE(items->AddItem({"ITEM" + std::to_string(24 + n), 101 + n, 1, 0, 0, 12, -1, 1, 0}));
        ASSERT_TRUE(items->AddItem({"ITEM1", 105, 1, 0, 0, 12, -1, 0, 0}));
    }
    static GameObject* SlotOf(engine::Dictionary<int, engine::Ref<GameObject>>& dic, int num) {
        engine::Ref<GameObject>* slot = dic.Find(num);
        return slot ? slot->get() : nullptr;
    }
    PanelHero* Roster() const { return dynamic_cast<PanelHero*>(Home()->panelBase[kPanelHeroRoster].get()); }
    PanelInventory* Inventory() const {
        return dynamic_cast<PanelInventory*>(Home()->panelBase[kPanelInventory].get());
    }
    PanelForge* Forge() const { return dynamic_cast<PanelForge*>(Home()->panelBase[kPanelForge].get()); }
};

TEST_F(EquipmentPlayTest, AnItemEquippedFromTheHeroPopupIsWornInBattleAndSaved) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(SeedItems());

    // Roster -> the first hero's popup -> its first item slot -> the equipment panel.
    ASSERT_TRUE(Tap(Child(HomePanel(), "HeroBtn")));
    PanelHero* roster = Roster();
    ASSERT_TRUE(Tap(roster->heroPanel->transform()->GetChild(0)->gameObject()));
    int hero = roster->curHeroIdx;
    ASSERT_TRUE(Tap(roster->btnInfo.get()->gameObject()));
    PanelHeroPopup* popup = roster->heroPopup.get();
    ASSERT_TRUE(popup->gameObject()->activeInHierarchy());
    ASSERT_TRUE(Tap(popup->readout.itemSlots[0]->gameObject()));
    PanelInventory* inventory = Inventory();
    ASSERT_TRUE(inventory->gameObject()->activeInHierarchy());
    EXPECT_EQ(inventory->curSelectHero, hero);
    // Two taps on the sword put it on.
    GameObject* sword = SlotOf(inventory->itemDic, 100);
    ASSERT_TRUE(Tap(sword));
    ASSERT_TRUE(Tap(sword));
    EXPECT_EQ(LegionManager::instance->GetHero(hero)->GetComponent<HeroItem>()->curItem0, 100);
    ASSERT_TRUE(Tap(Child(inventory->gameObject(), "BtnClose")));
    EXPECT_TRUE(popup->gameObject()->activeInHierarchy()) << "the popup comes back for the hero";
    ASSERT_TRUE(Tap(Child(popup->gameObject(), "Window/BtnClose")));
    ASSERT_TRUE(Tap(Child(roster->gameObject(), "BtnClose")));

    // The forge: four B swords by taps make one A; a confirmed sale pays its rubies.
    ASSERT_TRUE(Tap(Child(HomePanel(), "ForgeBtn")));
    PanelForge* forge = Forge();
    ASSERT_TRUE(forge->gameObject()->activeInHierarchy());
    ASSERT_TRUE(Tap(SlotOf(forge->itemDic, 101)));
    ASSERT_TRUE(Tap(forge->gradeBtn->gameObject()));
    PanelGradePopup* merge = forge->popup.get();
    for (int n : {102, 103, 104}) ASSERT_TRUE(Tap(SlotOf(merge->itemDic, n))) << n;
    ASSERT_TRUE(Tap(merge->gradeBtn->gameObject()));
    ItemManager* items = ItemManager::instance;
    EXPECT_EQ(items->GetItem(101, true)->grade, ToInt(ItemGrade::A));
    for (int n : {102, 103, 104}) EXPECT_FALSE(items->GetItem(n, true)) << n;
    EXPECT_EQ(SaveManager::instance->questList[ToInt(MissionNumber::WeaponMerge)], 1);
    ASSERT_TRUE(Tap(Child(forge->panelItemPopup->gameObject(), "Window/BtnClose")));
    int rubies = Record().ruby;
    ASSERT_TRUE(Tap(SlotOf(forge->itemDic, 105)));
    ASSERT_TRUE(Tap(forge->sellBtn->gameObject()));
    ASSERT_TRUE(Tap(Child(GameObject::Find("LobbyCanvas"), "Popups/PopupOkCancle/Window/Ok")));
    EXPECT_EQ(Record().ruby, rubies + 25);
    EXPECT_FALSE(items->GetItem(105, true));
    ASSERT_TRUE(Tap(Child(forge->gameObject(), "BtnClose")));
    ASSERT_NO_FATAL_FAILURE(BackFromTown());  // the forge's close goes to the town

    // In battle the hero's bodies carry the sword's totals.
    ASSERT_NO_FATAL_FAILURE(PlaceHeroes());
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    Run(5);
    float total = items->GetItem(100, true)->totalAttackDamage;
    int bodies = 0;
    for (const auto& body : CharactorManager::instance->playerHeroList) {
        if (!body || body->GetComponent<HeroInfo>()->heroKeyNum != hero) continue;
        ++bodies;
        EXPECT_EQ(body->GetComponent<HeroItem>()->curItem0, 100);
        EXPECT_FLOAT_EQ(body->GetComponent<HeroItem>()->damage, total);
    }
    EXPECT_GT(bodies, 0);

    // The quit's save holds the wearer on both sides.
    Shutdown();
    engine::SaveStore store;
    ASSERT_TRUE(store.Open(dir_ + "/save.db"));
    SaveManager::Serialization<ItemSaveStruct> saved;
    SaveManager::Serialization<HeroSaveStruct> heroes;
    ASSERT_TRUE(engine::json::Read(store.LoadString(SaveManager::kKeyItemSaveList, ""), saved));
    ASSERT_TRUE(engine::json::Read(store.LoadString(SaveManager::kKeyHeroSaveList, ""), heroes));
    auto item = std::find_if(saved.ToList().begin(), saved.ToList().end(),
                             [](const ItemSaveStruct& s) { return s.itemNum == 100; });
    ASSERT_NE(item, saved.ToList().end());
    EXPECT_EQ(item->equipedHeroKey, hero);
    auto wearer = std::find_if(heroes.ToList().begin(), heroes.ToList().end(),
                               [&](const HeroSaveStruct& h) { return h.heroKeyNum == hero; });
    ASSERT_NE(wearer, heroes.ToList().end());
    EXPECT_EQ(wearer->heroWeapon0, 100);
}

}  // namespace
