// Shared skill mechanics: readiness checks, the cast loop's timing, the leap and re-leap (free cells and
// their ties), knock-back, skill damage and the Mage recast.
#include <gtest/gtest.h>

#include "SkillFixture.h"
#include "game/battle/MathManager.h"
#include "game/skills/HeroSkillAssasinEnemy.h"

using namespace legion;

namespace skilltest {
namespace {

using M = SkillMechanics;

class MechanicsTest : public SkillBoardTest {};

TEST_F(MechanicsTest, MeleeCheckTable) {
    auto* s = Caster<HeroSkill>(PlayerCell(3, 3), {.range = 1.5f, .detect = 0.5f, .speed = 0});
    GameObject* enemy = Dummy(EnemyCell(3, 3), false);
    GameObject* block = CastleBlock(Vec3{0, 0, 0.5f});
    StartBattle();
    Vec3 here = s->transform()->position();
    struct Case {
        const char* what;
        float distance;
        bool castle, attacking;
        bool want, wantNoDistance;
    } cases[] = {
        {"exactly range + 1", 2.5f, false, true, true, true},
        {"0.01 beyond", 2.51f, false, true, false, true},
        {"a castle block", 1, true, true, false, false},
        {"not attacking", 1, false, false, false, false},
    };
    for (const auto& c : cases) {
        GameObject* target = c.castle ? block : enemy;
        target->transform()->SetPosition(here - Vec3{0, 0, c.distance});
        State(s->gameObject())->target = target;
        s->animationContol->isAttacking = c.attacking;
        EXPECT_EQ(M::MeleeCheck(*s), c.want) << c.what;
        EXPECT_EQ(M::MeleeCheckNoDistance(*s), c.wantNoDistance) << c.what;
    }
    State(s->gameObject())->target = nullptr;
    EXPECT_FALSE(M::MeleeCheck(*s));
}

TEST_F(MechanicsTest, CastLoopWithoutWindowChecksAtOnceThenEverySecond) {
    auto* s = Caster<HeroSkill>(PlayerCell(3, 3));
    StartBattle();
    int checks = 0;
    M::CastLoop loop;
    loop.ready = [&] {
        ++checks;
        return false;
    };
    s->StartCoroutine(M::RunCastLoop(*s, 10, loop));
    EXPECT_EQ(checks, 1);
    Run(0.98f);
    EXPECT_EQ(checks, 1);
    Run(0.04f);
    EXPECT_EQ(checks, 2);
}

TEST_F(MechanicsTest, CastLoopCastsAfterItsWindowAndWaitsT) {
    auto* s = Caster<HeroSkill>(PlayerCell(3, 3));
    StartBattle();
    std::vector<float> casts;
    M::CastLoop loop = M::Window(0.4f, 0.6f);
    loop.ready = [] { return true; };
    loop.cast = [&] { casts.push_back(engine::Time::time()); };
    loop.trigger = "Skill";
    loop.lock = 3;
    float start = engine::Time::time();
    s->StartCoroutine(M::RunCastLoop(*s, 10, loop));
    Run(26.2f);
    ASSERT_EQ(casts.size(), 3u);
    EXPECT_GE(casts[0] - start, 4 - 0.02f);
    EXPECT_LE(casts[0] - start, 6 + 0.02f);
    EXPECT_NEAR(casts[1] - casts[0], 10, 0.02f);
    EXPECT_NEAR(casts[2] - casts[1], 10, 0.02f);
}

TEST_F(MechanicsTest, RecastTable) {
    auto* s = Caster<HeroSkill>(PlayerCell(3, 3));
    StartBattle();
    struct Case {
        float mage;
        bool isAgain, want;
    } cases[] = {{0, false, false}, {150, false, true}, {150, true, false}, {-5, false, false}};
    for (const auto& c : cases) {
        SetMage(s->gameObject(), c.mage);
        s->isAgain = c.isAgain;
        EXPECT_EQ(M::RollRecast(*s), c.want) << c.mage << "/" << c.isAgain;
        EXPECT_EQ(s->isAgain, c.isAgain || c.want);
    }
    // Above 100 the first cast always recasts and the recast never does.
    SetMage(s->gameObject(), 101);
    for (int i = 0; i < 20; ++i) {
        s->isAgain = false;
        EXPECT_TRUE(M::RollRecast(*s));
        EXPECT_FALSE(M::RollRecast(*s));
    }
}

class LeapTest : public SkillBoardTest {
  protected:
    void Place() {
        leaper = Caster<HeroSkillAssasinEnemy>(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0});
        nearEnemy = Dummy(EnemyCell(0, 3), false);  // 9 away
        farEnemy = Dummy(EnemyCell(3, 3), false);   // 12 away
        tooFar = Dummy(EnemyCell(3, 3) + Vec3{0, 0, -30}, false);
    }
    HeroSkillAssasinEnemy* leaper = nullptr;
    GameObject* nearEnemy = nullptr;
    GameObject* farEnemy = nullptr;
    GameObject* tooFar = nullptr;
};

TEST_F(LeapTest, BattleStartLeapsIntoTheOuterRingOfTheFarthestEnemyWithin25) {
    Place();
    StartBattle();
    GridSlot* landing = CellOf(leaper->gameObject());
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(landing->pos, Vec3(0, 0, -4));
    EXPECT_EQ(State(leaper->gameObject())->target.get(), farEnemy);
    EXPECT_TRUE(leaper->isUsed);
    EXPECT_FLOAT_EQ(leaper->prevTime, engine::Time::time());
    EXPECT_TRUE(State(leaper->gameObject())->isTransporting);
    // The jump takes 0.075 x 10 s of real time and then the leaper stands on its cell.
    Run(1);
    EXPECT_NEAR(MathManager::Distance2D(leaper->transform()->position(), landing->pos), 0, 0.2f);
}

TEST_F(LeapTest, NoFreeCellMeansNoLeapThenANearLeapOnTheLoopsPass) {
    Place();
    Step();
    for (const auto& c : CellOf(farEnemy)->nearGridArray2) {
        if (!c->curUnit) Occupy(c.get());
    }
    GridSlot* home = CellOf(leaper->gameObject());
    // The near leap lands in the nearest enemy's inner ring, whose free cells are two at equal distance.
    std::vector<GridSlot*> free;
    for (const auto& c : CellOf(nearEnemy)->nearGridArray) {
        if (!c->curUnit) free.push_back(c.get());
    }
    ASSERT_EQ(free.size(), 2u);
    for (auto& b : chars->playerHeroList) State(b)->GameStart();
    for (auto& b : chars->enemyHeroList) State(b)->GameStart();
    EXPECT_EQ(CellOf(leaper->gameObject()), home);
    EXPECT_FALSE(leaper->isUsed);
    State(leaper->gameObject())->InitBuff();
    EXPECT_EQ(CellOf(leaper->gameObject()), free[0]);
    EXPECT_EQ(State(leaper->gameObject())->target.get(), nearEnemy);
}

TEST_F(LeapTest, ReLeapWaitsMoreThanThreeSecondsAndNeedsNoLivingTarget) {
    Place();
    StartBattle();
    HoldCombat();
    float leapt = leaper->prevTime;
    Run(0.5f);
    // Fighting a living unit: no leap however long it waits.
    State(leaper->gameObject())->target = nearEnemy;
    Run(4);
    EXPECT_FLOAT_EQ(leaper->prevTime, leapt);
    // A castle block does not hold it back: more than 3 s after the last leap it leaps again.
    State(leaper->gameObject())->target = CastleBlock(Vec3{0, 0, 9});
    Run(1.1f);
    EXPECT_GT(leaper->prevTime, leapt + 3);
    EXPECT_NE(State(leaper->gameObject())->target.get(), nullptr);
}

TEST_F(MechanicsTest, KnockBackTable) {
    auto* s = Caster<HeroSkill>(PlayerCell(0, 3));
    GameObject* victim = Dummy(PlayerCell(1, 3), false);
    StartBattle();
    GridSlot* start = CellOf(victim);
    // Pushed away from the caster (toward +z): the farthest free cell ahead within 3 on the field.
    M::KnockBack(*s, State(victim), 3);
    EXPECT_TRUE(State(victim)->isTransporting);
    GridSlot* landed = CellOf(victim);
    EXPECT_NE(landed, start);
    EXPECT_GT(landed->pos.z, start->pos.z);
    EXPECT_EQ(landed->curUnit.get(), victim);
    EXPECT_EQ(start->curUnit.get(), nullptr);
    // Already carried: left alone.
    M::KnockBack(*s, State(victim), 3);
    EXPECT_EQ(CellOf(victim), landed);
    // No free cell ahead: it stays on its cell.
    Run(1);
    ASSERT_FALSE(State(victim)->isTransporting);
    for (GridSlot* c : board->GetComponentsInChildren<GridSlot>()) {
        if (!c->curUnit) Occupy(c);
    }
    M::KnockBack(*s, State(victim), 3);
    EXPECT_EQ(CellOf(victim), landed);
    EXPECT_EQ(landed->curUnit.get(), victim);
}

TEST_F(MechanicsTest, SkillDamageUsesTheCastersPenetrationAndOwnCriticalRolls) {
    auto* s = Caster<HeroSkill>(PlayerCell(3, 3));
    GameObject* a = Dummy(EnemyCell(0, 1), false);
    GameObject* b = Dummy(EnemyCell(0, 5), false);
    StartBattle();
    Abil(a)->armor = 100;  // halves physical damage without penetration
    Abil(b)->resist = 100;
    M::PhysicalHit(*s, State(a), 100);
    M::MagicHit(*s, State(b), 100);
    EXPECT_NEAR(Lost(a), 50, 0.01f);
    EXPECT_NEAR(Lost(b), 50, 0.01f);
    // Half the critical chance: over many victims' rolls some are critical and some are not.
    Abil(s->gameObject())->critical = 50;
    int crits = 0;
    for (int i = 0; i < 40; ++i) {
        float before = Abil(b)->curHP;
        M::MagicHit(*s, State(b), 1);
        crits += before - Abil(b)->curHP > 0.75f ? 1 : 0;
    }
    EXPECT_GT(crits, 5);
    EXPECT_LT(crits, 35);
    // Nothing on a dying unit.
    State(a)->isDying = true;
    float hp = Abil(a)->curHP;
    M::PhysicalHit(*s, State(a), 100);
    EXPECT_FLOAT_EQ(Abil(a)->curHP, hp);
}

}  // namespace
}  // namespace skilltest
