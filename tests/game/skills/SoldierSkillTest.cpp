// Enemy soldier skills: the axe splash, the frenzy and its own share of the multiplier, the stunning
// blows' odds, the shield's block, and nothing outside play.
#include <gtest/gtest.h>

#include "SkillFixture.h"
#include "game/skills/HeroSkillAxeEnemy.h"
#include "game/skills/HeroSkillMeleeEnemy.h"
#include "game/skills/HeroSkillShieldEnemy.h"
#include "game/skills/HeroSkillStunEnemy.h"

using namespace legion;

namespace skilltest {
namespace {

class SoldierSkillTest : public SkillBoardTest {
  protected:
    // A basic hit record as the hit unit's intake left it.
    static AttackInfo Hit(GameObject* target, float physical) {
        AttackInfo info(physical, 0, 0, 0, 1);
        info.tgtUnit = target;
        return info;
    }
};

TEST_F(SoldierSkillTest, AxeSplashesATenthOfThePhysicalPartOverTheOuterRingTargetIncluded) {
    auto* axe = Caster<HeroSkillAxeEnemy>(EnemyCell(3, 3), {.isPlayer = false, .detect = 0.5f, .speed = 0});
    GameObject* target = Dummy(PlayerCell(1, 3), true);
    GameObject* ring = Dummy(PlayerCell(3, 4), true);     // two lines behind the target, one over
    GameObject* outside = Dummy(PlayerCell(1, 0), true);  // three columns away
    GameObject* friendly = Dummy(PlayerCell(1, 2), false);
    StartBattle();
    AttackInfo hit = Hit(target, 200);
    hit.magicDamage = 50;  // magic does not splash
    axe->GenHitEffect(hit);
    EXPECT_FLOAT_EQ(Lost(target), 20);
    EXPECT_FLOAT_EQ(Lost(ring), 20);
    EXPECT_FLOAT_EQ(Lost(outside), 0);
    EXPECT_FLOAT_EQ(Lost(friendly), 0);
    // Each splash goes through its victim's armour again.
    Abil(ring)->armor = 100;
    axe->GenHitEffect(hit);
    EXPECT_FLOAT_EQ(Lost(ring), 30);
    // Outside play nothing splashes.
    HoldCombat();
    axe->GenHitEffect(hit);
    EXPECT_FLOAT_EQ(Lost(target), 40);
}

TEST_F(SoldierSkillTest, FrenzyStacksToFiveAndFallsAwayThreeSecondsAfterTheLastSwing) {
    auto* s = Caster<HeroSkillMeleeEnemy>(EnemyCell(0, 3), {.isPlayer = false});
    StartBattle();
    HoldCombat();
    HeroBuffAbillity* buff = Buff(s->gameObject());
    for (int swing = 0; swing < 7; ++swing) {
        s->AfterAttack();
        Run(1);
    }
    EXPECT_EQ(buff->buff.incDamageStack, 5);
    EXPECT_NEAR(buff->mulDamage, 0.5f, 1e-5f);
    Run(2.1f);
    EXPECT_EQ(buff->buff.incDamageStack, 0);
    EXPECT_NEAR(buff->mulDamage, 0, 1e-5f);
}

TEST_F(SoldierSkillTest, FrenzyResetTakesOnlyItsOwnShareOfTheMultiplier) {
    auto* s = Caster<HeroSkillMeleeEnemy>(EnemyCell(0, 3), {.isPlayer = false});
    StartBattle();
    HoldCombat();
    HeroBuffAbillity* buff = Buff(s->gameObject());
    buff->mulDamage += 20;  // another effect's share
    for (int swing = 0; swing < 3; ++swing) s->AfterAttack();
    EXPECT_NEAR(buff->mulDamage, 20.3f, 1e-4f);
    Run(3.1f);
    EXPECT_NEAR(buff->mulDamage, 20, 1e-4f);
    EXPECT_EQ(buff->buff.incDamageStack, 0);
    // The other effect's own removal later leaves the multiplier at 0, not below.
    buff->mulDamage -= 20;
    EXPECT_NEAR(buff->mulDamage, 0, 1e-4f);
}

TEST_F(SoldierSkillTest, StunningBlowsOddsForTheTargetAndItsNeighbours) {
    auto* s = Caster<HeroSkillStunEnemy>(EnemyCell(3, 3), {.isPlayer = false, .detect = 0.5f, .speed = 0});
    GameObject* target = Dummy(PlayerCell(1, 3), true);
    GameObject* beside = Dummy(PlayerCell(1, 4), true);
    StartBattle();
    s->stunPer = 0.3f;
    const int trials = 4000;
    int targetStunned = 0, besideStunned = 0;
    for (int i = 0; i < trials; ++i) {
        State(target)->isStun = false;
        State(beside)->isStun = false;
        AttackInfo hit = Hit(target, 1);
        s->GenHitEffect(hit);
        targetStunned += State(target)->isStun ? 1 : 0;
        besideStunned += State(beside)->isStun ? 1 : 0;
    }
    // Two chances for the target (1 - 0.7 x 0.7), one for its neighbour.
    EXPECT_NEAR(float(targetStunned) / trials, 0.51f, 0.03f);
    EXPECT_NEAR(float(besideStunned) / trials, 0.3f, 0.03f);
    EXPECT_NEAR(State(target)->stunLastTime - engine::Time::time(), 1, 1e-4f);
    // Outside play no roll happens.
    HoldCombat();
    State(target)->isStun = false;
    s->stunPer = 1;
    AttackInfo hit = Hit(target, 1);
    s->GenHitEffect(hit);
    EXPECT_FALSE(State(target)->isStun);
}

TEST_F(SoldierSkillTest, ShieldBlocksOnlyThePhysicalPartOneTimeInFive) {
    auto* s = Caster<HeroSkillShieldEnemy>(EnemyCell(0, 3), {.isPlayer = false});
    StartBattle();
    const int trials = 4000;
    int blocked = 0;
    for (int i = 0; i < trials; ++i) {
        AttackInfo hit(100, 0, 0, 0, 1);
        hit.magicDamage = 40;
        hit.fixMagicDamage = 5;
        s->ReduceDamage(hit);
        EXPECT_FLOAT_EQ(hit.magicDamage, 40);
        EXPECT_FLOAT_EQ(hit.fixMagicDamage, 5);
        ASSERT_TRUE(hit.damage == 0 || hit.damage == 100);
        blocked += hit.damage == 0 ? 1 : 0;
    }
    EXPECT_NEAR(float(blocked) / trials, 0.2f, 0.03f);
}

}  // namespace
}  // namespace skilltest
