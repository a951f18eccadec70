// Boss and raid boss skills: the minotaur's cleave and regeneration, the spider's death burst, the wolf's
// strike, the scorpion's shells, the shatter, the basic-hit tax, the hammer rain and the doom.
#include <gtest/gtest.h>

#include "SkillArmyFixture.h"
#include "game/battle/HitPath.h"
#include "game/skills/HeroSkillBossMinota.h"
#include "game/skills/HeroSkillBossSpider.h"
#include "game/skills/HeroSkillBossWolf.h"
#include "game/skills/HeroSkillRaid0.h"
#include "game/skills/HeroSkillRaid1.h"
#include "game/skills/HeroSkillRaid2.h"
#include "game/skills/HeroSkillScorpion.h"

using namespace legion;

namespace skilltest {
namespace {

using Move = HeroMoveControl::HeroMoveType;

// Tests boss skills by the exact health they take or give back, with numbers chosen so that a
// wrong order or a doubled hit changes the sum. Effects on hit are started through a delivered
// record or a direct call to GenHitEffect, while shells, rains and stances run on the clock.
// Several effects depend on the game state or on the boss's current combat target, so tests set
// these by hand before the hit.
class BossSkillTest : public SkillArmyTest {
  protected:
    // The damage has no default here, because cleaves and taxes are worked out from it and each
    // expected number rests on the value passed in.
    static void BasicHit(HeroSkill* attacker, GameObject* target, float dmg) {
        AttackInfo info = Abil(attacker->gameObject())->BasicAttackInfo(dmg, 0, target);
        attacker->AddtionalAttackInfo(info);
        DeliverHit(info);
    }
};

TEST_F(BossSkillTest, MinotaurCleavesTheTargetsNeighboursOfItsMoveType) {
    auto* minotaur = Caster<HeroSkillBossMinota>(PlayerCell(0, 3), kStill);
    GameObject* struck = Dummy(EnemyCell(1, 3), false);
    GameObject* left = Dummy(EnemyCell(1, 2), false);
    GameObject* right = Dummy(EnemyCell(1, 4), false);
    GameObject* behind = Dummy(EnemyCell(2, 3), false);
    GameObject* far = Dummy(EnemyCell(3, 3), false);
    // Armour of 100 halves the blow, so this neighbour loses 20 where the others lose 40. A cleave
    // that reused the struck unit's reduced damage would take 40 here too.
    Abil(behind)->armor = 100;  // each neighbour through its own armour
    StartBattle();
    HoldCombat();
    // The cleave works only in the play state, so it is set before the first hit. The second hit,
    // after the switch to the menu state, must leave the neighbour's loss at 40.
    game->gameState = ZRGameManager::GAME_STATE_PLAY;
    BasicHit(minotaur, struck, 40);
    EXPECT_FLOAT_EQ(Lost(struck), 40);  // not a second time
    EXPECT_FLOAT_EQ(Lost(left), 40);
    EXPECT_FLOAT_EQ(Lost(right), 40);
    EXPECT_FLOAT_EQ(Lost(behind), 20);
    EXPECT_FLOAT_EQ(Lost(far), 0);
    // Out of play nobody is splashed.
    game->gameState = ZRGameManager::GAME_STATE_MENU;
    BasicHit(minotaur, struck, 40);
    EXPECT_FLOAT_EQ(Lost(left), 40);
}

TEST_F(BossSkillTest, MinotaurRegainsSdInFifteenHealsOverTwoPointEightSeconds) {
    auto* minotaur = Caster<HeroSkillBossMinota>(PlayerCell(0, 3), kStill);
    GameObject* body = minotaur->gameObject();
    SetSkill(body, 30, 1000);
    StartBattle();
    HoldCombat();
    // Health is set low so that the full 30 fits below the maximum; otherwise the cap could hide a
    // missing or an extra heal.
    Abil(body)->curHP = 10;
    minotaur->SkillHit();
    EXPECT_FLOAT_EQ(Abil(body)->curHP, 12);  // the first heal at once, then every 0.2 s
    // At 2.5 s there have been 13 heals, the first one and 12 more, which gives 10 + 26 = 36. The
    // last of the 15 comes at 2.8 s, so the total of 40 is checked only after that.
    Run(2.5f);
    EXPECT_LT(Abil(body)->curHP, 40);
    Run(1);
    EXPECT_FLOAT_EQ(Abil(body)->curHP, 40);  // 15 heals of 2
    Run(1);
    EXPECT_FLOAT_EQ(Abil(body)->curHP, 40);
}

TEST_F(BossSkillTest, SpiderBurstsOnEveryDeathByAHitButNotByTrueDamage) {
    // Each case kills the spider with 100 damage against 50 health, so the way it dies is the only
    // difference between them. The test uses a separate path for each: a delivered record,
    // GetDamage and GetDamageConst.
    struct Case {
        const char* what;
        int death;  // 0 basic hit, 1 skill damage, 2 true damage
        bool burst;
    } cases[] = {{"a basic hit", 0, true}, {"skill damage", 1, true}, {"true damage", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        chars->playerHeroList.clear();
        chars->enemyHeroList.clear();
        auto* spider = Caster<HeroSkillBossSpider>(EnemyCell(1, 3),
                                                   {.isPlayer = false, .hp = 50, .detect = 0.5f, .speed = 0});
        SetSkill(spider->gameObject(), 25);
        GameObject* near = Dummy(EnemyCell(0, 3), true);  // beside the spider
        GameObject* killer = Dummy(PlayerCell(3, 3), true);
        StartBattle();
        HoldCombat();
        HeroStateControl* st = State(spider->gameObject());
        if (c.death == 0) {
            AttackInfo info = Abil(killer)->BasicAttackInfo(100, 0, spider->gameObject());
            DeliverHit(info);
        } else if (c.death == 1) {
            st->GetDamage(killer, 100, 0, 0, 1, 0, 0);
        } else {
            st->GetDamageConst(100);
        }
        EXPECT_TRUE(st->isDying);
        // The burst has already landed when the killing call returns, as no frame runs in between.
        // The neighbour must lose the skill value or nothing at all.
        EXPECT_FLOAT_EQ(Lost(near), c.burst ? 25.0f : 0.0f);
        for (GameObject* b : {spider->gameObject(), near, killer}) engine::Destroy(b);
        Step();
    }
}

TEST_F(BossSkillTest, WolfStrikesTheWalkingEnemiesAroundItsPrey) {
    auto* wolf = Caster<HeroSkillBossWolf>(PlayerCell(0, 3), kStill);
    SetSkill(wolf->gameObject(), 35);
    GameObject* prey = Dummy(EnemyCell(0, 3), false);
    GameObject* beside = Dummy(EnemyCell(1, 4), false);
    GameObject* flyer = Body(
        EnemyCell(1, 2), {.isPlayer = false, .detect = 0.5f, .speed = 0, .move = Move::HERO_MOVE_TYPE_FLY});
    StartBattle();
    HoldCombat();
    // The strike looks up the combat target when the hit event comes, so changing the target
    // between two calls is enough to test both outcomes with one wolf.
    State(wolf->gameObject())->target = CastleBlock(Vec3{0, 0, -9});
    wolf->SkillHit();  // a castle block: nothing
    EXPECT_FLOAT_EQ(Lost(prey), 0);
    State(wolf->gameObject())->target = prey;
    wolf->SkillHit();
    EXPECT_FLOAT_EQ(Lost(prey), 35);
    EXPECT_FLOAT_EQ(Lost(beside), 35);
    EXPECT_FLOAT_EQ(Lost(flyer), 0);
}

TEST_F(BossSkillTest, ScorpionShellCancelsPhysicalDamageAndOverlappingShellsHoldUntilTheLast) {
    auto* scorpion = Caster<HeroSkillScorpion>(PlayerCell(0, 3), {.hp = 1000, .detect = 0.5f, .speed = 0});
    GameObject* body = scorpion->gameObject();
    StartBattle();
    HoldCombat();
    scorpion->SkillHit();
    // The blow mixes 500 physical and 300 magic damage. Only the 300 gets through, so the shell
    // stops physical damage and not the whole hit. The attacker is null, and the damage is still
    // counted.
    State(body)->GetDamage(nullptr, 500, 0, 0, 1, 300, 0);
    EXPECT_FLOAT_EQ(Lost(body), 300);
    Run(3);
    scorpion->SkillHit();  // a second shell before the first ends
    // The shells start at 0 and 3 s and last 5 s each. At 5.1 s the first has run out, and if it
    // simply cleared the flag, it would end the second one too; that one lasts until 8 s.
    Run(2.1f);             // the first has ended: the second still holds
    EXPECT_TRUE(scorpion->isShield);
    Run(3);
    EXPECT_FALSE(scorpion->isShield);
}

TEST_F(BossSkillTest, ShatterAddsFifteenPercentOfWhatIsLeftAndTakesHalfPhysicalDamage) {
    auto* colossus = Caster<HeroSkillRaid0>(PlayerCell(0, 3), {.hp = 1000, .detect = 0.5f, .speed = 0});
    SetSkill(colossus->gameObject(), 200);
    GameObject* target = Dummy(EnemyCell(1, 3), false, 1000);
    GameObject* beside = Dummy(EnemyCell(1, 4), false, 1000);
    StartBattle();
    HoldCombat();
    game->gameState = ZRGameManager::GAME_STATE_PLAY;
    State(colossus->gameObject())->target = target;
    AttackInfo hit = Abil(colossus->gameObject())->BasicAttackInfo(0, 0, target);
    colossus->GenHitEffect(hit);
    // The order matters: 15 percent is taken from the 800 left after the first 200, which makes
    // 120. Taken from the full 1000 it would be 150, and the loss would come to 350.
    EXPECT_FLOAT_EQ(Lost(target), 320);  // 200, then 0.15 x 800
    EXPECT_FLOAT_EQ(Lost(beside), 320);
    EXPECT_TRUE(State(beside)->isStun);
    // Its own armour: physical halved, magic in full.
    State(colossus->gameObject())->GetDamage(nullptr, 300, 0, 0, 1, 0, 0);
    EXPECT_FLOAT_EQ(Lost(colossus->gameObject()), 150);
    State(colossus->gameObject())->GetDamage(nullptr, 0, 0, 0, 1, 100, 0);
    EXPECT_FLOAT_EQ(Lost(colossus->gameObject()), 250);
}

TEST_F(BossSkillTest, RaidBossesTaxTwentyPercentOfTheCurrentHealthOfUnitsOnly) {
    // Both bosses share one test because their tax follows the same rule. The base pointer lets
    // the same steps run for either kind.
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "forge lord" : "demon king");
        chars->playerHeroList.clear();
        chars->enemyHeroList.clear();
        HeroSkill* boss = kind == 0
                              ? static_cast<HeroSkill*>(Caster<HeroSkillRaid1>(PlayerCell(0, 3), kStill))
                              : Caster<HeroSkillRaid2>(PlayerCell(0, 3), kStill);
        SetSkill(boss->gameObject(), 0, 1000);
        GameObject* target = Dummy(EnemyCell(0, 3), false, 1000);
        StartBattle();
        HoldCombat();
        game->gameState = ZRGameManager::GAME_STATE_PLAY;
        State(boss->gameObject())->target = target;
        BasicHit(boss, target, 500);
        EXPECT_FLOAT_EQ(Abil(target)->curHP, 400);  // 500 taken, then 0.2 x 500
        GameObject* block = CastleBlock(Vec3{0, 0, -9});
        // The record still names the unit, but the boss's combat target is now a castle block. The
        // unit's health stays at 400, so it is the combat target that decides whether the tax is
        // taken.
        State(boss->gameObject())->target = block;
        AttackInfo info = Abil(boss->gameObject())->BasicAttackInfo(10, 0, target);
        boss->GenHitEffect(info);
        EXPECT_FLOAT_EQ(Abil(target)->curHP, 400);
        for (GameObject* b : {boss->gameObject(), target, block}) engine::Destroy(b);
        Step();
    }
}

TEST_F(BossSkillTest, HammerRainRaisesAMinionBesideEachVictim) {
    auto* lord = Caster<HeroSkillRaid1>(EnemyCell(0, 3), {.isPlayer = false, .detect = 0.5f, .speed = 0});
    lord->genUnit = SummonTemplate("TestImp");
    SetSkill(lord->gameObject(), 20, 10);
    GameObject* victim = Placed(PlayerCell(1, 3), true, 1000);
    StartBattle();
    HoldCombat();
    // The play state is set before the clock runs, so that the rain is tested under the conditions
    // of a running battle.
    game->gameState = ZRGameManager::GAME_STATE_PLAY;
    // lastTime starts at the clock's origin: the first rain comes once the clock passes T.
    Run(9.8f);
    EXPECT_FALSE(lord->isImol);
    Run(0.8f);
    ASSERT_TRUE(lord->isImol);
    // The rain lasts 3 s and its last hammer needs one more second to land, so 4.5 s covers both
    // before the damage is added up.
    Run(4.5f);
    EXPECT_FALSE(lord->isImol);
    // Ten hammer calls in 3 s, each landing 1 s later: 20 magic damage, a stun and a minion.
    EXPECT_NEAR(Lost(victim), 200, 20.5f);
    size_t minions = 0;
    // The minions fight for the boss, so they are looked for on the enemy side, and isSpawn tells
    // them from squads that were placed.
    for (GameObject* root : SquadsOf(false))
        if (root->GetComponent<UnitSet>()->isSpawn) ++minions;
    EXPECT_GE(minions, 5u);
}

TEST_F(BossSkillTest, DoomTakesThirtyFivePercentFromEveryOpposingBodySummonsIncluded) {
    auto* king = Caster<HeroSkillRaid2>(EnemyCell(0, 3), {.isPlayer = false, .detect = 0.5f, .speed = 0});
    GameObject* near = Placed(PlayerCell(0, 3), true, 100);
    GameObject* far = Placed(PlayerCell(3, 0), true, 200);
    StartBattle();
    HoldCombat();
    game->gameState = ZRGameManager::GAME_STATE_PLAY;
    UnitSet* summon = legion->GenerateSpawnUnitRandomPos(*SummonTemplate("TestImp")->GetComponent<HeroInfo>(),
                                                         CellOf(far), true);
    ASSERT_NE(summon, nullptr);
    GameObject* raised = summon->transform()->GetChild(0)->gameObject();
    // The stance is started directly, without waiting for a cast. The coroutine's first part runs
    // at once, so the losses can be read before any frame has passed.
    king->StartCoroutine(king->MagicBuff(7));
    EXPECT_FLOAT_EQ(Lost(near), 35);
    // The doom takes a share and not a fixed amount: 35 percent of 200 is 70, and of 100 it is 35.
    EXPECT_FLOAT_EQ(Lost(far), 70);
    EXPECT_FLOAT_EQ(Lost(raised), 35);
    EXPECT_TRUE(State(far)->isStun);
    EXPECT_TRUE(king->isMagic);
    // During the stance every basic hit is purely magic with SD added.
    SetSkill(king->gameObject(), 50);
    AttackInfo hit(100, 0, 0, 1);
    king->AddtionalAttackInfo(hit);
    EXPECT_FLOAT_EQ(hit.magicDamage, 150);
    EXPECT_FLOAT_EQ(hit.damage, 0);
}

TEST_F(BossSkillTest, ASecondDoomRestartsTheStance) {
    auto* king = Caster<HeroSkillRaid2>(EnemyCell(0, 3),
                                        {.isPlayer = false, .range = 1.5f, .detect = 0.5f, .speed = 0});
    GameObject* foe = Dummy(PlayerCell(0, 3), true, 1e6f);
    SetSkill(king->gameObject(), 0, 5);
    StartBattle();
    HoldCombat();
    Engage(king->gameObject(), foe);
    // The foe is moved to a distance of 1, inside the boss's range of 1.5, so that the two can
    // really fight and the boss casts by itself.
    foe->transform()->SetPosition(king->transform()->position() + Vec3{0, 0, 1});
    // Casts come within [2, 3] s and then every 5 s; the stance lasts 7 s from each.
    float firstCast = -1;
    for (int i = 0; i < 4 * 60 && firstCast < 0; ++i) {
        Step();
        if (king->isMagic) firstCast = engine::Time::time();
    }
    ASSERT_GT(firstCast, 0);
    Run(5.1f);  // the second cast; then no more
    king->animationContol->isAttacking = false;
    // This check is about 11.5 s after the first cast. The second cast, at about 5 s, holds the
    // stance until about 12 s, so it is still on here and gone one second later.
    Run(6.4f);  // one stance alone would have ended 7 s after the first cast
    EXPECT_TRUE(king->isMagic);
    Run(1);
    EXPECT_FALSE(king->isMagic);
}

}  // namespace
}  // namespace skilltest
