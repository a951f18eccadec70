// Leaping assassins and melee heroes: the counted shield and its timers, the blink strike's cast end,
// the drain, the sure-critical cleave, the charge, the dragon stance and combo, the slam, the streaks
// and the distance throw.
#include <gtest/gtest.h>

#include "SkillFixture.h"
#include "game/battle/CastleObj.h"
#include "game/skills/HeroSkillBladeMaster.h"
#include "game/skills/HeroSkillDarkElfAssasin.h"
#include "game/skills/HeroSkillDarkElfAssasin2.h"
#include "game/skills/HeroSkillDragonKnight.h"
#include "game/skills/HeroSkillGolem.h"
#include "game/skills/HeroSkillKnight.h"
#include "game/skills/HeroSkillOrcThrow.h"
#include "game/skills/HeroSkillSpearEnemy.h"
#include "game/skills/HeroSkillUndeadSlayer.h"
#include "game/skills/HumanSpear.h"

using namespace legion;

namespace skilltest {
namespace {

class MeleeSkillTest : public SkillBoardTest {};

// ---- Counted shield --------------------------------------------------------------------------

TEST_F(MeleeSkillTest, SixthHitRaisesTheShieldAndItsExplosionHitsTheInnerRing) {
    auto* s = Caster<HeroSkillDarkElfAssasin>(PlayerCell(1, 3), {.hp = 1000, .detect = 0.5f, .speed = 0});
    GameObject* near = Dummy(PlayerCell(0, 3), false);
    GameObject* far = Dummy(PlayerCell(0, 0), false);
    StartBattle();
    HoldCombat();
    auto& counter = Buff(s->gameObject())->buff.incDamageStack;
    for (int hit = 1; hit <= 5; ++hit) s->AfterHit(near, false);
    EXPECT_EQ(counter, 5);
    EXPECT_FALSE(Buff(s->gameObject())->buff.isDarkElfShield);
    s->AfterHit(near, false);
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(Buff(s->gameObject())->buff.isDarkElfShield);
    EXPECT_FLOAT_EQ(Abil(s->gameObject())->curSH, 50);
    // A non-lethal hit of 50 or more explodes it at once: 15 before armour to each enemy next to it.
    s->Attaked(55);
    EXPECT_FALSE(Buff(s->gameObject())->buff.isDarkElfShield);
    EXPECT_FLOAT_EQ(Lost(near), 15);
    EXPECT_FLOAT_EQ(Lost(far), 0);
    EXPECT_FLOAT_EQ(Abil(s->gameObject())->curSH, 0);
}

TEST_F(MeleeSkillTest, AShieldsTimerEndsOnlyTheShieldItRaised) {
    auto* s = Caster<HeroSkillDarkElfAssasin>(PlayerCell(1, 3), {.hp = 1000, .detect = 0.5f, .speed = 0});
    GameObject* near = Dummy(PlayerCell(0, 3), false);
    StartBattle();
    HoldCombat();
    auto sixHits = [&] {
        for (int hit = 0; hit < 6; ++hit) s->AfterHit(near, false);
    };
    sixHits();  // first shield at t
    Run(1);
    s->Attaked(60);  // it breaks early and explodes
    Run(1);
    sixHits();  // second shield at t + 2
    ASSERT_TRUE(Buff(s->gameObject())->buff.isDarkElfShield);
    float lostBefore = Lost(near);
    Run(3.5f);  // past the first shield's 5 s
    EXPECT_TRUE(Buff(s->gameObject())->buff.isDarkElfShield);
    EXPECT_FLOAT_EQ(Lost(near), lostBefore);
    Run(2);  // past the second shield's own 5 s: it ends with one explosion
    EXPECT_FALSE(Buff(s->gameObject())->buff.isDarkElfShield);
    EXPECT_FLOAT_EQ(Lost(near), lostBefore + 15);
}

// ---- Blink strike --------------------------------------------------------------------------

TEST_F(MeleeSkillTest, BlinkStrikeCastEndsWithItsLockWhenTheStrikeNeverComes) {
    auto* s = Caster<HeroSkillDarkElfAssasin2>(PlayerCell(1, 3), {.range = 1.5f, .speed = 0});
    GameObject* foe = Dummy(PlayerCell(0, 3), false, 30);
    Dummy(EnemyCell(3, 0) + Vec3{0, 0, -30}, false);  // the battle goes on after the kill
    SetSkill(s->gameObject(), 100, 10);
    StartBattle();
    // No animator: the cast's hit events never come, as when the unit is stunned or its clip replaced.
    float cast = RunUntil([&] { return s->isSkill; }, 9);
    ASSERT_GT(cast, 0);
    float ended = RunUntil([&] { return !s->isSkill; }, 5);
    EXPECT_NEAR(ended - cast, 3, 0.05f);
    // A strike that kills chains a cast 1 s later; the cast stays on until that chained cast's lock.
    s->isSkill = true;
    s->SkillHit();  // blink to the current target
    s->SkillHit();  // the strike kills it
    ASSERT_TRUE(State(foe)->isDying);
    EXPECT_TRUE(s->isSkill);
    Run(3.5f);
    EXPECT_TRUE(s->isNextSkill);
    EXPECT_TRUE(s->isSkill);
    Run(0.6f);
    EXPECT_FALSE(s->isSkill);
}

// ---- Drain ---------------------------------------------------------------------------------

TEST_F(MeleeSkillTest, DrainHealsSdOverTicksAndKeepsHealingWhenTheVictimIsGone) {
    auto* s = Caster<HeroSkillUndeadSlayer>(PlayerCell(1, 3), {.hp = 1000, .detect = 0.5f, .speed = 0});
    GameObject* foe = Dummy(PlayerCell(0, 3), false);
    SetSkill(s->gameObject(), 100);
    StartBattle();
    Abil(s->gameObject())->curHP = 500;
    State(s->gameObject())->target = foe;
    s->SkillHit();
    EXPECT_TRUE(State(foe)->isStun);
    EXPECT_EQ(State(s->gameObject())->target.get(), nullptr);
    Run(0.5f);  // three ticks
    EXPECT_NEAR(Lost(foe), 30, 0.01f);
    engine::Destroy(foe);
    Run(2);
    EXPECT_NEAR(Abil(s->gameObject())->curHP, 600, 0.01f);
}

// ---- Sure-critical cleave -------------------------------------------------------------------

TEST_F(MeleeSkillTest, BladeMasterAlwaysCritsHarderAndRestoresItsValues) {
    auto* s = Caster<HeroSkillBladeMaster>(PlayerCell(1, 3), {.detect = 0.5f, .speed = 0});
    s->gameObject()->AddComponent<CastleObj>();  // the extra critical damage counts with a castle effect
    GameObject* target = Dummy(PlayerCell(0, 3), false);
    GameObject* beside = Dummy(PlayerCell(0, 2), false);
    GameObject* flyer = Body(PlayerCell(0, 4), {.isPlayer = false,
                                                .hp = 1000,
                                                .detect = 0.5f,
                                                .speed = 0,
                                                .move = HeroMoveControl::HeroMoveType::HERO_MOVE_TYPE_FLY});
    SetSkill(s->gameObject(), 10);
    StartBattle();
    HoldCombat();
    HeroAbillity* a = Abil(s->gameObject());
    a->critical = 30;
    State(s->gameObject())->target = target;
    for (int i = 0; i < 5; ++i) s->SkillHit();
    // Critical multiplier 2 (a keeper) + 0.3: 2 SD x 2.3 on the target and SD x 2.3 around.
    EXPECT_NEAR(Lost(target), 5 * 46, 0.01f);
    EXPECT_NEAR(Lost(beside), 5 * 23, 0.01f);
    EXPECT_FLOAT_EQ(Lost(flyer), 0);  // not of the blade master's movement type
    EXPECT_FLOAT_EQ(a->critical, 30);
    EXPECT_FLOAT_EQ(a->tempCriticalDamage, 0);
}

// ---- Charge --------------------------------------------------------------------------------

class ChargeTest : public SkillBoardTest {
  protected:
    // A knight 10 from its landing cell: the enemy's near cells but one are taken.
    void Charge(float moveSpeed) {
        knight = Caster<HeroSkillKnight>(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0});
        victim = Dummy(EnemyCell(0, 3), false);
        SetSkill(knight->gameObject(), 100);
        Step();
        for (const auto& c : CellOf(victim)->nearGridArray) {
            if (!c->curUnit && c->pos != Vec3(0, 0, -4)) Occupy(c.get());
        }
        StartBattle();
        Abil(knight->gameObject())->moveSpeed = moveSpeed;
        knight->StartSkill();
    }
    HeroSkillKnight* knight = nullptr;
    GameObject* victim = nullptr;
};

TEST_F(ChargeTest, TenUnitsTakeSixTenthsOfASecondAndSpeedTwoDealsHalfSd) {
    Charge(2);
    EXPECT_EQ(CellOf(knight->gameObject())->pos, Vec3(0, 0, -4));
    EXPECT_TRUE(knight->isUsed);
    EXPECT_TRUE(knight->GetComponent<HeroSynergy>()->isKnightBuff);
    Run(0.58f);
    EXPECT_FALSE(State(victim)->isStun);
    EXPECT_FLOAT_EQ(Lost(victim), 0);
    Run(0.04f);
    EXPECT_TRUE(State(victim)->isStun);
    EXPECT_NEAR(Lost(victim), 50, 0.01f);
    EXPECT_TRUE(State(victim)->isTransporting);  // knocked back away from the knight
}

TEST_F(ChargeTest, SpeedFourDealsSd) {
    Charge(4);
    Run(0.7f);
    EXPECT_NEAR(Lost(victim), 100, 0.01f);
}

TEST_F(ChargeTest, AVictimThatDiesDuringTheChargeTakesNothing) {
    Charge(2);
    State(victim)->isDying = true;
    Run(0.7f);
    EXPECT_FALSE(State(victim)->isStun);
    EXPECT_FLOAT_EQ(Lost(victim), 0);
    EXPECT_FALSE(State(victim)->isTransporting);
}

// ---- Dragon knight --------------------------------------------------------------------------

TEST_F(MeleeSkillTest, DragonStanceCancelsDamageFrom3Point2To8Point2SecondsAfterTheCast) {
    auto* s = Caster<HeroSkillDragonKnight>(PlayerCell(1, 3), {.range = 1});
    GameObject* foe = Dummy(PlayerCell(0, 3), false);
    Animate(s->gameObject());
    SetSkill(s->gameObject(), 100, 20);
    StartBattle();
    float cast = RunUntil([&] { return s->isSkilling; }, 9);
    ASSERT_GT(cast, 0);
    auto hitAt = [&](float t) {
        Run(cast + t - engine::Time::time());
        AttackInfo hit(1000, 0, 0, 0, 1);
        hit.magicDamage = 10;
        s->ReduceDamage(hit);
        return hit.damage + hit.magicDamage;
    };
    EXPECT_FLOAT_EQ(hitAt(2), 1010);
    EXPECT_FLOAT_EQ(hitAt(4), 0);
    EXPECT_FLOAT_EQ(hitAt(8.1f), 0);
    EXPECT_FLOAT_EQ(hitAt(8.3f), 1010);
    // The clip's five hit events: 0.2 SD four times and 0.4 SD at the fifth, 1.2 SD in all.
    EXPECT_NEAR(Lost(foe), 120, 0.01f);
}

// ---- Slam ----------------------------------------------------------------------------------

TEST_F(MeleeSkillTest, SlamStunsAndPushesTheTargetAndItsGroundNeighboursOnly) {
    auto* s = Caster<HeroSkillGolem>(PlayerCell(2, 3), {.detect = 0.5f, .speed = 0});
    GameObject* target = Dummy(PlayerCell(1, 3), false);
    GameObject* beside = Dummy(PlayerCell(1, 4), false);
    GameObject* flyer = Body(PlayerCell(1, 2), {.isPlayer = false,
                                                .hp = 1000,
                                                .detect = 0.5f,
                                                .speed = 0,
                                                .move = HeroMoveControl::HeroMoveType::HERO_MOVE_TYPE_FLY});
    GameObject* farther = Dummy(PlayerCell(3, 0), false);
    SetSkill(s->gameObject(), 40);
    StartBattle();
    State(s->gameObject())->target = target;
    s->SkillHit();
    for (GameObject* g : {target, beside}) {
        EXPECT_FLOAT_EQ(Lost(g), 40);
        EXPECT_TRUE(State(g)->isStun);
        EXPECT_NEAR(State(g)->stunLastTime - engine::Time::time(), 2, 1e-4f);
        EXPECT_TRUE(State(g)->isTransporting);
    }
    for (GameObject* g : {flyer, farther}) {
        EXPECT_FLOAT_EQ(Lost(g), 0);
        EXPECT_FALSE(State(g)->isStun);
    }
}

// ---- Streaks and the distance throw ---------------------------------------------------------

TEST_F(MeleeSkillTest, StreakTables) {
    auto* hero = Caster<HumanSpear>(PlayerCell(1, 3));
    auto* soldier = Caster<HeroSkillSpearEnemy>(PlayerCell(1, 1));
    GameObject* a = Dummy(EnemyCell(0, 1), false);
    GameObject* b = Dummy(EnemyCell(0, 5), false);
    StartBattle();
    hero->stackMax = 5;
    soldier->stackMax = 3;
    auto swing = [](HeroSkill* s, GameObject* target) {
        AttackInfo info(100, 0, 0, 0, 1);
        s->AddtionalAttackInfo(info);
        s->AfterHit(target, false);
        return info.damage / 100;
    };
    struct Case {
        HeroSkill* skill;
        std::vector<float> onA;  // consecutive hits on one target
        float firstOnB;
        int stackAfterB;
    } cases[] = {
        {hero, {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.5f}, 1.5f, 1},
        {soldier, {1.0f, 1.0f, 1.1f, 1.2f, 1.3f, 1.3f}, 1.3f, 0},
    };
    for (const auto& c : cases) {
        for (size_t i = 0; i < c.onA.size(); ++i) EXPECT_NEAR(swing(c.skill, a), c.onA[i], 1e-5f) << i;
        EXPECT_NEAR(swing(c.skill, b), c.firstOnB, 1e-5f);
        int stack = c.skill == hero ? hero->stack : soldier->stack;
        EXPECT_EQ(stack, c.stackAfterB);
    }
}

TEST_F(MeleeSkillTest, ThrowGainsByDistance) {
    auto* s = Caster<HeroSkillOrcThrow>(PlayerCell(3, 3));
    GameObject* foe = Dummy(EnemyCell(0, 3), false);
    SetSkill(s->gameObject(), 10);
    StartBattle();
    HoldCombat();
    struct Case {
        float distance, bonus;
    } cases[] = {{15, 17}, {0, 7}, {7.5f, 12}};
    for (auto c : cases) {
        foe->transform()->SetPosition(s->transform()->position() - Vec3{0, 0, c.distance});
        AttackInfo info(50, 0, 0, 0, 1);
        info.tgtUnit = foe;
        s->AddtionalAttackInfoSkilled(info);
        EXPECT_NEAR(info.damage, 50 + c.bonus, 1e-4f) << c.distance;
    }
}

}  // namespace
}  // namespace skilltest
