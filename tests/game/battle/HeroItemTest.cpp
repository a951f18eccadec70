// HeroItem: the equipment sums, the slots opened by grade, and the battle-start copy of each side.
#include <gtest/gtest.h>

#include "game/data/ItemFixture.h"

using namespace legion;

namespace itemtest {
namespace {

class HeroItemTest : public ItemTest {
  protected:
    // The first body of a squad built for hero `key` on a player cell.
    GameObject* PlayerBody(int key, int cell = 8) {
        legion->GenerateUnit(key, cell);
        GameObject* root = legion->CurRocateHeroPlayer().Find(key)->get();
        return root->transform()->GetChild(0)->gameObject();
    }
    // The first body of a stage enemy squad of `kind`, built as the army builder does.
    GameObject* EnemyBody(const std::string& kind, int item0) {
        GameObject* tmpl = legion->unitDB.Find(kind)->get();
        Unit u;
        u.unitKey = kind;
        u.gridIdx = 8;
        u.curItem0 = item0;
        u.curItem1 = u.curItem2 = -1;
        GameObject* root = tmpl->GetComponent<HeroInfo>()->GenerateUnits(u, *tmpl, false);
        return root->transform()->GetChild(0)->gameObject();
    }
};

TEST_F(HeroItemTest, SumsAddTotalsEnchantsAndLegendaryEffects) {
    int knight = legion->AddUnit("Knight");
    Info(knight)->heroEnhGrade = 4;
    Saved(1, 5, 2);                 // group 1: attack 15, penetration 5; level 2
    Saved(2, 16, 1, -1, -1, 6);     // group 4: health 100; enchant 6 (damage x)
    Saved(3, 17, 1, -1, -1, 0, 7);  // healing ban
    HeroItem* slots = Slots(knight);
    legion->GetHero(knight)->GetComponent<HeroStateControl>()->isPlayer = true;  // as the panels set it
    slots->curItem0 = 1;
    slots->curItem1 = 2;
    slots->curItem2 = 3;
    slots->CalculateWeaponStat();
    ZRItem a = Get(1);
    EXPECT_FLOAT_EQ(slots->damage, a.totalAttackDamage + Get(2).totalAttackDamage + Get(3).totalAttackDamage);
    EXPECT_FLOAT_EQ(slots->penet, 5 * 1.1f);
    EXPECT_FLOAT_EQ(slots->penetReg, slots->penet);
    EXPECT_FLOAT_EQ(slots->maxHP, 200);
    EXPECT_FLOAT_EQ(slots->dmgMul, 60);
    EXPECT_FLOAT_EQ(slots->HealBan, -107);
    EXPECT_FLOAT_EQ(slots->criDamage, 0);

    // Two healing bans: the later slot's value stands, it is not summed.
    Saved(4, 18, 1, -1, -1, 0, 7);
    slots->curItem0 = 4;
    slots->CalculateWeaponStat();
    EXPECT_FLOAT_EQ(slots->HealBan, -107);
    // Empty slots and numbers the store lacks add nothing; a recount starts from zero.
    slots->curItem0 = 99;
    slots->curItem1 = -1;
    slots->curItem2 = -1;
    slots->CalculateWeaponStat();
    EXPECT_FLOAT_EQ(slots->damage, 0);
    EXPECT_FLOAT_EQ(slots->HealBan, 0);
}

TEST_F(HeroItemTest, SlotsOpenByGradeAndFillFrontToBack) {
    int knight = legion->AddUnit("Knight");
    HeroItem* slots = Slots(knight);
    struct Step {
        int grade, item, result;
    };
    // Grade 1: one slot; grade 2: two; grade 4: three.
    for (Step s : {Step{1, 10, knight}, Step{1, 11, -1}, Step{2, 11, knight}, Step{2, 12, -1},
                   Step{4, 12, knight}, Step{4, 13, -1}}) {
        Info(knight)->heroEnhGrade = s.grade;
        EXPECT_EQ(slots->AddEquip(s.item), s.result) << "grade " << s.grade << " item " << s.item;
    }
    EXPECT_TRUE(slots->IsFull());
    EXPECT_EQ(slots->RemoveEquip(10), knight);
    EXPECT_EQ(slots->RemoveEquip(10), -1);
    EXPECT_EQ(slots->curItem0, -1);
    EXPECT_EQ(slots->curItem1, 11);
    EXPECT_EQ(slots->AddEquip(14), knight);
    EXPECT_EQ(slots->curItem0, 14);
    // A grade-1 hero with its slot used is full.
    int archer = legion->AddUnit("Archer");
    EXPECT_EQ(Slots(archer)->AddEquip(20), archer);
    EXPECT_TRUE(Slots(archer)->IsFull());
}

TEST_F(HeroItemTest, BattleStartCopiesTheOwnedHerosItems) {
    int knight = legion->AddUnit("Knight");
    Saved(1, 5, 3);
    Equip(knight, 1);
    GameObject* body = PlayerBody(knight);
    HeroItem* sums = body->GetComponent<HeroItem>();
    EXPECT_EQ(sums->curItem0, 0);  // squads are built without items
    body->GetComponent<HeroStateControl>()->GameStart();
    EXPECT_EQ(sums->curItem0, 1);
    EXPECT_FLOAT_EQ(sums->damage, Get(1).totalAttackDamage);
    EXPECT_FLOAT_EQ(sums->penet, Get(1).totalPenet);

    // A body summoned during the battle keeps what it was built with.
    GameObject* other = PlayerBody(legion->AddUnit("Wizard"), 11);
    other->GetComponent<HeroStateControl>()->isSpawn = true;
    other->GetComponent<HeroStateControl>()->GameStart();
    EXPECT_FLOAT_EQ(other->GetComponent<HeroItem>()->damage, 0);
}

TEST_F(HeroItemTest, StageEnemiesCarryNothingAndPvPEnemiesTheirOwnItemsAtLevelOne) {
    Saved(0, 5, 6);  // a player item numbered like the enemy's slot
    GameObject* stage = EnemyBody("Knight", 0);
    stage->GetComponent<HeroStateControl>()->GameStart();
    EXPECT_FLOAT_EQ(stage->GetComponent<HeroItem>()->damage, 0);

    flow->isPvPMode = true;
    std::vector<ItemSaveStruct> theirs = {{"ITEM29", 0, 9, 0, 0, 12, 0, 1, 1}};
    items->LoadItemDBEnemy(&theirs);
    GameObject* pvp = EnemyBody("Archer", 0);
    pvp->GetComponent<HeroStateControl>()->GameStart();
    // Level 1 (f = 0), grade B: x 1.2.
    EXPECT_FLOAT_EQ(pvp->GetComponent<HeroItem>()->damage, (10 + 29) * 1.2f);
    EXPECT_FLOAT_EQ(pvp->GetComponent<HeroItem>()->penetReg, 5 * 1.2f);
}

TEST_F(HeroItemTest, ArenaBodiesTakeTheArenaRostersSlots) {
    flow->isArenaMode = true;
    items->InitArenaModeList();
    int hero = legion->AddUnitArenaMode("Knight");
    ZRItem item = *items->GetRandomItemArena(false, 0);
    int num = items->AddArenaItem(item);
    ASSERT_EQ(legion->GetHero(hero)->GetComponent<HeroItem>()->AddEquip(num), hero);
    UnitSet* set = legion->GenerateUnitRandomPos(hero, true);
    ASSERT_NE(set, nullptr);
    GameObject* body = set->transform()->GetChild(0)->gameObject();
    body->GetComponent<HeroStateControl>()->GameStart();
    EXPECT_EQ(body->GetComponent<HeroItem>()->curItem0, num);
    EXPECT_FLOAT_EQ(body->GetComponent<HeroItem>()->damage, items->dicItemArena.Find(num)->totalAttackDamage);
}

}  // namespace
}  // namespace itemtest
