// Stance skills: the stance's timing and renewal, hits turned into magic damage, the aura, the board-wide
// freeze and the freezing blow.
#include <gtest/gtest.h>

#include "SkillFixture.h"
#include "game/skills/HeroSkillDevil.h"
#include "game/skills/HeroSkillFrostDK.h"

using namespace legion;

namespace skilltest {
namespace {

using MoveType = HeroMoveControl::HeroMoveType;

// The tests drive a stance in two ways: through the cast loop, stepping time with RunUntil until
// isMagic turns true, or directly, by starting MagicBuff or calling SkillHit when just the effect
// matters. RunUntil gives the engine time at which its condition held, or a negative number when
// the limit passed first, so its result serves both as a time stamp and as proof that nothing
// happened.
class StanceSkillTest : public SkillBoardTest {
  protected:
    // An aura object under the body, inactive at scale 0, as the templates make it.
    static GameObject* Aura(HeroSkill* s) {
        GameObject* aura = GameObject::Create("Aura", s->transform());
        aura->transform()->SetLocalScale(Vec3{0, 0, 0});
        aura->SetActive(false);
        // The skill reaches its aura through remainEffect, so the object has to be added there
        // before the stance starts.
        s->remainEffect.emplace_back(aura);
        return aura;
    }
};

TEST_F(StanceSkillTest, WithTFiveAStanceRenewedAtTheSecondCastLastsSevenSecondsFromIt) {
    auto* s = Caster<HeroSkillDevil>(PlayerCell(1, 3), {.range = 1});
    Dummy(PlayerCell(0, 3), false);
    GameObject* aura = Aura(s);
    SetSkill(s->gameObject(), 40, 5);
    StartBattle();
    float first = RunUntil([&] { return s->isMagic; }, 4);
    ASSERT_GT(first, 0);
    EXPECT_TRUE(aura->activeSelf());
    // The loop casts again T later, still in melee; then the fight ends for it.
    RunUntil([&] { return s->isSkilling; }, 0.5f);
    // The bound on the time keeps the first cast, whose isSkilling may still be set, from being
    // taken for the second one.
    float second = RunUntil([&] { return engine::Time::time() >= first + 5 && s->isSkilling; }, 6);
    ASSERT_NEAR(second - first, 5, 0.02f);
    // Without this the loop could cast a third time at first + 10 and renew the stance before the
    // check at second + 6.9, which is about first + 11.9.
    HoldCombat();
    State(s->gameObject())->target = nullptr;
    Run(first + 7.5f - engine::Time::time());
    EXPECT_TRUE(s->isMagic);  // the first stance would have ended at +7
    Run(second + 6.9f - engine::Time::time());
    EXPECT_TRUE(s->isMagic);
    Run(0.2f);
    EXPECT_FALSE(s->isMagic);
    EXPECT_TRUE(aura->activeSelf());  // shrinking for 1 s
    Run(0.9f);
    EXPECT_FALSE(aura->activeSelf());
}

TEST_F(StanceSkillTest, StanceTurnsBasicHitsIntoMagicWithSdAdded) {
    auto* s = Caster<HeroSkillDevil>(PlayerCell(1, 3));
    SetSkill(s->gameObject(), 40, 5);
    StartBattle();
    HoldCombat();
    AttackInfo outside(100, 0, 0, 0, 1);
    s->AddtionalAttackInfo(outside);
    EXPECT_FLOAT_EQ(outside.damage, 100);
    EXPECT_FLOAT_EQ(outside.magicDamage, 0);
    // The coroutine runs up to its first wait inside this call, so the stance already holds for
    // the hit on the next lines.
    s->StartCoroutine(s->MagicBuff(7));
    AttackInfo during(100, 0, 0, 0, 1);
    during.magicDamage = 15;  // replaced, not added to
    s->AddtionalAttackInfo(during);
    EXPECT_FLOAT_EQ(during.damage, 0);
    // 100 physical damage plus the skill value 40; the 15 that stood there before is dropped.
    EXPECT_FLOAT_EQ(during.magicDamage, 140);
    EXPECT_TRUE(s->GetComponent<HeroSynergy>()->isKnightBuff);
}

TEST_F(StanceSkillTest, NoStanceWithoutTheAttackLoopOrOutOfReach) {
    auto* s = Caster<HeroSkillDevil>(PlayerCell(1, 3), {.range = 1.5f, .speed = 0});
    GameObject* foe = Dummy(PlayerCell(0, 3), false);
    SetSkill(s->gameObject(), 40, 5);
    StartBattle();
    HoldCombat();
    State(s->gameObject())->target = foe;
    s->animationContol->isAttacking = false;
    // The foe is in reach for the whole 5 s, so the missing attack loop alone holds the stance
    // back.
    EXPECT_LT(RunUntil([&] { return s->isMagic; }, 5), 0);
    // In the attack loop but a hair beyond range + 1.
    s->animationContol->isAttacking = true;
    foe->transform()->SetPosition(s->transform()->position() - Vec3{0, 0, 2.51f});
    EXPECT_LT(RunUntil([&] { return s->isMagic; }, 3), 0);
    foe->transform()->SetPosition(s->transform()->position() - Vec3{0, 0, 2.5f});
    // A failed check is repeated one second later, so 1.1 s is enough for the next try.
    EXPECT_GT(RunUntil([&] { return s->isMagic; }, 1.1f), 0);
}

TEST_F(StanceSkillTest, FrostStanceFreezesEveryLivingOpposingBodyOnTheBoard) {
    auto* s = Caster<HeroSkillFrostDK>(PlayerCell(1, 3));
    GameObject* near = Dummy(PlayerCell(0, 3), false);
    GameObject* far = Dummy(EnemyCell(3, 0), false);
    GameObject* flyer =
        Body(EnemyCell(3, 6), {.isPlayer = false, .hp = 1000, .move = MoveType::HERO_MOVE_TYPE_FLY});
    GameObject* dying = Dummy(EnemyCell(2, 2), false);
    GameObject* friendly = Dummy(PlayerCell(2, 3), true);
    for (GameObject* g : {near, far, flyer, dying}) Squad(g, false);
    Squad(friendly, true);
    StartBattle();
    HoldCombat();
    State(dying)->isDying = true;
    // The 7 is the length of the stance; the freeze on the bodies has its own length of 2 s.
    s->StartCoroutine(s->MagicBuff(7));
    for (GameObject* g : {near, far, flyer}) {
        EXPECT_TRUE(State(g)->isFrozen);
        EXPECT_NEAR(State(g)->frozenLastTime - engine::Time::time(), 2, 1e-4f);
    }
    EXPECT_FALSE(State(dying)->isFrozen);
    EXPECT_FALSE(State(friendly)->isFrozen);
}

TEST_F(StanceSkillTest, FrostBlowHitsTheOccupantsAroundTheCasterByTheTargetsMovement) {
    auto* s = Caster<HeroSkillFrostDK>(PlayerCell(1, 3), {.detect = 0.5f, .speed = 0});
    GameObject* ground = Dummy(PlayerCell(0, 3), false);
    GameObject* air = Body(
        PlayerCell(0, 4),
        {.isPlayer = false, .hp = 1000, .detect = 0.5f, .speed = 0, .move = MoveType::HERO_MOVE_TYPE_FLY});
    GameObject* outside = Dummy(PlayerCell(0, 0), false);
    SetSkill(s->gameObject(), 40);
    StartBattle();
    HoldCombat();
    // The blow is the caster's basic damage plus the skill value of 40.
    float blow = Abil(s->gameObject())->GetDamage() + 40;
    State(s->gameObject())->target = ground;
    s->SkillHit();
    EXPECT_FLOAT_EQ(Lost(ground), blow);
    EXPECT_FLOAT_EQ(Lost(air), 0);
    EXPECT_TRUE(State(ground)->isFrozen);
    EXPECT_NEAR(State(ground)->frozenLastTime - engine::Time::time(), 1.5f, 1e-4f);
    // The occupants struck follow the target's kind of movement: with a flying target the second
    // blow hits the flyer, and the ground body's total stays at one blow.
    State(s->gameObject())->target = air;
    s->SkillHit();
    EXPECT_FLOAT_EQ(Lost(air), blow);
    EXPECT_FLOAT_EQ(Lost(ground), blow);
    EXPECT_FLOAT_EQ(Lost(outside), 0);
}

}  // namespace
}  // namespace skilltest
