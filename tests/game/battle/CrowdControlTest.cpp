// Crowd control: stun and freeze ends and reductions, big units, knock-back, hold, slows and the slow fault.
#include <gtest/gtest.h>

#include "CombatFixture.h"

using namespace legion;

namespace battletest {
namespace {

// The unit sees no target within 0.5, so when it is free it walks at speed 1 toward the far end.
// The tests read a stop or a slow from that walk and from GetMoveSpeed.
class CrowdTest : public CombatTest {
  protected:
    void SetUp() override {
        CombatTest::SetUp();
        unit = Body(PlayerCell(3, 0), {.detect = 0.5f, .speed = 1});
        Body(EnemyCell(3, 6), {.isPlayer = false, .detect = 0.5f, .speed = 0});  // keeps the battle on
        StartBattle();
    }
    HeroStateControl* S() { return State(unit); }
    // Seconds until the step ends the stun (or freeze), measured by stepping.
    float TimeUntil(bool HeroStateControl::*flag) {
        // The flag is polled once a step, so the result can run over by about a step, which the
        // 0.05 tolerances allow for. The limit of 30 s makes a flag that never clears fail the
        // check instead of hanging the run. A flag that is already false gives 0.
        float start = engine::Time::time();
        while (S()->*flag && engine::Time::time() - start < 30) Step();
        return engine::Time::time() - start;
    }
    GameObject* unit = nullptr;
};

TEST_F(CrowdTest, StunIsShortenedByCrowdControlReduction) {
    Item(unit)->reduceCC = 50;
    // 2 s less 50 % leaves 1 s.
    S()->Stun(2);
    EXPECT_TRUE(S()->isStun);
    EXPECT_NEAR(TimeUntil(&HeroStateControl::isStun), 1, 0.05f);
}

TEST_F(CrowdTest, LaterStunReplacesTheEndEvenWhenEarlier) {
    Item(unit)->reduceCC = 50;
    S()->Stun(2);
    Run(0.5f);
    S()->Stun(0.5f);  // 0.25 s from now, not the 0.5 s left of the first
    EXPECT_NEAR(TimeUntil(&HeroStateControl::isStun), 0.25f, 0.05f);
}

TEST_F(CrowdTest, StunnedUnitNeitherMovesNorTurns) {
    GridSlot* home = CellOf(unit);
    engine::Quat facing = unit->transform()->rotation();
    S()->Stun(1);
    // Stops just short of the 1 s end; the next run goes to 1.2 s, which leaves time to choose a
    // new cell.
    Run(0.9f);
    EXPECT_EQ(CellOf(unit), home);
    EXPECT_EQ(unit->transform()->rotation(), facing);
    Run(0.3f);
    EXPECT_FALSE(S()->isStun);
    EXPECT_NE(CellOf(unit), home);  // walks on toward the far end
}

TEST_F(CrowdTest, FrostUnitStaysFrozenLonger) {
    // The final tribe value works as a percentage added to the freeze: 1.5 s x 1.2 = 1.8 s.
    unit->GetComponent<HeroSynergy>()->listTribeFinal[static_cast<size_t>(TRIBE::Frost)] = 20;
    S()->Frozen(1.5f);
    EXPECT_TRUE(S()->isFrozen);
    EXPECT_NEAR(TimeUntil(&HeroStateControl::isFrozen), 1.8f, 0.05f);
}

TEST_F(CrowdTest, StunAndFreezeAreIndependent) {
    S()->Stun(0.5f);
    S()->Frozen(1);
    // 0.6 s is past the stun's end but not the freeze's; 1.1 s is past both. One shared timer or
    // flag would fail one of the two checks.
    Run(0.6f);
    EXPECT_FALSE(S()->isStun);
    EXPECT_TRUE(S()->isFrozen);
    Run(0.5f);
    EXPECT_FALSE(S()->isFrozen);
}

TEST_F(CrowdTest, BigUnitIgnoresStunAndFreezeButNotKnockback) {
    S()->isBig = true;
    // With this reduction a knock-back of 1 s would last 0.5 s if it were applied; the full second
    // measured below shows that it is not.
    Item(unit)->reduceCC = 50;
    S()->Stun(2);
    S()->Frozen(2);
    EXPECT_FALSE(S()->isStun);
    EXPECT_FALSE(S()->isFrozen);
    // Knock-back sets the same isStun flag as a stun, so being big does not guarantee that the
    // flag stays false.
    S()->Knockback(1, nullptr);  // no reduction either
    EXPECT_TRUE(S()->isStun);
    EXPECT_NEAR(TimeUntil(&HeroStateControl::isStun), 1, 0.05f);
}

TEST_F(CrowdTest, StunEffectIsMadeEachTimeAndOnlyTheLastIsHidden) {
    engine::Prefabs::Register("TestStun", [](GameObject& root) { root.name = "StunFx"; });
    Buff(unit)->stunEffect = engine::Prefabs::Get("TestStun");
    S()->Stun(0.2f);
    // The buff keeps only the latest instance, so the first one has to be remembered here before
    // the second stun replaces it. It is read again after its stun ends, so it must be hidden by
    // then, not destroyed.
    GameObject* first = Buff(unit)->stunObjectInstance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->localPosition(), (Vec3{0, 2, 0}));
    Run(0.3f);
    EXPECT_FALSE(first->activeSelf());
    S()->Stun(0.2f);
    GameObject* second = Buff(unit)->stunObjectInstance.get();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->activeSelf());
}

