// Healing, shield, revive and ally-buff skills: the most wounded choice, the healer and shield loops, the
// revive marks, the low-health guards, the timed buffs (also when their caster goes first), the wings,
// the frenzy stacks and the hydra's kills.
#include <gtest/gtest.h>

#include "SkillArmyFixture.h"
#include "game/battle/HeroInfo.h"
#include "game/skills/HeroSkillElfGolem.h"
#include "game/skills/HeroSkillElfPriest.h"
#include "game/skills/HeroSkillHealEnemy.h"
#include "game/skills/HeroSkillHumanHoly.h"
#include "game/skills/HeroSkillHydra.h"
#include "game/skills/HeroSkillOgerCheap.h"
#include "game/skills/HeroSkillOgerShamman.h"
#include "game/skills/HeroSkillRetPally.h"
#include "game/skills/HeroSkillShamman.h"
#include "game/skills/HeroUndeadDK.h"
#include "game/skills/HeroWarlock.h"
#include "game/skills/HerpSkillPriest.h"

using namespace legion;

namespace skilltest {
namespace {

using M = SkillMechanics;

// The bodies stand still and HoldCombat keeps the fight out of the numbers, so a change of health
// or of a buff comes from the skill under test or from a hit the test deals itself. Times are
// checked just before and just after the expected moment, for example at 3.9 s and 4.1 s for a T
// of 4. Tests that loop over cases clear the side list first and destroy their bodies last,
// because the skills choose among the bodies of that list.
class SupportSkillTest : public SkillBoardTest {
  protected:
    // A player body of the side list that stands still.
    GameObject* Ally(int col, float hp = 100) {
        // A copy, so that the changed health does not reach the shared kStill.
        BodySpec setup = kStill;
        setup.hp = hp;
        return Body(PlayerCell(2, col), setup);
    }
    static void SetHealth(GameObject* body, float hp) { Abil(body)->curHP = hp; }
    // The kill goes through the damage intake instead of setting isDying by hand, so that what
    // follows a death, such as the revive, runs too.
    static void Kill(GameObject* body) { State(body)->GetDamageConst(1e9f); }
};

TEST_F(SupportSkillTest, MostWoundedTable) {
    struct Case {
        const char* what;
        std::vector<float> health;  // of bodies 0..n-1 (maxHP 100); body 0 is the caster
        int dying;                  // a body that dies before the choice, or -1
        int want;
    } cases[] = {
        {"nobody hurt: the last living body", {100, 100, 100}, -1, 2},
        {"a tie goes to the later entry", {100, 40, 40}, -1, 2},
        {"the lowest ratio", {100, 30, 60}, -1, 1},
        {"the caster itself", {20, 30, 60}, -1, 0},
        {"a dying body is never chosen", {100, 60, 10}, 2, 1},
        {"nobody hurt, the last one dying", {100, 100, 100}, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Bodies left from the case before would be candidates too, and the caster has to be entry
        // 0 for the expected indices to hold.
        chars->playerHeroList.clear();
        auto* caster = Caster<HeroSkillElfPriest>(PlayerCell(3, 0), kStill);
        std::vector<GameObject*> bodies{caster->gameObject()};
        for (size_t i = 1; i < c.health.size(); ++i) bodies.push_back(Ally(static_cast<int>(i)));
        StartBattle();
        HoldCombat();
        for (size_t i = 0; i < bodies.size(); ++i) SetHealth(bodies[i], c.health[i]);
        // In the row with health 100, 60 and 10 the dying body would win on its ratio; body 1 is
        // right only because dying bodies are passed over.
        if (c.dying >= 0) Kill(bodies[static_cast<size_t>(c.dying)]);
        HeroStateControl* chosen = M::MostWoundedAlly(*caster);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->gameObject(), bodies[static_cast<size_t>(c.want)]);
        for (GameObject* b : bodies) engine::Destroy(b);
        Step();
    }
}

TEST_F(SupportSkillTest, HealersHealAfterTAndShieldsComeAtBattleStart) {
    auto* healer = Caster<HeroSkillHealEnemy>(PlayerCell(3, 0), kStill);
    auto* priest = Caster<HerpSkillPriest>(PlayerCell(3, 1), kStill);
    // Created last on purpose: with nobody hurt the choice falls on the last living entry, so the
    // shield at battle start comes here.
    GameObject* hurt = Ally(2);
    SetSkill(healer->gameObject(), 30, 4);
    SetSkill(priest->gameObject(), 25, 4);
    StartBattle();
    HoldCombat();
    // The shield went to the last living body at once: nobody was hurt yet.
    EXPECT_FLOAT_EQ(Abil(hurt)->curSH, 25);
    SetHealth(hurt, 40);
    // The first heal is due at T = 4 s, so the checks at 3.9 s and 4.1 s enclose it: 40 + 30 = 70.
    Run(3.9f);
    EXPECT_FLOAT_EQ(Abil(hurt)->curHP, 40);
    Run(0.2f);
    EXPECT_FLOAT_EQ(Abil(hurt)->curHP, 70);
}

TEST_F(SupportSkillTest, HealOnADestroyedUnitDoesNothing) {
    auto* healer = Caster<HeroSkillElfPriest>(PlayerCell(3, 0), kStill);
    GameObject* ally = Ally(1);
    StartBattle();
    HoldCombat();
    engine::Destroy(ally);
    // No frame runs between the destroy and this call, and the call just has to return.
    healer->HealTarget(ally);  // gone: nothing
    SetHealth(healer->gameObject(), 50);
    Kill(healer->gameObject());
    // Read after the kill, so that the comparison shows the heal alone: a dying unit gets nothing,
    // even from itself.
    float before = Abil(healer->gameObject())->curHP;
    healer->HealTarget(healer->gameObject());
    EXPECT_FLOAT_EQ(Abil(healer->gameObject())->curHP, before);
}

TEST_F(SupportSkillTest, ReviveMarksSkipTheMarkersKindAndUnitsAlreadyRevived) {
    auto* marker = Caster<HeroWarlock>(PlayerCell(3, 0), kStill);
    marker->GetComponent<HeroInfo>()->unitKey = "UnitUndeadNec";
    GameObject* twin = Ally(1);
    twin->GetComponent<HeroInfo>()->unitKey = "UnitUndeadNec";
    GameObject* a = Ally(2);
    GameObject* b = Ally(3);
    SetSkill(marker->gameObject(), 15, 2);
    StartBattle();
    HoldCombat();
    // The first mark came at battle start, on one of the two that are not of the marker's kind.
    ASSERT_NE(Buff(a)->buff.isRevive, Buff(b)->buff.isRevive);
    // Either of the two may have been picked, so the test looks up which one it was and gives the
    // other the part of the unit that has already been revived.
    GameObject* marked = Buff(a)->buff.isRevive ? a : b;
    GameObject* other = marked == a ? b : a;
    EXPECT_FLOAT_EQ(Buff(marked)->buff.isReviveBuffdmg, 15);
    Buff(other)->buff.isRevived = true;
    // Nobody is left to mark: the loop keeps running and marks nothing.
    Run(4.1f);
    EXPECT_FALSE(Buff(marker->gameObject())->buff.isRevive);
    EXPECT_FALSE(Buff(twin)->buff.isRevive);
    EXPECT_FALSE(Buff(other)->buff.isRevive);
    // The marked unit rises once, at half health, 3 s after its death.
    Kill(marked);
    // The unit rises 3 s after the kill, with half of its 100 hit points.
    Run(3.1f);
    EXPECT_FALSE(State(marked)->isDying);
    EXPECT_FLOAT_EQ(Abil(marked)->curHP, 50);
    EXPECT_TRUE(Buff(marked)->buff.isRevived);
}

TEST_F(SupportSkillTest, ReviveMarkOnAUnitDestroyedMeanwhileDoesNothing) {
    auto* marker = Caster<HeroWarlock>(PlayerCell(3, 0), kStill);
    marker->GetComponent<HeroInfo>()->unitKey = "UnitUndeadNec";
    GameObject* gone = Ally(1);
    GameObject* alive = Ally(2);
    SetSkill(marker->gameObject(), 0, 2);
    StartBattle();
    HoldCombat();
    // The mark made at battle start may sit on either ally. Both are wiped so that the pass at T =
    // 2 s has to choose again, with one of the two destroyed.
    Buff(gone)->buff.isRevive = Buff(alive)->buff.isRevive = false;
    engine::Destroy(gone);
    Run(2.1f);
    EXPECT_TRUE(Buff(alive)->buff.isRevive);
}

TEST_F(SupportSkillTest, GuardsLastTWithTheCooldownStatLengtheningIt) {
    struct Case {
        const char* what;
        bool dk;
        float physical, magic;
        float wantTaken;  // of the hit while guarded
    } cases[] = {
        {"the dread guard takes physical damage in full", true, 10, 0, 10},
        {"the dread guard cancels magic", true, 0, 10, 0},
        {"the treant takes 100 - skillValue percent of each part", false, 10, 10, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        chars->playerHeroList.clear();
        // Both branches of the conditional need a common type, and the two skill classes meet only
        // in HeroSkill, hence the cast on the first.
        HeroSkill* guard = c.dk ? static_cast<HeroSkill*>(Caster<HeroUndeadDK>(PlayerCell(3, 0), kStill))
                                : Caster<HeroSkillElfGolem>(PlayerCell(3, 0), kStill);
        GameObject* body = guard->gameObject();
        SetSkill(body, 40, 4);
        // Set before the battle starts; GetSkillTime then stretches T by the stat, and the guard's
        // end is checked on both sides of those 6 s.
        Abil(body)->cool = 50;  // cooldown stat 50: the guard lasts 4 x 150 / 100 = 6 s
        StartBattle();
        HoldCombat();
        EXPECT_FLOAT_EQ(guard->GetSkillTime(), 6);
        // A hit that takes the unit below half does not raise the guard; the next one does.
        State(body)->GetDamage(nullptr, 55, 0, 0, 1, 0, 0);
        // The hit of 55 leaves 45 of 100. The threshold is compared with the health before a hit,
        // so this one still counted as above half and the next, of 1, raises the guard.
        EXPECT_FALSE(Buff(body)->buff.isDKShield || Buff(body)->buff.isGolemShield);
        State(body)->GetDamage(nullptr, 1, 0, 0, 1, 0, 0);
        EXPECT_TRUE(Buff(body)->buff.isDKShield || Buff(body)->buff.isGolemShield);
        Abil(body)->curSH = 0;  // the dread guard's own shield aside
        float before = Abil(body)->curHP;
        // The second argument is the physical part and the sixth the magic part. For the treant
        // with skill value 40, each 10 shrinks to 6, which makes 12 together.
        State(body)->GetDamage(nullptr, c.physical, 0, 0, 1, c.magic, 0);
        EXPECT_NEAR(before - Abil(body)->curHP, c.wantTaken, 1e-3f);
        Run(5.9f);
        EXPECT_TRUE(Buff(body)->buff.isDKShield || Buff(body)->buff.isGolemShield);
        Run(0.2f);
        EXPECT_FALSE(Buff(body)->buff.isDKShield || Buff(body)->buff.isGolemShield);
        // Once per battle.
        State(body)->GetDamage(nullptr, 1, 0, 0, 1, 0, 0);
        // The health is still below half here, so the guard stays down because it was already
        // used, not for want of the condition.
        EXPECT_FALSE(Buff(body)->buff.isDKShield || Buff(body)->buff.isGolemShield);
        engine::Destroy(body);
        Step();
    }
}

TEST_F(SupportSkillTest, BlessingGivesSdAndAttackSpeedForFiveSecondsThatADyingTargetKeeps) {
    auto* bishop = Caster<HeroSkillHumanHoly>(PlayerCell(3, 0), kStill);
    GameObject* a = Ally(1);
    GameObject* b = Ally(2);
    SetSkill(bishop->gameObject(), 12, 6);
    StartBattle();
    HoldCombat();
    // The first blessing comes at T = 6 s and ends at 11 s. The later steps reach 10.1 s and 11.1
    // s, before the second blessing is due at 12 s.
    Run(6.1f);
    for (GameObject* body : {bishop->gameObject(), a, b}) {
        EXPECT_FLOAT_EQ(Buff(body)->addDamage, 12);
        EXPECT_FLOAT_EQ(Buff(body)->attackSpeed, 1);
    }
    Run(4);
    Kill(b);  // dying when the blessing ends, still there (its body goes 3 s after its death)
    Run(1);
    EXPECT_FLOAT_EQ(Buff(a)->addDamage, 0);
    EXPECT_FLOAT_EQ(Buff(a)->attackSpeed, 0);
    // The removal passes over dying bodies, so the bonus stays on this one.
    EXPECT_FLOAT_EQ(Buff(b)->addDamage, 12);  // dying when the blessing ended
    EXPECT_FLOAT_EQ(Buff(b)->attackSpeed, 1);
}

TEST_F(SupportSkillTest, TimedAllyBuffsEndOnTheirBodyWhenTheCasterIsGoneFirst) {
    struct Case {
        const char* what;
        int kind;  // 0 blessing, 1 war cry, 2 spirit link
        // The wait leads just past the first cast: the blessing comes after T = 4 s, the other two
        // at battle start. The second number is the buff's own length.
        float wait, last;
    } cases[] = {
        {"blessing", 0, 4.1f, 5},
        {"war cry", 1, 0.1f, 4},
        {"spirit link", 2, 0.1f, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        chars->playerHeroList.clear();
        HeroSkill* caster = nullptr;
        if (c.kind == 0) caster = Caster<HeroSkillHumanHoly>(PlayerCell(3, 0), kStill);
        if (c.kind == 1) caster = Caster<HeroSkillOgerShamman>(PlayerCell(3, 0), kStill);
        if (c.kind == 2) caster = Caster<HeroSkillShamman>(PlayerCell(3, 0), kStill);
        GameObject* ally = Ally(1);
        SetSkill(caster->gameObject(), 9, 4);
        StartBattle();
        HoldCombat();
        Run(c.wait);
        ASSERT_FLOAT_EQ(Buff(ally)->addDamage, 9);
        // A removal that ran on the caster would be lost with it, so the buff has to end by itself
        // on the ally.
        engine::Destroy(caster->gameObject());
        Run(c.last);
        // The fields of all three kinds are checked in each case, so a leftover from any of them
        // shows.
        EXPECT_FLOAT_EQ(Buff(ally)->addDamage, 0);
        EXPECT_FLOAT_EQ(Buff(ally)->addAp, 0);
        EXPECT_FLOAT_EQ(Buff(ally)->attackSpeed, 0);
        EXPECT_FLOAT_EQ(Buff(ally)->moveSpeed, 0);
        EXPECT_FLOAT_EQ(Buff(ally)->buff.isOgerBuff, 0);
        EXPECT_FLOAT_EQ(Buff(ally)->buff.isShamanBuff, 0);
        engine::Destroy(ally);
        Step();
    }
}

TEST_F(SupportSkillTest, ShamanLinksItselfEveryCastAndTheLinksOverlapAtTSix) {
    auto* shaman = Caster<HeroSkillShamman>(PlayerCell(3, 0), kStill);
    shaman->GetComponent<HeroInfo>()->unitKey = "UnitOrcShaman";
    GameObject* other = Ally(1);
    other->GetComponent<HeroInfo>()->unitKey = "UnitOrcShaman";  // shamans are never candidates
    SetSkill(shaman->gameObject(), 7, 6);
    StartBattle();
    HoldCombat();
    GameObject* self = shaman->gameObject();
    // The other shaman is no candidate, so the link at battle start reaches just the caster.
    EXPECT_FLOAT_EQ(Buff(self)->addDamage, 7);
    EXPECT_FLOAT_EQ(Buff(other)->addDamage, 0);
    Run(6.1f);  // second cast: two links from 6 s to 10 s
    // Each link adds its own 7 and later takes back just that: links started at 0 s and 6 s give
    // 14 until the first ends at 10 s, then 7 remains.
    EXPECT_FLOAT_EQ(Buff(self)->addDamage, 14);
    EXPECT_FLOAT_EQ(Buff(self)->addAp, 14);
    Run(4);  // the first has ended
    EXPECT_FLOAT_EQ(Buff(self)->addDamage, 7);
}

TEST_F(SupportSkillTest, RetributionTurnsHitsMagicWithSd) {
    auto* pally = Caster<HeroSkillRetPally>(PlayerCell(3, 0), kStill);
    SetSkill(pally->gameObject(), 50, 6);
    StartBattle();
    HoldCombat();
    Run(6.1f);  // the cooldown has surely passed
    State(pally->gameObject())->GetDamage(nullptr, 1, 0, 0, 1, 0, 0);
    State(pally->gameObject())->GetDamage(nullptr, 1, 0, 0, 1, 0, 0);
    ASSERT_TRUE(pally->isWing);
    // The second hit arrives while the wing is up; raising it again would give 100.
    EXPECT_FLOAT_EQ(Buff(pally->gameObject())->addDamage, 50);  // one wing, not two
    AttackInfo hit(100, 0, 0, 1);
    pally->AddtionalAttackInfo(hit);
    // The physical 100 moves over to the magic part and the skill value 50 is added.
    EXPECT_FLOAT_EQ(hit.magicDamage, 150);
    EXPECT_FLOAT_EQ(hit.damage, 0);
    Run(8);
    EXPECT_FALSE(pally->isWing);
    EXPECT_FLOAT_EQ(Buff(pally->gameObject())->addDamage, 0);
    // The next wing needs a hit more than T after this one ended.
    State(pally->gameObject())->GetDamage(nullptr, 1, 0, 0, 1, 0, 0);
    // By now 8 s have passed since the wing was raised, more than T = 6, so the refusal shows that
    // the wait counts from the wing's end.
    EXPECT_FALSE(pally->isWing);
}

TEST_F(SupportSkillTest, FrenzyStacksStopAtTwentyAndEvenNoStackDoubles) {
    auto* berserker = Caster<HeroSkillOgerCheap>(PlayerCell(3, 0), kStill);
    SetSkill(berserker->gameObject(), 0, 1000);  // no frenzy in this test
    StartBattle();
    HoldCombat();
    struct Case {
        int swings;
        // The results follow 100 x (2 + 0.05 x stacks): no stack gives 200, one gives 205, and
        // twenty give 300, where the growth stops.
        float want;  // of a 100 damage record, outside the frenzy
    } cases[] = {{0, 200}, {1, 205}, {20, 300}, {25, 300}};
    // The swings add up over the cases: the third row adds 19 to the one already made, the fourth
    // 5 more.
    int done = 0;
    for (const auto& c : cases) {
        for (; done < c.swings; ++done) berserker->AfterAttack();
        // The call rewrites the record in place, so each case needs a new one.
        AttackInfo hit(100, 0, 0, 1);
        berserker->AddtionalAttackInfo(hit);
        EXPECT_FLOAT_EQ(hit.damage, c.want) << c.swings << " swings";
    }
    EXPECT_EQ(berserker->addDamageStack, 20);
}

TEST_F(SupportSkillTest, FrenzyMakesCriticalsSureAndGivesItAllBack) {
    auto* berserker = Caster<HeroSkillOgerCheap>(PlayerCell(3, 0), kStill);
    GameObject* body = berserker->gameObject();
    SetSkill(body, 0, 2);
    StartBattle();
    HoldCombat();
    Abil(body)->critical = 30;
    // Just past T = 2 s, so that the next swing can raise the frenzy.
    Run(2.1f);
    berserker->AfterAttack();
    ASSERT_TRUE(berserker->isWing);
    // The frenzy adds 100 to the unit's own 30. The later checks show that exactly this share is
    // taken back, leaving 30 and not 0.
    EXPECT_FLOAT_EQ(Abil(body)->critical, 130);
    EXPECT_FLOAT_EQ(Abil(body)->tempCriticalDamage, 30);
    EXPECT_FLOAT_EQ(Buff(body)->attackSpeed, 3);
    Run(5.1f);
    EXPECT_FALSE(berserker->isWing);
    EXPECT_FLOAT_EQ(Abil(body)->critical, 30);
    EXPECT_FLOAT_EQ(Abil(body)->tempCriticalDamage, 0);
    EXPECT_FLOAT_EQ(Buff(body)->attackSpeed, 0);
}

TEST_F(SupportSkillTest, HydraGainsAttackSpeedPerBasicKillOnly) {
    auto* hydra = Caster<HeroSkillHydra>(PlayerCell(3, 0), kStill);
    StartBattle();
    HoldCombat();
    // Each call with true adds 0.1, so five give 0.5 and the call with false adds nothing. The
    // victim may be null because only the flag is counted here.
    for (int i = 0; i < 5; ++i) hydra->AfterHit(nullptr, true);
    hydra->AfterHit(nullptr, false);
    EXPECT_NEAR(Buff(hydra->gameObject())->attackSpeed, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace skilltest
