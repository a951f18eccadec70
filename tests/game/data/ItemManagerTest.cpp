// ItemManager: totals, prices, rolls, merges, sales, descriptions, save and load, and the repairs of
// damaged or foreign item lists.
#include <gtest/gtest.h>

#include <set>

#include "engine/text/Localization.h"
#include "game/data/ItemFixture.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/QuestProbe.h"

using namespace legion;

namespace itemtest {
namespace {

using legiontest::LogCapture;

TEST_F(ItemTest, TotalsScaleByLevelAndGradeAndCountLevelOneInPvP) {
    struct Case {
        int lv, grade;
        bool pvp;
        float factor;
    };
    for (Case c : {Case{1, 0, false, 1.0f}, Case{5, 2, false, 1.96f}, Case{5, 2, true, 1.4f},
                   Case{3, 4, false, 1.2f * 1.8f}}) {
        flow->isPvPMode = c.pvp;
        ZRItem item;
        item.lv = c.lv;
        item.grade = c.grade;
        item.AttackDamage = 10;
        item.Barrior = 2.5f;
        item.SetItemLvStat();
        EXPECT_NEAR(item.totalAttackDamage, 10 * c.factor, 1e-4) << c.lv << " " << c.grade << " " << c.pvp;
        EXPECT_NEAR(item.totalBarrior, 2.5f * c.factor, 1e-4);
        EXPECT_EQ(item.totalHealth, 0);
    }
    Saved(1, 3, 7);
    flow->isPvPMode = false;
    EXPECT_EQ(items->GetItemLv(1, true), 7);
    flow->isPvPMode = true;
    EXPECT_EQ(items->GetItemLv(1, true), 1);
}

TEST_F(ItemTest, EnhanceAndSalePrices) {
    struct Case {
        int lv, grade, levelUp, sale;
    };
    const Case cases[] = {{1, 0, 1, 25},    {2, 0, 3, 50},  {3, 0, 6, 75},  {4, 0, 10, 100},
                          {10, 0, 55, 250}, {1, 2, 1, 225}, {3, 3, 6, 375}, {0, 0, 0, 1}};
    int num = 0;
    for (const Case& c : cases) {
        Saved(num, 30, c.lv, c.grade);
        EXPECT_EQ(items->GetLevelUpCost(num), c.levelUp) << "lv " << c.lv;
        EXPECT_EQ(items->GetSellCost(num), c.sale) << "lv " << c.lv << " grade " << c.grade;
        ++num;
    }
    // The arena prices its own items in points: lv + 1.
    ZRItem arena = Get(2);
    flow->isArenaMode = true;
    int a = items->AddArenaItem(arena);
    EXPECT_EQ(items->GetLevelUpCost(a), 4);
    EXPECT_EQ(items->GetLevelUpCost(99), 0);
}

TEST_F(ItemTest, LevelUpsPayStonesOrArenaPointsWithoutACap) {
    save->severData.stone = 2;
    Saved(1, 3, 3);
    items->LevelUpItem(1);
    EXPECT_EQ(save->severData.stone, 2 - 6);  // no balance check
    EXPECT_EQ(Get(1).lv, 4);
    EXPECT_FLOAT_EQ(Get(1).totalAttackDamage, 13 * 1.3f);
    for (int i = 0; i < 40; ++i) items->LevelUpItem(1);
    EXPECT_EQ(Get(1).lv, 44);

    // In an arena run the points pay, and they never go below 0: a level-up they do not cover is refused.
    auto* run = GameObject::Create("ArenaRun")->AddComponent<ArenaModeManager>();
    run->curArenePoint = 89;
    ZRItem copy = Get(1);
    flow->isArenaMode = true;
    int a = items->AddArenaItem(copy);
    items->LevelUpItem(a);
    EXPECT_EQ(run->curArenePoint, 89 - 45);
    EXPECT_EQ(items->dicItemArena.Find(a)->lv, 45);
    EXPECT_EQ(items->dicItem.Find(1)->lv, 44);
    items->LevelUpItem(a);  // 46 points asked, 44 held
    EXPECT_EQ(run->curArenePoint, 44);
    EXPECT_EQ(items->dicItemArena.Find(a)->lv, 45);
}

TEST_F(ItemTest, RollsTakeTheirGradeTablesAndCountThePurchase) {
    const auto& table = items->itemGradeTable;
    ASSERT_EQ(table.size(), 20u);
    EXPECT_EQ(std::count(table.begin(), table.end(), ItemGrade::B), 4);
    EXPECT_EQ(std::count(table.begin(), table.end(), ItemGrade::C), 16);
    EXPECT_EQ(items->itemGradeTableAdvance, std::vector<ItemGrade>{ItemGrade::A});

    save->severData.curItemNum = 40;
    for (int i = 0; i < 30; ++i) {
        int num = items->AddRandomItem(true, true);
        ASSERT_EQ(num, 40 + i);
        ZRItem item = Get(num);
        EXPECT_EQ(item.grade, ToInt(ItemGrade::A));
        EXPECT_EQ(items->itemData->dataArray[static_cast<size_t>(RowOf(item))].grade, ToInt(ItemGrade::B));
        EXPECT_GE(item.enhType, 1);
        EXPECT_LE(item.enhType, 11);
        EXPECT_EQ(item.enhTypeL, EnhanceLType_None);
        EXPECT_EQ(item.lv, 1);
        EXPECT_EQ(item.equipedHeroKey, -1);
    }
    for (int i = 0; i < 30; ++i) {
        ZRItem item = Get(items->AddRandomItem(false, false));
        EXPECT_EQ(item.grade, ToInt(ItemGrade::C));
        EXPECT_EQ(item.lv, 1);
        EXPECT_EQ(item.enhType, Enh_None);
        EXPECT_EQ(item.enhTypeL, EnhanceLType_None);
        EXPECT_FLOAT_EQ(item.totalAttackDamage, item.AttackDamage);
    }
    EXPECT_EQ(save->severData.curItemNum, 100);
    EXPECT_EQ(save->questList[ToInt(MissionNumber::WeaponBuy)], 60);
    questtest::CountingQuest("Buying equipments");
    items->AddRandomItem(true, false);
    EXPECT_EQ(questtest::Counted(), 1);
}

TEST_F(ItemTest, ArenaItemsHaveLevelsOneToFourAndEnchantsByGrade) {
    std::set<int> levels;
    for (int grade = 0; grade <= 4; ++grade) {
        for (int i = 0; i < 20; ++i) {
            std::optional<ZRItem> item = items->GetRandomItemArena(true, grade);
            ASSERT_TRUE(item);
            levels.insert(item->lv);
            EXPECT_EQ(item->grade, grade);
            EXPECT_EQ(item->enhType != Enh_None, grade >= ToInt(ItemGrade::A));
            EXPECT_EQ(item->enhTypeL != EnhanceLType_None, grade >= ToInt(ItemGrade::S));
        }
    }
    EXPECT_EQ(levels, (std::set<int>{1, 2, 3, 4}));
    items->InitArenaModeList();
    ZRItem item = *items->GetRandomItemArena(false, 1);
    EXPECT_EQ(items->AddArenaItem(item), 0);
    EXPECT_EQ(items->AddArenaItem(item), 1);
    EXPECT_EQ(items->dicItemArena.Count(), 2u);
}

TEST_F(ItemTest, MergesRaiseOneGradeKeepingNumberLevelAndWearer) {
    Saved(1, 5, 3, -1, 7);          // C, group 1
    Saved(2, 30, 2, -1, 8);         // B, group 1
    Saved(3, 30, 4, 2, 9, 4);       // A rolled from B row 30, enchant 4
    Saved(4, 54, 6, -1, 10, 4, 3);  // S, enchant 4, legendary 3
    Saved(5, 78, 1, -1, -1, 2, 2);  // L
    Saved(6, 40, 5, 2, -1, 1);      // A of defensive group 4

    struct Case {
        int num, grade, rowFrom, rowTo, lv, wearer;
    };
    for (Case c : {Case{1, 1, 24, 47, 3, 7}, Case{2, 2, 30, 30, 2, 8}, Case{3, 3, 54, 54, 4, 9},
                   Case{4, 4, 72, 95, 6, 10}, Case{6, 3, 64, 64, 5, -1}}) {
        ZRItem before = Get(c.num);
        ASSERT_TRUE(items->GradeUpItem(c.num, false)) << c.num;
        ZRItem after = Get(c.num);
        EXPECT_EQ(after.itemNum, c.num);
        EXPECT_EQ(after.grade, c.grade) << c.num;
        EXPECT_GE(RowOf(after), c.rowFrom) << c.num;
        EXPECT_LE(RowOf(after), c.rowTo) << c.num;
        const ItemData& row = items->itemData->dataArray[static_cast<size_t>(RowOf(after))];
        EXPECT_EQ(row.group, before.group) << c.num;
        EXPECT_EQ(after.name, row.name);
        EXPECT_FLOAT_EQ(after.AttackDamage, row.attackdamage);
        EXPECT_EQ(after.lv, c.lv);
        EXPECT_EQ(after.equipedHeroKey, c.wearer);
    }
    // C -> B: no enchants. B -> A: same row, an enchant 1-11. A -> S: enchant kept, the S row's own
    // enchant, a legendary effect of the group's kind. S -> L: both enchants kept.
    EXPECT_EQ(Get(1).enhType, Enh_None);
    EXPECT_GE(Get(2).enhType, 1);
    EXPECT_LE(Get(2).enhType, 11);
    EXPECT_EQ(Get(3).enhType, 4);
    EXPECT_EQ(Get(3).enhTypeS, 54 % 12);
    EXPECT_GE(Get(3).enhTypeL, 1);
    EXPECT_LE(Get(3).enhTypeL, 8);
    EXPECT_GE(Get(6).enhTypeL, 9);  // defensive group
    EXPECT_LE(Get(6).enhTypeL, 15);
    EXPECT_EQ(Get(4).enhType, 4);
    EXPECT_EQ(Get(4).enhTypeL, 3);
    // L stays.
    EXPECT_FALSE(items->CanGradeUpItem(5));
    EXPECT_FALSE(items->GradeUpItem(5, false));
    EXPECT_EQ(Get(5).grade, ToInt(ItemGrade::L));
    EXPECT_FALSE(items->GradeUpItem(99, false));
}

TEST_F(ItemTest, MissingRowsGiveNoItemAndNoMerge) {
    // No grouptype-1 legendary rows: a defensive group gets none, at once.
    items->enhDataL = std::make_shared<const EnhanceL>(EnhanceLRows(false));
    {
        LogCapture log;
        EXPECT_EQ(items->GetRandomEnhanceL(4), EnhanceLType_None);
        EXPECT_TRUE(log.Has("grouptype 1"));
    }
    EXPECT_NE(items->GetRandomEnhanceL(0), EnhanceLType_None);

    // A sheet of C rows only (groups 0 and 1).
    Item cOnly;
    for (int r = 0; r < 8; ++r)
        cOnly.dataArray.push_back({.key = "ITEM" + std::to_string(r), .group = r / 4});
    items->itemData = std::make_shared<const Item>(cOnly);
    items->InitItem();
    LogCapture log;
    EXPECT_EQ(items->AddRandomItem(true, true), -1);
    EXPECT_FALSE(items->GetRandomItemArena(false, 3));
    EXPECT_FALSE(items->GetRandomItemByGroup(0, 1));
    EXPECT_TRUE(log.Has("no row"));
    int c = items->AddRandomItem(false, false);
    ASSERT_GE(c, 0);
    EXPECT_FALSE(items->CanGradeUpItem(c));
    EXPECT_FALSE(items->GradeUpItem(c, false));
    EXPECT_EQ(Get(c).grade, ToInt(ItemGrade::C));
}

TEST_F(ItemTest, DescriptionListsStatsThenEnchantLines) {
    engine::Localization::LoadCsvText(
        "Key,English\n"
        "Abil1,Attack +\nAbil2,Attack speed +\nAbil9,Penetration +\n"
        "Enh_dmgMul,Damage +{0}%\nEnhanceLType_DecAM,Shred {0}%\n",
        "test");
    Saved(1, 7, 2, 3, -1, 6, 5);  // group 1: attack and penetration; S grade, row 7 has no own enchant
    ZRItem item = Get(1);
    item.AttackSpeed = 4;
    item.enhTypeS = EnhanceSType_armor0;
    items->SetItem(1, item, false);
    // Level 2, grade S: x 1.1 x 1.6.
    EXPECT_EQ(items->GetItemDesc(1, true),
              "Attack +29.92\r\nAttack speed +7.04%\r\nPenetration +8.8\r\n"
              "<color=#00FF00>Damage +60% </color>\r\n"
              "<color=#FFD700>Shred 105% </color>\r\n"
              "<color=#FF8000>Legendary Enchant : Own6 </color>");
    EXPECT_EQ(items->GetItemDesc(42, true), "");
    // Enchant kinds without a row add no line.
    item.enhType = static_cast<EnhType>(40);
    item.enhTypeL = EnhanceLType_None;
    item.enhTypeS = EnhanceSType_None;
    item.AttackSpeed = 0;
    item.Penet = 0;
    item.SetItemLvStat();
    EXPECT_EQ(items->GetItemDesc(item), "Attack +29.92");
}

TEST_F(ItemTest, SavedItemsComeBackWithTheirRowsAndForeignOnesAreKeptAside) {
    save->severData.curItemNum = 3;
    save->itemSaveDB = {
        {"ITEM50", 4, 3, 2, 1, 0, -1, 3, 2},     // saved own enchant 0; row 50's is 2
        {"ITEM999", 9, 1, 0, 0, 0, -1, 0, 0},    // a kind this build lacks
        {"ITEM5", 11, 2, 0, 0, 12, -1, 7, 1},    // a grade outside C..L
        {"ITEM6", 4, 1, 0, 0, 12, -1, 0, 1},     // a repeated number
        {"ITEM30", 12, 5, 40, 0, 12, -1, 2, 1},  // an enchant kind outside the enumeration
    };
    LogCapture log;
    items->LoadItemDB();
    ZRItem s = Get(4);
    EXPECT_EQ(s.enhTypeS, 50 % 12);
    EXPECT_EQ(s.name, "Item50");
    EXPECT_FLOAT_EQ(s.AttackDamage, 60);
    EXPECT_FLOAT_EQ(s.totalAttackDamage, 60 * 1.2f * 1.6f);
    EXPECT_FALSE(items->GetItem(9, true));
    EXPECT_FALSE(items->GetItem(11, true));
    EXPECT_EQ(items->dicItem.Count(), 2u);
    EXPECT_EQ(Get(12).enhType, 40);             // kept as saved; it adds nothing
    EXPECT_EQ(save->severData.curItemNum, 13);  // past every saved number
    EXPECT_TRUE(log.Has("twice"));

    ASSERT_TRUE(items->SaveItemDB());
    std::vector<ItemSaveStruct> want = {
        {"ITEM50", 4, 3, 2, 1, 2, -1, 3, 2},
        {"ITEM30", 12, 5, 40, 0, 12, -1, 2, 1},
        {"ITEM999", 9, 1, 0, 0, 0, -1, 0, 0},
        {"ITEM5", 11, 2, 0, 0, 12, -1, 7, 1},
    };
    EXPECT_EQ(save->itemSaveDB, want);
    EXPECT_EQ(items->AddRandomItem(false, false), 13);
}

TEST_F(ItemTest, OpponentItemsLoadAtLevelOneAndBadEntriesAreSkipped) {
    std::vector<ItemSaveStruct> list = {
        {"ITEM3", 1, 7, 4, 20, 12, 0, 0, 0},   // enchant 4 kept, legendary 20 read as none
        {"ITEM999", 2, 1, 0, 0, 12, 0, 0, 0},  // unknown kind
        {"ITEM5", 3, 1, 0, 0, 12, 0, 7, 1},    // grade 7
        {"ITEM6", 4, 1, 0, 0, 12, 0, -1, 1},   // grade -1
        {"ITEM30", 1, 3, 0, 0, 12, 0, 1, 1},   // repeated number: the first wins
        {"ITEM31", 5, 9, -2, 7, 12, 1, 1, 1},  // enchant -2 read as none
    };
    LogCapture log;
    items->LoadItemDBEnemy(&list);
    EXPECT_EQ(items->dicItemEnemy.Keys(), (std::vector<int>{1, 5}));
    std::optional<ZRItem> first = items->GetItem(1, false);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->itemKey, "ITEM3");
    EXPECT_EQ(first->lv, 1);
    EXPECT_EQ(first->enhType, 4);
    EXPECT_EQ(first->enhTypeL, EnhanceLType_None);
    EXPECT_EQ(items->GetItem(5, false)->enhType, Enh_None);
    EXPECT_EQ(items->GetItem(5, false)->enhTypeL, EnhanceLType_HealBan);
    EXPECT_GE(log.lines.size(), 6u);
    items->LoadItemDBEnemy(nullptr);
    EXPECT_EQ(items->dicItemEnemy.Count(), 0u);
}

TEST_F(ItemTest, SalesAndRemovalsLeaveNoSlotNamingAGoneItem) {
    int knight = legion->AddUnit("Knight");
    Info(knight)->heroEnhGrade = 4;
    Saved(1, 3);
    Saved(2, 4);
    Saved(3, 5, 2);
    Equip(knight, 1);
    Equip(knight, 2);
    Equip(knight, 3);
    save->severData.ruby = 0;
    items->SellItem(1);
    EXPECT_EQ(save->severData.ruby, 25);
    EXPECT_EQ(Slots(knight)->curItem0, -1);
    items->RemoveItem(2);
    EXPECT_EQ(Slots(knight)->curItem1, -1);
    EXPECT_FALSE(items->GetItem(2, true));
    // A merged item keeps its number and wearer, so its slot stays valid.
    ASSERT_TRUE(items->GradeUpItem(3, false));
    EXPECT_EQ(Slots(knight)->curItem2, 3);
    EXPECT_EQ(Get(3).equipedHeroKey, knight);
    EXPECT_EQ(Get(3).lv, 2);
    items->SellItem(77);  // absent: nothing
    EXPECT_EQ(save->severData.ruby, 25);
}

TEST_F(ItemTest, ASoldHerosItemsComeBackFree) {
    int knight = legion->AddUnit("Knight");
    int archer = legion->AddUnit("Archer");
    Info(knight)->heroEnhGrade = 2;
    Saved(1, 3);
    Saved(2, 4);
    Saved(3, 5);
    Equip(knight, 1);
    Equip(knight, 2);
    Equip(archer, 3);
    legion->RemoveHero(knight);
    EXPECT_EQ(Get(1).equipedHeroKey, -1);
    EXPECT_EQ(Get(2).equipedHeroKey, -1);
    EXPECT_EQ(Get(3).equipedHeroKey, archer);
    ASSERT_TRUE(items->SaveItemDB());
    for (const ItemSaveStruct& s : save->itemSaveDB) EXPECT_NE(s.equipedHeroKey, knight);
}

TEST_F(ItemTest, ADamagedSaveIsRepairedAfterTheRosterLoads) {
    const std::string points = R"({"target":[0,0,0,0,0,0,0,0]})";
    save->heroSaveDB = {
        {"Knight", 1, 0, 4, 0, 1, 2, 3, points},   // holds 1 (fine), 2 (worn by 1), 3 (missing)
        {"Archer", 1, 1, 4, 0, 4, 7, -1, points},  // holds 4 (a free item) and 7 (kept aside, its own)
        {"Ghost", 1, 2, 1, 0, 6, -1, -1, points},  // a kind without a template, kept aside
    };
    save->itemSaveDB = {
        {"ITEM3", 1, 1, 0, 0, 12, 0, 0, 0},    // worn by 0, who holds it
        {"ITEM4", 2, 1, 0, 0, 12, 1, 0, 1},    // worn by 1, who does not hold it
        {"ITEM5", 4, 1, 0, 0, 12, -1, 0, 1},   // free, yet held by 1
        {"ITEM6", 5, 1, 0, 0, 12, 9, 0, 1},    // worn by a hero who is gone
        {"ITEM7", 6, 1, 0, 0, 12, 2, 0, 1},    // worn by the kept-aside hero 2, who holds it
        {"ITEM999", 7, 1, 0, 0, 12, 1, 0, 0},  // kept aside, worn by 1
    };
    LogCapture log;
    save->AfterLoad();
    EXPECT_EQ(Get(1).equipedHeroKey, 0);
    EXPECT_EQ(Get(2).equipedHeroKey, -1);
    EXPECT_EQ(Get(4).equipedHeroKey, -1);
    EXPECT_EQ(Get(5).equipedHeroKey, -1);
    EXPECT_EQ(Get(6).equipedHeroKey, 2);
    HeroItem* knight = Slots(0);
    EXPECT_EQ(knight->curItem0, 1);
    EXPECT_EQ(knight->curItem1, -1);
    EXPECT_EQ(knight->curItem2, -1);
    HeroItem* archer = Slots(1);
    EXPECT_EQ(archer->curItem0, -1);
    EXPECT_EQ(archer->curItem1, 7);
    EXPECT_TRUE(log.Has("wearer 9"));
    EXPECT_TRUE(log.Has("does not exist"));
    ASSERT_TRUE(save->BeforeSave());
    EXPECT_EQ(save->heroSaveDB[2].heroWeapon0, 6);  // the kept-aside hero is written back unchanged
}

}  // namespace
}  // namespace itemtest
