// Unit stat model: unit database filling, scale table, InitHealth, getters and the critical roll.
#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixture.h"
#include "game/battle/CastleObj.h"
#include "game/data/CollectionManager.h"
#include "game/data/SheetRows.h"
#include "game/flow/ZRGameManager.h"

using namespace legion;

namespace battletest {
namespace {

using GT = HeroInfo::GroupType;

// One row of the armor table: the pair of enum values handed to BaseArmorResist and the armor and
// resist it must return.
struct ArmorCase {
    ARMOR armor;
    UNIYTYPE kind;
    float expectArmor;
    float expectResist;
};

// The nine rows follow an additive rule. The class gives a base of 0/20 for L, 20/0 for H and
// 10/10 for B (armor/resist). TANK then adds 20 armor, RIDER adds 20 resist, and KEEPER, DEALER
// and MAGIC leave the base as it is. B with RIDER is therefore 10 and 10 + 20 = 30.
TEST(UnitDatabase, ArmorAndResistByClassAndKind) {
    const ArmorCase cases[] = {
        {ARMOR::L, UNIYTYPE::KEEPER, 0, 20}, {ARMOR::L, UNIYTYPE::TANK, 20, 20},
        {ARMOR::L, UNIYTYPE::RIDER, 0, 40},  {ARMOR::H, UNIYTYPE::DEALER, 20, 0},
        {ARMOR::H, UNIYTYPE::TANK, 40, 0},   {ARMOR::H, UNIYTYPE::RIDER, 20, 20},
        {ARMOR::B, UNIYTYPE::MAGIC, 10, 10}, {ARMOR::B, UNIYTYPE::TANK, 30, 10},
        {ARMOR::B, UNIYTYPE::RIDER, 10, 30},
    };
    for (const auto& c : cases) {
        auto ar = HeroAbillity::BaseArmorResist(c.armor, c.kind);
        EXPECT_FLOAT_EQ(ar.armor, c.expectArmor) << int(c.armor) << "/" << int(c.kind);
        EXPECT_FLOAT_EQ(ar.resist, c.expectResist) << int(c.armor) << "/" << int(c.kind);
    }
}

// A stat block on a plain object with every companion component.
class StatTest : public enginetest::EngineTest {
  protected:
    // Each test starts from the same numbers: 300 hit points, 40 damage, 20 ability power and a
    // critical chance of 20. The value list and the two factors are static members of
    // HeroAbillity, so they are written again here and don't depend on what ran before. The seed
    // makes the critical rolls repeatable.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::InitState(7);
        HeroAbillity::stateValueList = {10, 2, 2, 1, 1, 1, 1, 1};
        HeroAbillity::unitLevelUpFactor = 8;
        HeroAbillity::unitGradeUpFactor = 20;
        unit = GameObject::Create("Unit");
        info = unit->AddComponent<HeroInfo>();
        item = unit->AddComponent<HeroItem>();
        buff = unit->AddComponent<HeroBuffAbillity>();
        syn = unit->AddComponent<HeroSynergy>();
        state = unit->AddComponent<HeroStateControl>();
        // Collection bonuses reach only units with this flag, so the collection test can switch
        // them off by clearing it and calling InitHealth again.
        state->isPlayer = true;
        abil = unit->AddComponent<HeroAbillity>();
        syn->Init();
        abil->originHP = 300;
        abil->originDmg = 40;
        abil->originAP = 20;
        abil->critical = 20;
    }
    // Writes straight into the final synergy table, indexed by the tribe's number, so a test can
    // set one bonus without giving the unit tribes and running ApplySynergy.
    void SetSynergy(TRIBE t, float v) { syn->listTribeFinal[size_t(ToInt(t))] = v; }
    // Puts a castle effect on the same object; afterwards the stat block's castleObj points to it.
    // Several getters count their castle terms only from then on, so tests call this midway to
    // compare the values before and after.
    CastleObj* AttachCastle() {
        auto* c = unit->AddComponent<CastleObj>();
        c->Init();
        return c;
    }

