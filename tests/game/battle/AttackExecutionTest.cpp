// Attack execution: swing speed, the attack loop's timing, clip events, melee hits and castle damage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AttackFixture.h"
#include "engine/core/Debug.h"
#include "game/battle/AnimationLis.h"
#include "game/flow/ZRGameManager.h"

using namespace legion;

namespace attacktest {
namespace {

constexpr uint32_t kLow = 0;             // a float draw gives the low end of its range
constexpr uint32_t kHigh = 0xFFFFFFFFu;  // ... the high end
// The clock moves in whole steps, so an action due at a given time may come up to a frame late;
// the timing checks below count their slack in this unit.
constexpr float kFrame = 1.0f / 60.0f;

struct SwingCase {
    const char* what;
    float interval;
    uint32_t roll;
    std::string trigger;
    std::string clip;
    // The three expected values are the rolled interval, the clip speed that the animator gets,
    // and the idle time left after the clip.
    float expectRoll;
    float expectF1;
    float expectRemain;
};

TEST_F(AttackTest, SwingClipIsFittedToTheRolledInterval) {
    // The roll is 0.8 or 1.2 times the interval. The clip is fitted to the roll but to no more
    // than 1.5 s, and the rest is idle time. Interval 2.0 with a low roll gives 1.6, so a 0.8 s
    // clip plays at 0.8 / 1.5 and 0.1 s remains. A clip name the controller lacks counts as 1.0 s
    // long.
    const SwingCase cases[] = {
        {"short roll", 1.0f, kLow, "Attack1", "Attack1", 0.8f, 0.8f / 0.8f, 0},
        {"long roll", 1.0f, kHigh, "Attack1", "Attack1", 1.2f, 0.8f / 1.2f, 0},
        {"interval over 1.5", 2.0f, kLow, "Attack1", "Attack1", 1.6f, 0.8f / 1.5f, 0.1f},
        {"longer clip", 2.0f, kHigh, "Attack2", "Attack2", 2.4f, 1.2f / 1.5f, 0.9f},
        {"trigger without clip", 1.0f, kLow, "Attack1", "NoSuchClip", 0.8f, 1.0f / 0.8f, 0},
    };
    for (const auto& c : cases) {
        // Drops the fixed source of the previous row, so that only the swing draws the fixed value
        // and the making of the attacker does not.
        engine::Random::ResetSource();
        AnimationContol* drv = MakeAttacker(c.interval, {c.trigger}, {c.clip});
        FixRolls(c.roll);
        drv->HitStart();
        auto* anim = attacker->GetComponent<engine::Animator>();
        EXPECT_NEAR(drv->ranAttackSpeed, c.expectRoll, 1e-5f) << c.what;
        EXPECT_NEAR(anim->GetFloat("AttackF1"), c.expectF1, 1e-5f) << c.what;
        EXPECT_NEAR(drv->animRemainSpeed, c.expectRemain, 1e-5f) << c.what;
        EXPECT_TRUE(anim->IsInState(c.trigger)) << c.what;
        engine::Destroy(attacker);
        Step();
    }
}

TEST_F(AttackTest, LoopStandsIdleForTheRestOfTheIntervalThenSwings) {
    AnimationContol* drv = MakeAttacker(1.25f);
    FixRolls(kLow);  // every interval rolls 0.8 x 1.25 = 1.0
    float t0 = engine::Time::time();
    drv->StartGame();
    // The interval counts from StartGame, not from AttackStart: the attack begins at 0.3 s, yet
    // the swing is due at 1.0 s and not at 1.3 s.
    RunUntil(t0 + 0.3f);
    drv->AttackStart();
    EXPECT_TRUE(drv->isAttacking);
    RunUntil(t0 + 0.95f);
    EXPECT_EQ(skill->afterAttack, 0);
    RunUntil(t0 + 1.0f + 2 * kFrame);
    EXPECT_EQ(skill->afterAttack, 1);
    EXPECT_NEAR(drv->lastAttackTime, t0 + 1.0f, 2 * kFrame);
}

TEST_F(AttackTest, LoopSwingsAtOnceAfterALongPause) {
    AnimationContol* drv = MakeAttacker(1.0f);
    drv->StartGame();
    // Two seconds exceed the longest roll of 1.2, so the swing is already due and has to happen
    // inside AttackStart, with no frame stepped before the check.
    RunUntil(engine::Time::time() + 2.0f);
    drv->AttackStart();
    EXPECT_EQ(skill->afterAttack, 1);
    // A second start while the loop runs starts nothing more.
    drv->AttackStart();
    EXPECT_EQ(skill->afterAttack, 1);
}

TEST_F(AttackTest, SeededLoopSwingsOnIntervalsWithinTheRolledRange) {
    AnimationContol* drv = MakeAttacker(1.0f);
    drv->StartGame();
    drv->AttackStart();
    std::vector<float> gaps;
    // A swing replaces ranAttackSpeed with the next interval, so the value that governs the coming
    // gap has to be saved before that swing.
    float last = drv->lastAttackTime, rolled = drv->ranAttackSpeed;
    float end = engine::Time::time() + 20.0f;
    while (engine::Time::time() < end) {
        Step();
        // A changed lastAttackTime is the sign of a swing; the loop reads it after every step, so
        // two swings a frame or more apart are not merged.
        if (drv->lastAttackTime != last) {
            float gap = drv->lastAttackTime - last;
            // Each swing waits exactly the interval the previous swing rolled (to the frame).
            EXPECT_GE(gap, rolled - 1e-4f);
            EXPECT_LE(gap, rolled + kFrame + 1e-4f);
            gaps.push_back(gap);
            last = drv->lastAttackTime;
            rolled = drv->ranAttackSpeed;
            EXPECT_GE(rolled, 0.8f);
            EXPECT_LE(rolled, 1.2f);
        }
    }
    // At the longest roll a gap is about 1.22 s with its frame of delay, so 20 s hold at least 16
    // swings.
    ASSERT_GE(gaps.size(), 15u);
    auto [mn, mx] = std::minmax_element(gaps.begin(), gaps.end());
    EXPECT_GT(*mx - *mn, 0.05f) << "intervals are randomised";
    // The first gap runs from the battle start, which makes no swing itself.
    EXPECT_EQ(skill->afterAttack, static_cast<int>(gaps.size()));
}

TEST_F(AttackTest, StunnedUnitKeepsWaitingButMakesNoSwing) {
    AnimationContol* drv = MakeAttacker(1.0f);
    auto* state = attacker->GetComponent<HeroStateControl>();
    drv->StartGame();
    RunUntil(engine::Time::time() + 2.0f);
    drv->AttackStart();
    ASSERT_EQ(skill->afterAttack, 1);
    state->isStun = true;
    // Longer than two of the longest intervals, so a swing would surely have come due. The loop
    // itself has to survive the stun, which isAttacking shows.
    RunUntil(engine::Time::time() + 3.0f);
    EXPECT_EQ(skill->afterAttack, 1);
    EXPECT_TRUE(drv->isAttacking);
    state->isStun = false;
    RunUntil(engine::Time::time() + 1.2f + 2 * kFrame);
    // Not an exact count: a swing soon after the stun ends may be followed by another, since a
    // roll can be as short as 0.8 s.
    EXPECT_GE(skill->afterAttack, 2);
}

TEST_F(AttackTest, WalkOrderStopsTheLoop) {
    AnimationContol* drv = MakeAttacker(1.0f);
    drv->StartGame();
    RunUntil(engine::Time::time() + 2.0f);
    drv->AttackStart();
    drv->WalkToTarget(1);
    EXPECT_FALSE(drv->isAttacking);
    RunUntil(engine::Time::time() + 3.0f);
    EXPECT_EQ(skill->afterAttack, 1);
    // The test controller plays Walk instead of Idle when AttackF2 is above 0.5, so the value 1 is
    // what makes the body walk.
    EXPECT_FLOAT_EQ(attacker->GetComponent<engine::Animator>()->GetFloat("AttackF2"), 1);
}

TEST_F(AttackTest, BodyLyingDeadRisesAfterOneAndAHalfSecondsUnlessOrderedToWalk) {
    for (bool walk : {false, true}) {
        // Built by hand because MakeAttacker steps the first frame itself, and the two animation
        // types have to be set before that frame.
        attacker = MakeBody("Risen", true, Vec3{}, 1.0f);
        auto* drv = attacker->AddComponent<AnimationContol>();
        drv->animationType = ANIMTYPE_DIE;
        drv->animationTypeFix = ANIMTYPE_SHORD;
        Step();
        auto* anim = attacker->GetComponent<engine::Animator>();
        EXPECT_TRUE(anim->GetBool("DieAndRevive"));
        if (walk) drv->WalkToTarget(1);
        RunUntil(engine::Time::time() + 1.6f);
        // Read 0.1 s after the delay ends. Left alone, the body takes the type stored in
        // animationTypeFix; a walk order given during the delay leaves it at ANIMTYPE_DIE and
        // ReviveStart is not entered.
        EXPECT_EQ(drv->animationType, walk ? ANIMTYPE_DIE : ANIMTYPE_SHORD) << walk;
        EXPECT_EQ(anim->IsInState("ReviveStart"), !walk) << walk;
        engine::Destroy(attacker);
        Step();
    }
}

TEST_F(AttackTest, DeathStopsTheLoopAndLeavesItsEffectForThreeSeconds) {
    int made = 0;
    const engine::Prefab* fx = engine::Prefabs::Register("TestDieEffect", [&made](GameObject& root) {
        root.SetTag("Finish");
        ++made;
    });
    AnimationContol* drv = MakeAttacker(1.0f);
    drv->dieEffect = fx;
    drv->StartGame();
    // Started right after StartGame, so the first swing is at least 0.8 s away. Die comes before
    // it, which is why the count at the end is 0.
    drv->AttackStart();
    drv->Die();
    EXPECT_FALSE(drv->isAttacking);
    EXPECT_TRUE(attacker->GetComponent<engine::Animator>()->IsInState("Die"));
    EXPECT_EQ(made, 1);
    RunUntil(engine::Time::time() + 2.9f);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Finish").size(), 1u);
    RunUntil(engine::Time::time() + 0.2f);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Finish").empty());
    EXPECT_EQ(skill->afterAttack, 0);
}

// ---- Clip events and melee hits ---------------------------------------------------------------

TEST_F(AttackTest, ImpactEventLandsAMeleeHitOnTheSwingsTarget) {
    AnimationContol* drv = MakeAttacker(1.0f);
    GameObject* target = MakeTarget();
    auto* victim = target->GetComponent<HeroAbillity>();
    attacker->GetComponent<HeroStateControl>()->target = target;
    drv->HitStart();
    // At a clip speed of 0.8 / roll the event falls at half the roll, for example at 0.45 s for a
    // roll of 0.9. The fixture's seed makes the roll repeat from run to run.
    RunUntil(engine::Time::time() + 0.5f);  // the Hit event at 0.4 of a 0.8 s clip fitted to the roll
    EXPECT_EQ(skill->additional, 1);
    EXPECT_EQ(skill->genHit, 1);
    EXPECT_LT(victim->curHP, 1000);
    // The record passed to GenHitEffect has to carry the amounts really taken from the hit points,
    // physical and magic together.
    EXPECT_FLOAT_EQ(skill->lastDelivered.damage + skill->lastDelivered.magicDamage, 1000 - victim->curHP);
}

TEST_F(AttackTest, ImpactEventIsDroppedWhenTheTargetChangedOrIsDying) {
    AnimationContol* drv = MakeAttacker(1.0f);
    GameObject* first = MakeTarget(Vec3{0, 0, 1});
    GameObject* second = MakeTarget(Vec3{1, 0, 1});
    auto* state = attacker->GetComponent<HeroStateControl>();

    state->target = first;
    drv->HitStart();
    state->target = second;  // retargeted during the swing
    // The impact falls at 0.6 s at the latest, for a roll of 1.2, so this wait covers it and the
    // whole swing before the next part starts.
    RunUntil(engine::Time::time() + 1.5f);
    EXPECT_FLOAT_EQ(first->GetComponent<HeroAbillity>()->curHP, 1000);
    EXPECT_FLOAT_EQ(second->GetComponent<HeroAbillity>()->curHP, 1000);

    state->target = second;
    drv->HitStart();
    // Set between the start of the swing and its impact: the target is still the same one, so only
    // the dying flag can drop this hit.
    second->GetComponent<HeroStateControl>()->isDying = true;
    RunUntil(engine::Time::time() + 1.5f);
    EXPECT_FLOAT_EQ(second->GetComponent<HeroAbillity>()->curHP, 1000);

    state->target = first;
    drv->HitStart();
    engine::Destroy(first);  // gone before the impact
    RunUntil(engine::Time::time() + 1.5f);
    // The counters run over all three swings, so zero here means that none of them reached a skill
    // hook.
    EXPECT_EQ(skill->genHit, 0);
    EXPECT_EQ(skill->additional, 0);
}

TEST_F(AttackTest, MagicAttackersMeleeHitIsMagicDamage) {
    AnimationContol* drv = MakeAttacker(1.0f);
    attacker->GetComponent<HeroAbillity>()->unitType = UNIYTYPE::MAGIC;
    GameObject* target = MakeTarget();
    attacker->GetComponent<HeroStateControl>()->target = target;
    drv->HitStart();
    RunUntil(engine::Time::time() + 1.0f);
    ASSERT_EQ(skill->genHit, 1);
    EXPECT_FLOAT_EQ(skill->lastDelivered.damage, 0);
    EXPECT_GT(skill->lastDelivered.magicDamage, 0);
}

// ---- Castle blocks ----------------------------------------------------------------------------

struct CastleCase {
    const char* what;
    HeroInfo::GroupType group;
    // Runs StartInit while the game is in its play state, which brings a single model's castle
    // damage down from 3 to 1.
    bool setUpDuringPlay;
    float expectLoss;
};

TEST_F(AttackTest, MeleeHitOnACastleBlockCostsTheAttackersCastleDamage) {
    GameObject* managers = GameObject::Create("Managers");
    auto* game = managers->AddComponent<ZRGameManager>();
    GameObject* blockObj = GameObject::Create("Block");
    blockObj->layer = engine::layers::kEnemyCasle;
    blockObj->AddComponent<engine::BoxCollider>();
    blockObj->AddComponent<CasleBlock>()->isPlayer = false;

    const CastleCase cases[] = {
        {"single-model squad", HeroInfo::GroupType::GroupTypeAlone, false, 3},
        {"three-body squad", HeroInfo::GroupType::GroupTypeNormal, false, 1},
        {"five-body squad", HeroInfo::GroupType::GroupTypeThird, false, 1},
        {"single model made during a battle", HeroInfo::GroupType::GroupTypeAlone, true, 1},
    };
    for (const auto& c : cases) {
        GameObject* body = MakeBody("Attacker", true, Vec3{0, 0, 0}, 1.0f);
        // The squad type has to be set before the first frame, so the body is not made with
        // MakeAttacker.
        body->GetComponent<HeroInfo>()->type = c.group;
        auto* cs = body->AddComponent<CountSkill>();
        auto* drv = body->AddComponent<AnimationContol>();
        drv->attackAnimList = {"Attack1"};
        drv->attackAnimNameList = {"Attack1"};
        auto* state = body->GetComponent<HeroStateControl>();
        if (c.setUpDuringPlay) {
            game->gameState = ZRGameManager::GAME_STATE_PLAY;
            state->StartInit();
            // Back to the menu state before the step, so the play state is seen by the StartInit
            // call alone.
            game->gameState = ZRGameManager::GAME_STATE_MENU;
        }
        Step();
        state->target = blockObj;
        // The rows share one castle and its loss adds up, from 100 to 97, 96, 95 and 94, so each
        // row measures against its own start.
        float before = castleHP->curEnemyCastleHP;
        drv->HitStart();
        RunUntil(engine::Time::time() + 1.0f);
        EXPECT_FLOAT_EQ(before - castleHP->curEnemyCastleHP, c.expectLoss) << c.what;
        EXPECT_FLOAT_EQ(castleHP->curPlayerCastleHP, 100) << c.what;
        EXPECT_EQ(cs->afterHit, 1) << c.what;
        EXPECT_EQ(cs->genHit, 0) << c.what << ": no unit hit effect on a castle";
        engine::Destroy(body);
        Step();
    }
}

TEST_F(AttackTest, CastleBlockIgnoresAHitWithoutAttacker) {
    GameObject* blockObj = GameObject::Create("Block");
    auto* block = blockObj->AddComponent<CasleBlock>();
    block->isPlayer = true;
    AttackInfo info(500, 0, 0, 0, 1);
    // The 500 damage would empty the castle of 100 if it counted, so an unchanged value shows that
    // the whole hit was dropped.
    block->GetDamage(info);
    EXPECT_FLOAT_EQ(castleHP->curPlayerCastleHP, 100);
    block->GetDamage(7.0f);  // a skill's hit
    EXPECT_FLOAT_EQ(castleHP->curPlayerCastleHP, 93);
}

TEST_F(AttackTest, AnimationListenerFiresOnlyIndicesInRange) {
    GameObject* go = GameObject::Create("Lis");
    auto* lis = go->AddComponent<AnimationLis>();
    int fired = 0;
    // The handlers add different amounts, so a total of 10 can only mean that the second ran once
    // and the first did not run.
    lis->events = {[&] { ++fired; }, [&] { fired += 10; }};
    std::vector<std::string> errors;
    engine::Debug::SetListener([&](engine::LogLevel level, std::string_view msg) {
        if (level == engine::LogLevel::Error) errors.emplace_back(msg);
    });
    lis->EventCall(1);
    // The nearest indices outside a list of two: one below the start and one past the end. Each
    // has to log one error and call no handler.
    lis->EventCall(-1);
    lis->EventCall(2);
    // Removed before the checks, because the listener refers to a local vector and a failed
    // assertion would leave the test with it still installed.
    engine::Debug::SetListener(nullptr);
    EXPECT_EQ(fired, 10);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Index out of range");
}

}  // namespace
}  // namespace attacktest
