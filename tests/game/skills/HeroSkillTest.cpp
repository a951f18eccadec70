// Skill base: cooldown table, skill damage, the skill-shot due check, casts and their lock, descriptions.
#include <gtest/gtest.h>

#include "../battle/CombatFixture.h"
#include "engine/text/Localization.h"

using namespace legion;

namespace battletest {
namespace {

// Puts one motionless player unit and one enemy on the combat board and starts the battle, so each
// test can change the unit's stats, call its skill directly and step the clock with Run. The tests
// read stats through Abil and state through State, both on the same unit the skill belongs to.
class SkillTest : public CombatTest {
  protected:
    void SetUp() override {
        CombatTest::SetUp();
        unit = Body(PlayerCell(3, 0), {.detect = 0.5f, .speed = 0});
        Body(EnemyCell(3, 6), {.isPlayer = false, .detect = 0.5f, .speed = 0});
        // Set before StartBattle so the first wait is scaled from 10, which gives the 8 to 12
        // range checked below.
        Abil(unit)->skillCooldown = 10;
        Abil(unit)->unitKeyString = "UnitTest";
        StartBattle();
        skill = Skill(unit);
    }
    void TearDown() override {
        // The term table outlives a test; left loaded, it would give the test that expects no term
        // a description.
        engine::Localization::Clear();
        CombatTest::TearDown();
    }
    GameObject* unit = nullptr;
    LogSkill* skill = nullptr;
};

TEST_F(SkillTest, CooldownTable) {
    struct Case {
        // Time is cooldown / (1 + reduction / 100): 25 gives 10 / 1.25 = 8. Uncapped, 150 would
        // give 4 rather than 5.
        float reduction, time;
    } cases[] = {{0, 10}, {100, 5}, {25, 8}, {150, 5}};  // the reduction is capped at 100
    for (auto c : cases) {
        Abil(unit)->cool = c.reduction;
        EXPECT_FLOAT_EQ(skill->GetSkillTime(), c.time) << c.reduction;
    }
    Abil(unit)->cool = 100;
    EXPECT_FLOAT_EQ(skill->GetSkillTimeAdd(), 20);
}

TEST_F(SkillTest, SkillDamageCountsPositiveFactorsAndTheValueOnce) {
    HeroAbillity* a = Abil(unit);
    a->damage = 40;
    a->aPower = 20;
    a->skillValue = 5;
    struct Case {
        // A positive factor adds factor times its stat, and skillValue is added once: 1.5 * 40 + 5
        // = 65, and with both factors 40 + 20 + 5 = 65, not 70. The -1 row adds no negative
        // damage, leaving 5.
        float ad, ap, want;
    } cases[] = {{1.5f, 0, 65}, {0, 2, 45}, {1, 1, 65}, {-1, 0, 5}};
    for (auto c : cases) {
        a->ADFactor = c.ad;
        a->APFactor = c.ap;
        EXPECT_FLOAT_EQ(skill->GetSkillDamage(), c.want) << c.ad << "/" << c.ap;
    }
}

TEST_F(SkillTest, FirstWaitIsDrawnBetweenPointEightAndOnePointTwoOfTheCooldown) {
    EXPECT_GE(skill->randomDelayedTime, 8);
    EXPECT_LE(skill->randomDelayedTime, 12);
    EXPECT_FLOAT_EQ(skill->prevTime, State(unit)->startGameTime);
}

TEST_F(SkillTest, NoSkillShotWithoutAProjectile) {
    // 13 is past the longest possible wait of 12, so only the absent projectile can hold the shot
    // back.
    Run(13);
    EXPECT_FALSE(skill->CheckSkillUseTime());
}

TEST_F(SkillTest, SkillShotIsDueOnceAfterTheWait) {
    engine::Prefabs::Register("TestSkillShot", [](GameObject& root) { root.name = "Shot"; });
    skill->skillShootObject = engine::Prefabs::Get("TestSkillShot");
    // Replaces the random wait with a fixed 8, so the checks at 7.9 and 8.1 fall on either side of
    // it.
    skill->randomDelayedTime = 8;
    Run(7.9f);
    EXPECT_FALSE(skill->CheckSkillUseTime());
    Run(0.2f);
    // The check that returns true also restarts prevTime and redraws the wait, so asking twice in
    // one frame yields one shot.
    EXPECT_TRUE(skill->CheckSkillUseTime());
    // A fresh wait from now.
    EXPECT_FALSE(skill->CheckSkillUseTime());
    EXPECT_GE(skill->randomDelayedTime, 8);
    EXPECT_LE(skill->randomDelayedTime, 12);
    EXPECT_FLOAT_EQ(skill->prevTime, engine::Time::time());
}

TEST_F(SkillTest, OverlappingCastsEndWithTheFirstTimer) {
    skill->UseSkill("Skill", 3);
    EXPECT_TRUE(skill->isSkilling);
    Run(1);
    skill->UseSkill("Skill", 3);
    // Now 3.1 s after the first cast; a lock renewed by the second would last until 4.
    Run(2.1f);
    EXPECT_FALSE(skill->isSkilling);  // 3 s after the first call
}

TEST_F(SkillTest, CastingUnitStaysPut) {
    GridSlot* home = CellOf(unit);
    Abil(unit)->moveSpeed = 2;
    skill->UseSkill("Skill", 1);
    Run(0.9f);
    EXPECT_EQ(CellOf(unit), home);
    Run(0.3f);
    EXPECT_NE(CellOf(unit), home);
}

TEST_F(SkillTest, DyingUnitDoesNotCast) {
    State(unit)->isDying = true;
    skill->UseSkill("Skill", 3);
    EXPECT_FALSE(skill->isSkilling);
}

TEST_F(SkillTest, BaseHooksDoNothingAndDiedIsTrue) {
    // A plain HeroSkill is added because the unit's own skill is a LogSkill.
    HeroSkill& base = *unit->AddComponent<HeroSkill>();
    AttackInfo info(10, 1, 2, 3, 1);
    base.AddtionalAttackInfo(info);
    base.AddtionalAttackInfoSkilled(info);
    base.ReduceDamage(info);
    base.GenHitEffect(info);
    EXPECT_FLOAT_EQ(info.damage, 10);
    EXPECT_FLOAT_EQ(info.fixMagicDamage, 1);
    EXPECT_TRUE(base.Died());
}

TEST_F(SkillTest, DescriptionFillTable) {
    // The key is SkillDesc followed by the unitKeyString given in SetUp.
    engine::Localization::LoadCsvText("Key,English\nSkillDescUnitTest,\"A{0}|B{1}|C{2}\"\n", "test");
    HeroAbillity* a = Abil(unit);
    a->originDmg = 0;
    a->skillValue = 5;
    struct Case {
        // A positive ad fills both {0} and {1}, a positive ap only {0}, two zero factors put the
        // bare value in {0}, and a negative factor fills nothing.
        float cd, ad, ap;
        std::string want;
    } cases[] = {
        {10, 1.5f, 0, "A<color=#668DFD>10.0</color>|B<color=#FF2700>5.0</color>|C{2}"},
        {0, 0, 2, "A<color=#F6CF55>5.0</color>|B{1}|C{2}"},
        {10, 0, 0, "A5|B{1}|C{2}"},
        {10, -1, 0, "A{0}|B{1}|C{2}"},
    };
    for (const auto& c : cases) {
        a->skillCooldown = c.cd;
        a->ADFactor = c.ad;
        a->APFactor = c.ap;
        EXPECT_EQ(skill->GetDesc(), c.want) << c.cd << "/" << c.ad << "/" << c.ap;
    }
    EXPECT_EQ(skill->GetBossDesc(), "A{0}|B{1}|C{2}");
}

TEST_F(SkillTest, SkillWithoutAStatBlockHasNoCooldown) {
    GameObject* bare = GameObject::Create("Bare");
    HeroSkill* s = bare->AddComponent<HeroSkill>();
    EXPECT_FLOAT_EQ(s->GetSkillTime(), 0);
    s->InitSkill();
    EXPECT_FLOAT_EQ(s->randomDelayedTime, 0);
}

TEST_F(SkillTest, DescriptionWithoutATermIsEmpty) {
    EXPECT_EQ(skill->GetDesc(), "");
    EXPECT_EQ(skill->skillDesc, "");
}

}  // namespace
}  // namespace battletest