    GameObject* unit = nullptr;
    HeroInfo* info = nullptr;
    HeroItem* item = nullptr;
    HeroBuffAbillity* buff = nullptr;
    HeroSynergy* syn = nullptr;
    HeroStateControl* state = nullptr;
    HeroAbillity* abil = nullptr;
};

// ReadUnitRow scales the hit points by the kind the block holds before the row's kind replaces it.
// With GIANT in place 500 becomes 500 x 1.2 = 600, and only then does unitType turn to TANK.
// Setting unitType first inside the method would lose the bonus.
TEST_F(StatTest, ReadUnitRowCopiesTheRowWithArmourAndTheGiantBonus) {
    UNITData row;
    row.key = "OgerBrute";
    row.name = "Brute";
    row.unitgradetype = 2;
    row.tribe = 7;
    row.tribe2 = 13;
    row.tribe3 = 10;
    row.rtype = ToInt(RTYPE::R);
    row.slottype = ToInt(SLOTTYPE::MELEE);
    row.uniytype = ToInt(UNIYTYPE::TANK);
    row.armor = ToInt(ARMOR::H);
    row.hp = 500;
    row.damage = 30;
    row.skillcool = 9;
    abil->unitType = UNIYTYPE::GIANT;  // the template's kind before the row is copied in
    abil->ReadUnitRow(row);
    EXPECT_FLOAT_EQ(abil->originHP, 600);
    EXPECT_EQ(abil->unitType, UNIYTYPE::TANK);
    // Class H gives 20 armor and the TANK kind 20 more. The row's own kind is used here, not the
    // GIANT that was in place when the hit points were scaled.
    EXPECT_FLOAT_EQ(abil->armor, 40);
    EXPECT_FLOAT_EQ(abil->resist, 0);
    EXPECT_TRUE(abil->canAirAttack);
    EXPECT_EQ(abil->heroTypeGrade, UnitGradeType::Epic);
    EXPECT_EQ(abil->trube1, TRIBE::Hammer);
    EXPECT_FLOAT_EQ(abil->critical, 20);
    EXPECT_FLOAT_EQ(abil->skillCooldown, 9);
    // Read again with the row's own kind in place: no bonus.
    abil->ReadUnitRow(row);
    // The second read starts from the row's 500 again, so reading a row overwrites the stats and
    // does not build on the 600 left by the first read.
    EXPECT_FLOAT_EQ(abil->originHP, 500);
}

// A squad type and enhancement grade with the two scales expected for them: count for hit points,
// countDmg for damage and ability power.
struct ScaleCase {
    GT type;
    int grade;
    float count;
    float countDmg;
};

// The count values 3, 1.5, 1, 0.75 and 0.6 equal 3 / n for n = 1 to 5 bodies, so a squad shares a
// fixed total. The damage scale equals that share times (n + 5) / 12, which favours larger squads:
// n = 4 gives 0.75 x 9 / 12 = 0.5625, and n = 1 gives 3 x 6 / 12 = 1.5.
TEST_F(StatTest, ScaleTableByGroupTypeAndGrade) {
    const ScaleCase cases[] = {
        {GT::GroupTypeAlone, 1, 3, 1.5f},         {GT::GroupTypeNormal, 2, 1, 0.6666667f},
        {GT::GroupTypeNormal, 4, 0.75f, 0.5625f}, {GT::GroupTypeNormal, 5, 0.6f, 0.5f},
        {GT::GroupTypeThird, 4, 1.5f, 0.875f},    {GT::GroupTypeThird, 5, 1, 0.6666667f},
    };
    for (const auto& c : cases) {
        info->type = c.type;
        info->heroEnhGrade = c.grade;
        EXPECT_FLOAT_EQ(abil->GetCountValue(), c.count) << int(c.type) << " grade " << c.grade;
        EXPECT_FLOAT_EQ(abil->GetCountDmgValue(), c.countDmg) << int(c.type) << " grade " << c.grade;
    }
    info->heroEnhGrade = 4;
    abil->heroTypeGrade = UnitGradeType::Legendary;
    // The grade value counts steps above the first grade, 4 - 1 = 3. The unit grade value is a
    // multiplier taken from the hero's rarity: 2 for Legendary, against the square root of 3 that
    // the level test below expects for Epic.
    EXPECT_FLOAT_EQ(abil->GetGradeValue(), 3);
    EXPECT_FLOAT_EQ(abil->GetUnitGradeValue(), 2);
}

// The scales are factors in InitHealth, so without a HeroInfo they bring maximum hit points and
// damage down to 0 and the call still completes. Code that creates a stat block needs the HeroInfo
// on the object before InitHealth to get usable numbers.
TEST_F(StatTest, WithoutHeroInfoEveryScaleIsZero) {
    engine::Destroy(info);
    EXPECT_EQ(abil->GetCountValue(), 0);
    EXPECT_EQ(abil->GetCountDmgValue(), 0);
    EXPECT_EQ(abil->GetGradeValue(), 0);
    EXPECT_EQ(abil->GetUnitGradeValue(), 0);
    abil->InitHealth();
    EXPECT_EQ(abil->maxHP, 0);
    EXPECT_EQ(abil->damage, 0);
}

// The plain case with neutral level and grade factors: hit points 300 x 3 = 900, damage 40 x 1.5 =
// 60, ability power 20 x 1.5 = 30. Other tests reuse these results as their starting point.
TEST_F(StatTest, InitHealthOfASingleBodyHero) {
    info->type = GT::GroupTypeAlone;
    info->heroEnhGrade = 1;
    info->unitLv = 1;
    abil->InitHealth();
    EXPECT_FLOAT_EQ(abil->gradeFactor, 3);
    EXPECT_FLOAT_EQ(abil->gradeAttackFactor, 1.5f);
    EXPECT_FLOAT_EQ(abil->lvFactor, 1);
    EXPECT_FLOAT_EQ(abil->maxHP, 900);
    EXPECT_FLOAT_EQ(abil->curHP, 900);
    EXPECT_FLOAT_EQ(abil->damage, 60);
    EXPECT_FLOAT_EQ(abil->aPower, 30);
}

// Flat additions join the base before scaling, percentages come after. Hit points: 300 + 40 from
// the item + 2 points x 10 = 360, times 1.8 for the level, about 1.819 for the grade and 1.2 for
// the item's 10 % plus Dragon's 10 %, about 1414. Damage and ability power take the body and
// rarity scale only, so neither the level nor the enhancement steps raise them.
TEST_F(StatTest, InitHealthWithLevelGradeItemsPointsAndSynergy) {
    info->type = GT::GroupTypeNormal;
    info->heroEnhGrade = 3;  // 4 bodies
    info->unitLv = 11;
    abil->heroTypeGrade = UnitGradeType::Epic;
    abil->state = {2, 5, 0, 0, 0, 0, 0, 0};
    item->maxHP = 40;
    item->hpMul = 10;
    item->damage = 5;
    item->AP2AD = 50;
    SetSynergy(TRIBE::Dragon, 10);
    abil->InitHealth();
    float ug = std::sqrt(3.0f);
    // Level 1 is neutral, so level 11 counts ten steps of 8 %.
    float lvF = 1 + 8 * 10 * 0.01f;
    float gradeF = ug * 0.75f * (1 + 2 * 20 * 0.01f);
    EXPECT_FLOAT_EQ(abil->lvFactor, lvF);
    EXPECT_FLOAT_EQ(abil->gradeFactor, gradeF);
    EXPECT_NEAR(abil->maxHP, (300 + 40 + 20) * lvF * gradeF * 1.2f, 1e-3);
    float gaf = ug * 0.75f * 4.5f / 6;
    float ap = 20 * gaf;
    EXPECT_NEAR(abil->aPower, ap, 1e-4);
    // The physical base is 40 + 5 from the item + 5 points x 2 = 55. AP2AD then adds half of the
    // ability power, which has already been scaled, so aPower has to be worked out before the
    // damage.
    EXPECT_NEAR(abil->damage, (40 + 5 + 10) * gaf + ap * 0.5f, 1e-4);
}

// InitHealth sets the current hit points to the new maximum each time, so calling it on a wounded
// unit heals it. Level 21 gives a factor of 1 + 20 x 0.08 = 2.6. In PvP the level factor is held
// at 1 and the maximum drops back to 300 x 3 = 900.
TEST_F(StatTest, InitHealthRefillsAWoundedUnitAndPvPIgnoresLevel) {
    info->type = GT::GroupTypeAlone;
    info->unitLv = 21;
    abil->InitHealth();
    float full = abil->maxHP;
    abil->curHP = 1;
    abil->InitHealth();
    EXPECT_FLOAT_EQ(abil->curHP, full);

    // InitHealth finds the manager by itself, although it is created after the unit, and reads the
    // mode at the time of the call. A change of mode shows in the stats only after InitHealth runs
    // again.
    GameObject* mgr = GameObject::Create("Flow");
    auto* flow = mgr->AddComponent<ZRGameManager>();
    flow->isPvPMode = true;
    abil->InitHealth();
    EXPECT_FLOAT_EQ(abil->lvFactor, 1);
    EXPECT_FLOAT_EQ(abil->maxHP, 900);
}

TEST_F(StatTest, InitHealthConvertsDamageToAbilityPowerWithTheCastle) {
    info->type = GT::GroupTypeAlone;
    CastleObj* castle = AttachCastle();
    EXPECT_EQ(abil->castleObj.get(), castle);
    castle->addHP = 100;
    castle->startAP = 7;
    castle->adToAp = 10;
    item->AD2AP = 10;
    abil->InitHealth();
    // The castle's 100 joins the base before the body scale: (300 + 100) x 3. Added after scaling
    // it would give 1000.
    EXPECT_FLOAT_EQ(abil->maxHP, 1200);
    // aPower = 20 x 1.5 + 7, plus the physical base 40 x 1.5 x 20%.
    EXPECT_FLOAT_EQ(abil->aPower, 30 + 7 + 60 * 0.2f);
}

// The collection's Health entry is a flat addition before scaling, (300 + 100) x 3 = 1200, and the
// single Penet entry feeds both the armor and the resist penetration. An enemy unit gets none of
// the hit points and falls back to 900.
TEST_F(StatTest, CollectionBonusesFeedTheStats) {
    info->type = GT::GroupTypeAlone;
    auto* collections = GameObject::Create("CollectionManager")->AddComponent<CollectionManager>();
    collections->collectionState.Add("Health", 100.0f);
    collections->collectionState.Add("Penet", 4.0f);
    abil->InitHealth();
    EXPECT_FLOAT_EQ(abil->maxHP, 1200);
    EXPECT_FLOAT_EQ(abil->GetPenet(), 4);
    EXPECT_FLOAT_EQ(abil->GetPanetReg(), 4);
    state->isPlayer = false;
    abil->InitHealth();
    EXPECT_FLOAT_EQ(abil->maxHP, 900);
}

TEST_F(StatTest, CapsOfCooldownDodgeAndMoveSpeed) {
    abil->cool = 80;
    item->cool = 40;
    // The sum 80 + 40 is cut to 100. The second check shows that no lower bound exists at 0: a
    // negative sum comes back as it is.
    EXPECT_FLOAT_EQ(abil->GetCoolDown(), 100);
    abil->cool = -30;
    item->cool = 0;
    EXPECT_FLOAT_EQ(abil->GetCoolDown(), -30);

    item->dodge = 50;
    SetSynergy(TRIBE::Warrior, 20);
    // Item and Warrior synergy add up to 70 and are cut to 60. The critical chance below uses the
    // cut value, so excess dodge gives no extra criticals.
    EXPECT_FLOAT_EQ(abil->GetDodge(), 60);
    // With Warrior the capped dodge adds to the critical chance.
    EXPECT_FLOAT_EQ(abil->GetCritical(), 20 + 60);

    abil->moveSpeed = 4;
    item->moveSpeed = 4;
    // The item's speed is added to the unit's own, 4 + 4 = 8, and the sum is cut to 5.
    EXPECT_FLOAT_EQ(abil->GetMoveSpeed(), 5);
    buff->debuff.isSlowArrow = true;
    buff->debuff.slowDebuff = -0.5f;
    // The slow works on the uncut sum: 8 x (1 - 0.5) = 4, which is below the cap of 5. Cutting
    // first would give 2.5. Bonus speed beyond the cap thus still softens a slow.
    EXPECT_FLOAT_EQ(abil->GetMoveSpeed(), 4);
    EXPECT_TRUE(abil->IsSlow());
    buff->debuff.isHold = true;
    EXPECT_FLOAT_EQ(abil->GetMoveSpeed(), 0);
}

// The limit is strict: at 270 of 900 hit points the bonus is off, at 269 it is on. The item's one
// value then goes to both stats, armor 10 + 15 and resist 0 + 15.
TEST_F(StatTest, LowHitPointTermsStartBelowThirtyPercent) {
    info->type = GT::GroupTypeAlone;
    abil->armor = 10;
    item->LowHPIncAMRG = 15;
    abil->InitHealth();
    abil->curHP = abil->maxHP * 0.3f;
    EXPECT_FLOAT_EQ(abil->GetArmor(), 10);
    abil->curHP = abil->maxHP * 0.3f - 1;
    EXPECT_FLOAT_EQ(abil->GetArmor(), 25);
    EXPECT_FLOAT_EQ(abil->GetResist(), 15);
    // Castle low-HP terms only with a castle effect.
    CastleObj* castle = AttachCastle();
    castle->lowHPAddDamage = 40;
    // The argument is the share of hit points left, from 0 to 1, and not an amount. The result is
    // a fraction, so the castle's 40 comes back as 0.4.
    EXPECT_FLOAT_EQ(abil->LowHPAddDamage(0.29f), 0.4f);
    EXPECT_FLOAT_EQ(abil->LowHPAddDamage(0.3f), 0);
}

// The buff's base damage is scaled like the unit's own before the percentages, and addDamage comes
// last, unscaled: (10 x 1.5 + 60) x 1.2 + 3 = 93. Human synergy adds its 10 % to both getters,
// next to mulDamage for damage and apMul for ability power, which gives 30 x 1.4 + 2 = 44. The
// three-hit bonus builds on both results, (93 + 44) x 0.5 = 68.5.
TEST_F(StatTest, DamageAndAbilityPowerGetters) {
    info->type = GT::GroupTypeAlone;
    abil->InitHealth();  // damage 60, aPower 30, gradeAttackFactor 1.5
    buff->baseDmg = 10;
    buff->mulDamage = 10;
    buff->addDamage = 3;
    HeroSynergy::synergyValueHuman = 10;
    EXPECT_FLOAT_EQ(abil->GetDamage(), (10 * 1.5f + 60) * 1.2f + 3);
    item->apMul = 30;
    buff->addAp = 2;
    EXPECT_FLOAT_EQ(abil->GetAbilPower(), 30 * 1.4f + 2);
    EXPECT_FLOAT_EQ(abil->GetOnThreeHitDamage(), 0);
    CastleObj* castle = AttachCastle();
    castle->threeHit = 50;
    EXPECT_FLOAT_EQ(abil->GetOnThreeHitDamage(), (abil->GetDamage() + abil->GetAbilPower()) * 0.5f);
}

TEST_F(StatTest, DamageReductionWithCastleImmunity) {
    item->dmgReduce = 10;
    SetSynergy(TRIBE::Golem, 5);
    EXPECT_FLOAT_EQ(abil->GetDamageReducePer(), 15);
    CastleObj* castle = AttachCastle();
    castle->reduceDmgAtShield = 20;
    castle->reduceDmg = 3;
    abil->curSH = 1;
    // With the shield at 1 all four sources add up: 10 + 5 + 20 + 3.
    EXPECT_FLOAT_EQ(abil->GetDamageReducePer(), 38);
    castle->reduceImmune = 70;
    // The immunity value is not one more term of the sum, which would give 108; the result is
    // exactly 70.
    EXPECT_FLOAT_EQ(abil->GetDamageReducePer(), 70);
}

// The getter returns seconds between attacks, so a smaller value is faster. The buff's bonus is a
// fraction and the item's a percentage; 0.5 and 50 % together double the rate, 2 / (1 + 0.5 + 0.5)
// = 1.
TEST_F(StatTest, AttackIntervalShrinksWithBonuses) {
    abil->attackSpeed = 2;
    EXPECT_FLOAT_EQ(abil->GetAttackSpeed(), 2);
    buff->attackSpeed = 0.5f;
    item->attackSpeed = 50;
    EXPECT_FLOAT_EQ(abil->GetAttackSpeed(), 1);
}

// ---- The critical roll --------------------------------------------------------------------------

TEST_F(StatTest, NoChanceMeansNoCriticalAndNoDraw) {
    abil->critical = 0;
    int draws = 0;
    // The source counts its calls, because the returned multiplier alone can't show whether a
    // random number was used up. An extra draw would shift each later roll of a seeded run.
    engine::Random::SetSource([&] {
        ++draws;
        return 0u;
    });
    EXPECT_FLOAT_EQ(abil->CriticalDamage(), 1);
    abil->critical = -5;
    EXPECT_FLOAT_EQ(abil->CriticalDamage(), 1);
    EXPECT_EQ(draws, 0);
    // Above 100 a critical without a draw.
    abil->critical = 101;
    EXPECT_FLOAT_EQ(abil->CriticalDamage(), 2);
    EXPECT_EQ(draws, 0);
    // The installed source refers to the local counter, so it has to be removed before this test
    // returns and the counter is gone.
    engine::Random::ResetSource();
}

// The unit kind, the Machine synergy value and whether a castle effect is attached, with the
// critical multiplier they must give.
struct CritCase {
    UNIYTYPE kind;
    float machine;
    bool castle;
    float expect;
};

// The multiplier starts at 2.5 for a DEALER and 2 for a TANK, and Machine synergy adds its value
// in percent: 2 + 0.2. A chance of 200 is above 100, so each case crits without a draw.
TEST_F(StatTest, CriticalMultiplierByKindMachineAndCastle) {
    const CritCase cases[] = {
        {UNIYTYPE::DEALER, 0, false, 2.5f},
        {UNIYTYPE::TANK, 0, false, 2.0f},
        {UNIYTYPE::TANK, 20, false, 2.2f},
        // Item critical damage counts only with a castle effect: 2 + (10 + 5 + 15) %.
        {UNIYTYPE::TANK, 0, true, 2.3f},
    };
    for (const auto& c : cases) {
        abil->unitType = c.kind;
        abil->critical = 200;
        SetSynergy(TRIBE::Machine, c.machine);
        item->criDamage = 5;
        abil->tempCriticalDamage = 15;
        // The castle stays on the unit for the rest of the loop, so the castle case has to be the
        // last row.
        if (c.castle && !abil->castleObj) AttachCastle()->startCriticalDmg = 10;
        EXPECT_NEAR(abil->CriticalDamage(), c.expect, 1e-5) << int(c.kind) << " " << c.machine;
    }
}

TEST_F(StatTest, CriticalChanceIsAUniformDrawBelowTheChance) {
    abil->critical = 25;
    abil->unitType = UNIYTYPE::KEEPER;
    // A raw 0 draws 0 (< 25: critical); the largest raw value draws 100 (not critical).
    engine::Random::SetSource([] { return 0u; });
    EXPECT_FLOAT_EQ(abil->CriticalDamage(), 2);
    engine::Random::SetSource([] { return 0xFFFFFFFFu; });
    EXPECT_FLOAT_EQ(abil->CriticalDamage(), 1);
    engine::Random::ResetSource();
    // A fixed seed keeps the count the same on each run. The spread of the share over 4000 rolls
    // is about 0.007, so the tolerance of 0.03 is more than four times that.
    engine::Random::InitState(99);
    int crits = 0;
    for (int i = 0; i < 4000; ++i) crits += abil->CriticalDamage() > 1 ? 1 : 0;
    EXPECT_NEAR(crits / 4000.0, 0.25, 0.03);
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// Each tribe field is paired with the synergy value of its position. Orc stands first with 5 and
// third with 30, and the later entry overwrites the earlier, so the result is 30 and not 35.
// Tribes the block does not name stay at 0.
TEST_F(StatTest, SynergyTableTakesTheStatBlockTribesLaterEqualTribeWins) {
    abil->trube = TRIBE::Orc;
    abil->trube1 = TRIBE::Machine;
    abil->trube2 = TRIBE::Orc;
    abil->synergyValue1 = 5;
    abil->synergyValue2 = 12;
    abil->synergyValue3 = 30;
    syn->ApplySynergy();
    EXPECT_FLOAT_EQ(syn->GetOrcSynergyValue(), 30);
    EXPECT_FLOAT_EQ(syn->GetMachineSynergyValue(), 12);
    EXPECT_FLOAT_EQ(syn->GetHumanSynergyValue(), 0);
    EXPECT_TRUE(syn->IsTribe(TRIBE::Machine));
    EXPECT_FALSE(syn->IsTribe(TRIBE::Fire));
    // The Machine value raises the critical chance and the multiplier.
    abil->critical = 90;
    // 90 + 12 from Machine is 102, above 100, so the critical is certain and needs no draw. The
    // same 12 raises the multiplier to 2 + 0.12.
    EXPECT_NEAR(abil->CriticalDamage(), 2.12f, 1e-5);
}

}  // namespace
}  // namespace battletest
