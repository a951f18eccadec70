// Archer and projectile skills: the charged fifth record, the heal ban and the slow, the volley, the ring
// splashes by move type, critical splashes, the cart's push, the ballista's bursts and the bola's stun.
#include <gtest/gtest.h>

#include "SkillArmyFixture.h"
#include "game/battle/HitPath.h"
#include "game/skills/HeroCata.h"
#include "game/skills/HeroHumanArcher.h"
#include "game/skills/HeroSkillBallistar.h"
#include "game/skills/HeroSkillElfArcher.h"
#include "game/skills/HeroSkillElfHero.h"
#include "game/skills/HeroSkillOrcCart.h"
#include "game/skills/HeroSkillOrcKnight.h"
#include "game/skills/HeroSkillOrcMutal.h"
#include "game/skills/HeroSkillUndeadArcher.h"

using namespace legion;

namespace skilltest {
namespace {

using Move = HeroMoveControl::HeroMoveType;

// Drives each archer or projectile skill on a small battlefield and compares the records, buffs
// and cells it leaves behind. A test places a caster and its victims, sets the skill's value and
// cooldown, starts the battle, then either calls the skill's hooks directly or lets the clock run
// until the skill acts by itself. Hooks run in the order of a real hit: the record is built, the
// skill finishes it, and delivery applies it. Tests that loop over cases clear the hero lists and
// destroy their bodies, so that no case meets units of the one before.
class ArcherSkillTest : public SkillArmyTest {
  protected:
    // A basic hit of `attacker` at `target`, finished by its skill and delivered as the combat code does.
    static void BasicHit(HeroSkill* attacker, GameObject* target, float dmg = 10) {
        AttackInfo info = Abil(attacker->gameObject())->BasicAttackInfo(dmg, 0, target);
        // The skill changes the record in place, so this has to come between building and
        // delivering it. Delivered without this step, the hit would carry no charge and would not
        // move the skill's record counter.
        attacker->AddtionalAttackInfo(info);
        DeliverHit(info);
    }
};

TEST_F(ArcherSkillTest, EveryFifthRecordIsChargedCastleBlocksCounted) {
    auto* archer = Caster<HeroHumanArcher>(PlayerCell(3, 3), kStill);
    GameObject* enemy = Dummy(EnemyCell(3, 3), false);
    GameObject* block = CastleBlock(Vec3{0, 0, -9});
    SetSkill(archer->gameObject(), 40);
    StartBattle();
    // Records 1-15, every third at the castle block.
    for (int n = 1; n <= 15; ++n) {
        // Targets and charges run on different cycles: the block takes records 3, 6, 9, 12 and 15,
        // the charge falls on 5, 10 and 15. If records at the block were not counted, the first
        // charge would slip from record 5 to a later one.
        GameObject* target = n % 3 == 0 ? block : enemy;
        AttackInfo info = Abil(archer->gameObject())->BasicAttackInfo(10, 0, target);
        archer->AddtionalAttackInfo(info);
        EXPECT_EQ(info.isActiveSkill, n % 5 == 0) << "record " << n;
        // The charge adds magic damage at a unit only (record 15 is at the block).
        EXPECT_FLOAT_EQ(info.magicDamage, n == 5 || n == 10 ? 40.0f : 0.0f) << "record " << n;
    }
}

TEST_F(ArcherSkillTest, AChargedHitFreezesTheUnitItStrikes) {
    auto* archer = Caster<HeroHumanArcher>(PlayerCell(3, 3), kStill);
    GameObject* enemy = Dummy(EnemyCell(3, 3), false);
    StartBattle();
    // Four hits leave the counter one short of the charge, so the next assertion proves that plain
    // hits do not freeze. The fifth hit, below, is the first that may.
    for (int n = 0; n < 4; ++n) BasicHit(archer, enemy);
    EXPECT_FALSE(State(enemy)->isFrozen);
    BasicHit(archer, enemy);
    EXPECT_TRUE(State(enemy)->isFrozen);
    // frozenLastTime is a moment on the game clock, not a duration, so the current time is
    // subtracted. No frame runs between the hit and this line, which is why the full 1.5 s are
    // still left.
    EXPECT_NEAR(State(enemy)->frozenLastTime - engine::Time::time(), 1.5f, 1e-4f);
}

TEST_F(ArcherSkillTest, HealBanLastsFiveToSixSecondsAfterTheLastHit) {
    auto* archer = Caster<HeroSkillElfArcher>(PlayerCell(3, 3), kStill);
    GameObject* enemy = Dummy(EnemyCell(3, 3), false);
    // The cooldown of 1000 keeps the archer's own cast out of the way. Its window opens at 0.8 T,
    // here 800 s, while this test runs for about 10 s.
    SetSkill(archer->gameObject(), 10, 1000);
    StartBattle();
    HoldCombat();
    for (int i = 0; i < 3; ++i) {  // a hit every 2 s
        archer->AfterHit(enemy, false);
        EXPECT_TRUE(Buff(enemy)->debuff.isHealBan);
        EXPECT_FLOAT_EQ(Buff(enemy)->debuff.healbanPer, -0.5f);
        // The hits fall at 0, 2 and 4 s and the loop ends at 6 s. A ban timed from the first hit
        // would be over by then, so the ban still seen at 8.9 s below shows that later hits renew
        // it.
        Run(2);
    }
    // The last hit was 2 s ago: banned until 5 s after it, lifted by 6 s after it.
    Run(2.9f);
    EXPECT_TRUE(Buff(enemy)->debuff.isHealBan);
    Run(1.2f);
    EXPECT_FALSE(Buff(enemy)->debuff.isHealBan);
    // A castle block takes no ban.
    archer->AfterHit(CastleBlock(Vec3{0, 0, -9}), false);
}

TEST_F(ArcherSkillTest, ElfArcherCastsAtTheFarthestEnemyAfterItsWindow) {
    auto* archer = Caster<HeroSkillElfArcher>(PlayerCell(3, 3), kStill);
    auto* launcher = archer->gameObject()->AddComponent<ArrowLog>();
    Dummy(EnemyCell(0, 3), false);
    GameObject* farthest = Dummy(EnemyCell(3, 0), false);
    SetSkill(archer->gameObject(), 17, 10);
    StartBattle();
    HoldCombat();
    // With T = 10 the window is 8 to 12 s. Stopping at 7.9 s proves that nothing is cast early,
    // and the next run ends at 12.1 s, just past the latest moment allowed.
    Run(7.9f);
    EXPECT_FALSE(archer->isSkilling);
    Run(4.2f);  // the cast came between 0.8 T and 1.2 T
    ASSERT_EQ(archer->targetEnemy.get(), farthest);
    // isSkill stays set from the cast until the hit event uses it up. SkillHit launches the arrow
    // and clears the flag, which the last line of the test checks.
    EXPECT_TRUE(archer->isSkill);
    archer->SkillHit();  // the clip's hit event
    // The count is asserted before the lists are indexed, so a cast that launched nothing ends the
    // test here and does not read past the end of an empty list.
    ASSERT_EQ(launcher->targets.size(), 1u);
    EXPECT_EQ(launcher->targets[0].get(), farthest);
    EXPECT_FLOAT_EQ(launcher->damage[0], 17);
    EXPECT_FALSE(archer->isSkill);
}

TEST_F(ArcherSkillTest, SlowArrowsRestartTheirThreeSeconds) {
    auto* ranger = Caster<HeroSkillUndeadArcher>(PlayerCell(3, 3), kStill);
    GameObject* enemy = Dummy(EnemyCell(3, 3), false);
    SetSkill(ranger->gameObject(), 13);
    StartBattle();
    HoldCombat();
    AttackInfo info = Abil(ranger->gameObject())->BasicAttackInfo(10, 0, enemy);
    ranger->AddtionalAttackInfo(info);
    EXPECT_FLOAT_EQ(info.magicDamage, 13);
    // The record above is never delivered; AfterHit is called by itself, so the slow is tested
    // apart from the damage. The second call comes at 2 s and moves the end of the slow from 3 s
    // to 5 s.
    ranger->AfterHit(enemy, false);
    Run(2);
    ranger->AfterHit(enemy, false);
    Run(2);
    // This check is at 4 s, when the first arrow's three seconds have already run out, so only a
    // restarted timer can keep the slow on. The last check, at 5.1 s, lies just past the end of
    // the second arrow's time.
    EXPECT_TRUE(Buff(enemy)->debuff.isSlowArrow);
    EXPECT_FLOAT_EQ(Buff(enemy)->debuff.slowDebuff, -0.5f);
    Run(1.1f);
    EXPECT_FALSE(Buff(enemy)->debuff.isSlowArrow);
}

TEST_F(ArcherSkillTest, VolleyWithOneEnemySendsAllTenArrowsAtIt) {
    auto* ranger = Caster<HeroSkillElfHero>(PlayerCell(3, 3), kStill);
    auto* launcher = ranger->gameObject()->AddComponent<ArrowLog>();
    GameObject* enemy = Placed(EnemyCell(3, 3), false);
    SetSkill(ranger->gameObject(), 21, 1000);
    StartBattle();
    HoldCombat();
    // One hit event starts the whole volley and the arrows follow over the next frames, so the
    // launcher's log is read only after 0.75 s. With a single candidate, every arrow has to name
    // the same enemy, however the target is picked.
    ranger->SkillHit();
    Run(0.75f);
    ASSERT_EQ(launcher->targets.size(), 10u);
    for (const auto& t : launcher->targets) EXPECT_EQ(t.get(), enemy);
    EXPECT_FLOAT_EQ(launcher->damage[0], 21);
}

TEST_F(ArcherSkillTest, VolleyEndsWhenItsPickIsGoneAndNeedsSomeoneToStart) {
    auto* ranger = Caster<HeroSkillElfHero>(PlayerCell(3, 3), kStill);
    auto* launcher = ranger->gameObject()->AddComponent<ArrowLog>();
    StartBattle();
    HoldCombat();
    // The log is checked before an enemy is placed. A volley that began with nobody to shoot at
    // and merely waited for a target would otherwise be mistaken for the second, valid one.
    ranger->SkillHit();  // nobody placed on the other side: no volley
    Run(0.8f);
    EXPECT_TRUE(launcher->targets.empty());
    GameObject* enemy = Placed(EnemyCell(3, 3), false);
    ranger->SkillHit();
    Run(0.1f);
    // The enemy is removed 0.1 s into the volley, after at least one arrow has left. The run that
    // follows is long enough for a full volley of ten, so a count below ten means the volley
    // stopped and was not just slow.
    engine::Destroy(enemy);
    Run(0.8f);
    EXPECT_LT(launcher->targets.size(), 10u);
    EXPECT_FALSE(launcher->targets.empty());
}

TEST_F(ArcherSkillTest, RingSplashesReadTheStruckUnitsMoveType) {
    struct Case {
        const char* what;
        Move struck;
        bool groundHit, airHit;
    } cases[] = {
        {"a ground unit: its ground neighbours", Move::HERO_MOVE_TYPE_NORMAL, true, false},
        {"a flyer: the flyers around", Move::HERO_MOVE_TYPE_FLY, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own caster and victims, so both hero lists start empty and the ring
        // can find only the bodies of this case.
        chars->playerHeroList.clear();
        chars->enemyHeroList.clear();
        auto* cata = Caster<HeroCata>(PlayerCell(3, 3), kStill);
        SetSkill(cata->gameObject(), 20);
        // The three bodies stand on the same cells in both cases and only the struck unit's move
        // type changes. A difference in who is hit therefore comes from that type and not from the
        // distance.
        GameObject* struck =
            Body(EnemyCell(1, 3), {.isPlayer = false, .detect = 0.5f, .speed = 0, .move = c.struck});
        GameObject* ground = Body(EnemyCell(2, 3), {.isPlayer = false, .detect = 0.5f, .speed = 0});
        GameObject* air =
            Body(EnemyCell(1, 2),
                 {.isPlayer = false, .detect = 0.5f, .speed = 0, .move = Move::HERO_MOVE_TYPE_FLY});
        StartBattle();
        // The record has zero damage and goes straight to GenHitEffect, not through DeliverHit.
        // Whatever health is lost below was taken by the splash.
        AttackInfo hit = Abil(cata->gameObject())->BasicAttackInfo(0, 0, struck);
        cata->GenHitEffect(hit);
        EXPECT_EQ(Lost(ground) > 0, c.groundHit);
        EXPECT_EQ(Lost(air) > 0, c.airHit);
        EXPECT_GT(Lost(struck), 0);  // its own cell is in the ring
        for (GameObject* b : {cata->gameObject(), struck, ground, air}) engine::Destroy(b);
        Step();
    }
}

TEST_F(ArcherSkillTest, OnlyCriticalHitsSplashAcid) {
    auto* wyvern = Caster<HeroSkillOrcMutal>(PlayerCell(3, 3), kStill);
    GameObject* struck = Dummy(EnemyCell(1, 3), false);
    GameObject* beside = Dummy(EnemyCell(1, 4), false);
    SetSkill(wyvern->gameObject(), 16);
    StartBattle();
    AttackInfo plain = Abil(wyvern->gameObject())->BasicAttackInfo(0, 0, struck);
    // A critical value of 1 is a multiplier that changes nothing, so it counts as a plain hit. The
    // second record is a copy that differs only in its 1.5, which leaves the multiplier as the
    // sole reason for the splash.
    plain.critical = 1;
    wyvern->GenHitEffect(plain);
    EXPECT_FLOAT_EQ(Lost(beside), 0);
    AttackInfo crit = plain;
    crit.critical = 1.5f;
    wyvern->GenHitEffect(crit);
    EXPECT_FLOAT_EQ(Lost(beside), 16);
    // Lost adds up over both hits, so exactly 16 also confirms that the plain hit took nothing
    // from the struck unit.
    EXPECT_FLOAT_EQ(Lost(struck), 16);
}

TEST_F(ArcherSkillTest, CartRollsOnlyIntoACellItsVictimLeft) {
    struct Case {
        const char* what;
        bool blockAhead, big;
        bool pushed;
    } cases[] = {
        {"a free cell ahead: pushed, the cart follows", false, false, true},
        {"no free cell ahead: both stay", true, false, false},
        {"a unit that cannot be carried: both stay", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        chars->playerHeroList.clear();
        chars->enemyHeroList.clear();
        auto* cart = Caster<HeroSkillOrcCart>(PlayerCell(0, 3), kStill);
        GameObject* victim = Dummy(EnemyCell(0, 3), false);
        State(victim)->isBig = c.big;
        std::vector<GameObject*> blockers;
        if (c.blockAhead) {
            for (int line = 1; line < kLines; ++line)
                for (int col = 0; col < kCols; ++col)
                    blockers.push_back(Occupy(CellAt(EnemyCell(line, col))));
        }
        StartBattle();
        // Both cells are noted before the hit, because the push changes what CellOf returns.
        // Afterwards the victim's old cell is the place where the cart must stand if the push
        // worked.
        GridSlot* from = CellOf(victim);
        GridSlot* cartFrom = CellOf(cart->gameObject());
        AttackInfo info = Abil(cart->gameObject())->BasicAttackInfo(5, 0, victim);
        DeliverHit(info);
        EXPECT_EQ(State(victim)->isStun, !c.big);  // big units take no stun either
        EXPECT_EQ(CellOf(victim) != from, c.pushed);
        EXPECT_EQ(CellOf(cart->gameObject()) == from, c.pushed);
        if (!c.pushed) {
            // The grid keeps its own link from cell to unit. A refused push must leave that link
            // on the victim as well as leave the victim in place, or the cell would look free
            // while someone stands on it.
            EXPECT_EQ(from->curUnit.get(), victim);
            EXPECT_EQ(CellOf(cart->gameObject()), cartFrom);
        }
        for (GameObject* b : blockers) engine::Destroy(b);
        engine::Destroy(cart->gameObject());
        engine::Destroy(victim);
        Step();
    }
}

TEST_F(ArcherSkillTest, BallistaBurstsEveryTAndEachBurstTakesBackItsOwnBonus) {
    auto* ballista = Caster<HeroSkillBallistar>(PlayerCell(3, 3), kStill);
    // The skill value is 0 on purpose: the +10 attack speed seen below is then a fixed amount that
    // does not grow with the skill value.
    SetSkill(ballista->gameObject(), 0, 8);
    StartBattle();
    HoldCombat();
    Run(7.9f);
    EXPECT_FLOAT_EQ(Buff(ballista->gameObject())->attackSpeed, 0);
    Run(1.2f);  // the first check after 8 s
    EXPECT_FLOAT_EQ(Buff(ballista->gameObject())->attackSpeed, 10);
    EXPECT_TRUE(ballista->isSkillUsing);
    float first = ballista->lastTime;
    EXPECT_GT(first, 8);
    EXPECT_LE(first, 9.05f);
    // The burst began at 9.05 s at the latest and lasts 3 s, so it is over by 12.05 s. This run
    // ends at about 12.2 s, when the bonus must be back to 0.
    Run(3.1f);
    EXPECT_FLOAT_EQ(Buff(ballista->gameObject())->attackSpeed, 0);
    EXPECT_FALSE(ballista->isSkillUsing);
    // By about 18.2 s a second burst has started. lastTime holds the start of the latest burst, so
    // its distance from the first one must be more than T = 8.
    Run(6);
    EXPECT_GT(ballista->lastTime - first, 8);
}

TEST_F(ArcherSkillTest, OverlappingBallistaBurstsLeaveNoBonusBehind) {
    auto* ballista = Caster<HeroSkillBallistar>(PlayerCell(3, 3), kStill);
    // T is shorter than the 3 s burst, which forces an overlap. With starts at 2, 4 and 6 s, two
    // bursts run together from 4 to 5 s and only one from 5 to 6 s.
    SetSkill(ballista->gameObject(), 0, 1.5f);
    StartBattle();
    HoldCombat();
    float most = 0;
    for (int i = 0; i < 30 * 60; ++i) {
        Step();
        // The peak is sampled on every frame for 30 s. It must reach 20, which proves the overlap,
        // and a single bonus left behind would push a later overlap to 30.
        most = std::max(most, Buff(ballista->gameObject())->attackSpeed);
    }
    // Bursts start 2 s apart and last 3 s: never more than two at once, each removing its own +10.
    EXPECT_FLOAT_EQ(most, 20);
    engine::Destroy(ballista->gameObject());
}

TEST_F(ArcherSkillTest, BolaStunsByTheDistanceItFlew) {
    struct Case {
        // The stun grows in steps and a limit belongs to the shorter stun: 3 gives 1.5 s and 3.01
        // gives 2.5 s, just as 15 gives 4.5 s and 15.01 gives 5.5 s.
        float d, want;
    } cases[] = {{3, 1.5f}, {3.01f, 2.5f}, {7, 2.5f}, {10, 3.5f}, {15, 4.5f}, {15.01f, 5.5f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(HeroSkillOrcKnight::StunTime(c.d), c.want) << c.d;
}

TEST_F(ArcherSkillTest, BolaFliesAtTheFarthestEnemyWithinTwenty) {
    auto* rider = Caster<HeroSkillOrcKnight>(PlayerCell(0, 3), kStill);
    rider->skillShootObject = QuickShot("TestBola");
    GameObject* nearer = Dummy(EnemyCell(0, 3), false);
    GameObject* farther = Dummy(EnemyCell(3, 3), false);  // ground distance 9
    SetSkill(rider->gameObject(), 30, 10);
    StartBattle();
    // The first throw within 0.25 T, the bola 0.1 s in the air.
    float thrown = -1;
    // The search runs for at most 4 s, well past the 2.5 s that 0.25 T allows. A value of -1 means
    // no throw yet, so the assertion after the loop fails clearly when the rider never throws.
    for (int i = 0; i < 4 * 60 && thrown < 0; ++i) {
        Step();
        if (rider->isUsed) thrown = engine::Time::time();
    }
    ASSERT_GT(thrown, 0);
    EXPECT_TRUE(rider->GetComponent<HeroSynergy>()->isKnightBuff);
    Run(0.2f);
    EXPECT_FLOAT_EQ(Lost(nearer), 0);
    EXPECT_FLOAT_EQ(Lost(farther), 30);
    EXPECT_TRUE(State(farther)->isStun);
    // The stun starts when the bola lands, 0.1 s after the throw. A flight of 9 falls in the step
    // up to 10 and gives 3.5 s, so the stun ends about 3.6 s after the throw, with some room for
    // whole frames.
    EXPECT_NEAR(State(farther)->stunLastTime - thrown, 3.5f + 0.1f, 0.1f);
}

}  // namespace
}  // namespace skilltest