TEST_F(CrowdTest, HoldStopsMovementAndAnEarlierEndReleases) {
    S()->Stay(3);
    EXPECT_FLOAT_EQ(Abil(unit)->GetMoveSpeed(), 0);
    // The second hold does not extend the first: the unit is free after about 1 s, although 3 s
    // were asked for before.
    S()->Stay(1);
    Run(1.1f);
    EXPECT_FALSE(Buff(unit)->debuff.isHold);
    EXPECT_FLOAT_EQ(Abil(unit)->GetMoveSpeed(), 1);
}

TEST_F(CrowdTest, SlowArrowLastsFromTheLatestHit) {
    S()->StartSlowArrow(-0.5f, 3);
    EXPECT_FLOAT_EQ(Abil(unit)->GetMoveSpeed(), 0.5f);
    Run(2);
    // A renewal takes the old slow off with the same amount before it starts the new one. The new
    // 3 s count from here, at 2 s, so the slow still holds at 4 s and is gone at 5.1 s.
    S()->StopSlowArrow(-0.5f);
    S()->StartSlowArrow(-0.5f, 3);
    Run(2);  // the first timer would have ended by now
    EXPECT_TRUE(Buff(unit)->debuff.isSlowArrow);
    Run(1.1f);
    EXPECT_FALSE(Buff(unit)->debuff.isSlowArrow);
}

TEST_F(CrowdTest, TimedSlowsAddUp) {
    Abil(unit)->moveSpeed = 3;
    // Each slow takes its own amount off and gives it back at its own end: 3 - 1 - 1 = 1, then 2
    // once the first is over, then 3 again.
    S()->ActiveSlow(1, 1);
    S()->ActiveSlow(1, 2);
    EXPECT_FLOAT_EQ(Abil(unit)->GetMoveSpeed(), 1);
    Run(1.1f);
    EXPECT_FLOAT_EQ(Abil(unit)->GetMoveSpeed(), 2);
    Run(1);
    EXPECT_FLOAT_EQ(Abil(unit)->GetMoveSpeed(), 3);
}

// The castle effect that asks for a timed slow may be gone before the slow ends.
class SlowCaster : public engine::Behaviour {
  public:
    // The slow is started on the victim, and its end must not depend on this object still being
    // alive.
    void Cast(HeroStateControl* victim) { victim->ActiveSlow(1, 2); }
};

TEST_F(CrowdTest, TimedSlowEndsWhenItsCallerIsDestroyedFirst) {
    Abil(unit)->moveSpeed = 3;
    GameObject* casterObj = GameObject::Create("Moon");
    casterObj->AddComponent<SlowCaster>()->Cast(S());
    // Slows are stored as a negative sum, so a slow of 1 reads -1 and must return to exactly 0.
    EXPECT_FLOAT_EQ(Buff(unit)->debuff.slowMove, -1);
    engine::Destroy(casterObj);
    Run(2.1f);
    EXPECT_FLOAT_EQ(Buff(unit)->debuff.slowMove, 0);
    EXPECT_FLOAT_EQ(Abil(unit)->GetMoveSpeed(), 3);
}

TEST_F(CrowdTest, BuffInitClearsAllButTheKeptValues) {
    HeroBuffAbillity& b = *Buff(unit);
    b.buff.isRevive = true;
    b.buff.isShamanBuff = 5;
    b.buff.isReviveBuffdmg = 7;
    b.debuff.isHealBan1 = true;
    b.debuff.slowMove = -2;
    b.mulDamage = 10;
    b.attackSpeed = 0.5f;
    b.addDamage = 3;
    b.addAp = 4;
    // slowMove has to survive because running timed slows still give their amounts back later. If
    // -2 were cleared to 0, two slows of 1 ending afterwards would leave the unit 2 too fast.
    b.Init();
    EXPECT_FALSE(b.buff.isRevive);
    EXPECT_FLOAT_EQ(b.buff.isShamanBuff, 0);
    EXPECT_FALSE(b.debuff.isHealBan1);
    EXPECT_FLOAT_EQ(b.mulDamage, 0);
    EXPECT_FLOAT_EQ(b.attackSpeed, 0);
    // Kept: the revive bonus, the timed slows' sum, the flat bonuses.
    EXPECT_FLOAT_EQ(b.buff.isReviveBuffdmg, 7);
    EXPECT_FLOAT_EQ(b.debuff.slowMove, -2);
    EXPECT_FLOAT_EQ(b.addDamage, 3);
    EXPECT_FLOAT_EQ(b.addAp, 4);
}

TEST_F(CrowdTest, ReviveEffectAddsTheBonusOnlyWithAnEffect) {
    Buff(unit)->buff.isReviveBuffdmg = 5;
    Buff(unit)->ActiveReviveEffect();
    // Without an effect prefab the call adds nothing. Had it added the bonus, the second call
    // would bring the sum to 10 instead of 5.
    EXPECT_FLOAT_EQ(Buff(unit)->addDamage, 0);
    engine::Prefabs::Register("TestRevive", [](GameObject& root) { root.name = "ReviveFx"; });
    Buff(unit)->reviveEffect = engine::Prefabs::Get("TestRevive");
    Buff(unit)->ActiveReviveEffect();
    EXPECT_FLOAT_EQ(Buff(unit)->addDamage, 5);
    EXPECT_FLOAT_EQ(Buff(unit)->addAp, 5);
}

}  // namespace
}  // namespace battletest
