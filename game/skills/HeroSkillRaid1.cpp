// HeroSkillRaid1: the hammer rain and its minions.
#include "game/skills/HeroSkillRaid1.h"

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Alternates between a pause and a rain of hammers on nearby enemies. StartImol is the clock:
// while isImol is off it refreshes the candidates and starts AttackSpeedBuff when the pause is
// over; while it is on, each turn sends one candidate to StartEffect. From there HitHammerGen
// lands the hit after the fall, and Gen raises a minion near the victim.
LEGION_REGISTER_SKILL(HeroSkillRaid1);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr float kArmour = 0.5f;
constexpr float kTax = 0.2f;
constexpr float kTurn = 0.3f;
constexpr float kRainTime = 3;
constexpr float kReach = 20;
constexpr Vec3 kHammerAbove{0, 15, 0};
// Shared by the hammer's lifetime, its fall and the wait before the hit, which keeps the blow in
// step with the picture.
constexpr float kFall = 1;
constexpr float kImpactScale = 2;
constexpr float kImpactLife = 2;
constexpr float kStun = 1;
}  // namespace

void HeroSkillRaid1::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Sound("skillSound3", skillSound3);
    v.Text("genUnitKey", genUnitKey);
    v.Template("hammerBuffStunHit", hammerBuffStunHit);
}

void HeroSkillRaid1::InitSkill() {
    randomList.clear();
    isImol = false;
    HeroSkill::InitSkill();
}

void HeroSkillRaid1::ActiveBuff() {
    StartCoroutine(StartImol(GetSkillTime()));
}

void HeroSkillRaid1::ReduceDamage(AttackInfo& dmg) {
    dmg.damage *= kArmour;
}

void HeroSkillRaid1::GenHitEffect(AttackInfo& /*target*/) {
    M::BasicHitTax(*this, kTax);
}

engine::Routine HeroSkillRaid1::StartImol(float delay) {
    // With T = 20 the loop takes its first turn after 8 to 12 s plus 0.3 s.
    co_await engine::Wait(M::DrawWindow(delay, 0.4f, 0.6f));
    co_await engine::Wait(kTurn);
    while (true) {
        if (!isImol) {
            // T counts from the end of the last rain, not its start: with T = 20 and a rain that
            // ended at 33 s, the next begins on the first turn after 53 s.
            if (delay < engine::Time::time() - lastTime)
                StartCoroutine(AttackSpeedBuff(gameObject(), kRainTime));
            // The search of this turn; a rain started now keeps it for its whole length.
            bool isPlayer = M::Side(*this);
            int layer = isPlayer ? engine::layers::kEnemy : engine::layers::kPlayer;
            list.clear();
            randomList.clear();
            for (engine::Collider* c : engine::Physics::OverlapSphere(transform()->position(), kReach,
                                                                      engine::LayerMask::Bit(layer))) {
                list.emplace_back(c->gameObject());
                auto* st = c->gameObject()->GetComponent<HeroStateControl>();
                // Keeps only living units of the other side; list above takes every body found.
                if (st && !st->isDying && st->isPlayer != isPlayer) randomList.emplace_back(st);
            }
        }
        if (isImol && !randomList.empty()) {
            M::Play(skillSound3);
            int i = engine::Random::Range(0, static_cast<int>(randomList.size()));
            // The candidate may have died or vanished since the search. StartEffect then does
            // nothing, so this turn passes with the sound alone.
            StartEffect(randomList[static_cast<size_t>(i)].get());
        }
        co_await engine::Wait(kTurn);
    }
}

// Holds isImol for the length of the rain, about ten turns of 0.3 s in 3 s; the target argument is
// ignored.
engine::Routine HeroSkillRaid1::AttackSpeedBuff(engine::Ref<engine::GameObject> /*target*/, float time) {
    isImol = true;
    M::Play(skillSound);
    co_await engine::Wait(time);
    lastTime = engine::Time::time();
    isImol = false;
}

void HeroSkillRaid1::StartEffect(HeroStateControl* target) {
    if (!target || target->isDying) return;
    if (engine::GameObject* hammer =
            M::SpawnCopy(M::Entry(popupEffect, 0), target->transform(), kHammerAbove, 1, kFall)) {
        engine::Tweens::MoveY(hammer->transform(), 0.0f, kFall)
            ->SetEase(engine::Ease::InCubic)
            ->SetUpdate(true);
    }
    // Started outside the branch above, so the hit lands even when no hammer could be shown.
    StartCoroutine(HitHammerGen(target->gameObject()));
}

engine::Routine HeroSkillRaid1::HitHammerGen(engine::Ref<engine::GameObject> target) {
    co_await engine::Wait(kFall);
    // The target can be gone after the fall; then there is no impact, damage or minion.
    if (!target) co_return;
    M::SpawnCopy(M::Entry(popupEffect, 1), target->transform(), Vec3{}, kImpactScale, kImpactLife);
    M::Play(skillSound2);
    auto* victim = target->GetComponent<HeroStateControl>();
    if (!victim) co_return;
    M::StunWith(victim, hammerBuffStunHit, kStun);
    M::MagicHit(*this, victim, GetSkillDamage());
    StartCoroutine(Gen(1, target));
}

engine::Routine HeroSkillRaid1::Gen(float delay, engine::Ref<engine::GameObject> target) {
    co_await engine::Wait(engine::Random::Range(0.1f * delay, 0.4f * delay));
    // The cell is looked up after the wait, so the minion appears beside the victim's present
    // place. A victim without a cell, or a ring with no free one, gives no minion.
    GridSlot* at = M::CellOf(target.get());
    if (GridSlot* cell = at ? M::RandomFreeCell(at->nearGridArray2) : nullptr)
        M::Summon(*this, M::SummonTemplate(genUnit, genUnitKey), cell);
}

}  // namespace legion
