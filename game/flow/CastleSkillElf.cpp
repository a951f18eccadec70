// CastleSkillElf: the two moon cycles of a side, the heal moon and the damage moon.
#include "game/flow/CastleSkillElf.h"

#include "engine/core/Random.h"
#include "game/battle/CastleObj.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/TargetFinder.h"
#include "game/flow/ZRGameManager.h"

namespace legion {

namespace {

constexpr float kPct = 0.01f;
constexpr float kShortLookSeconds = 3;
constexpr float kMoonStunSeconds = 1.5f;

// The living units standing on the inner ring of the target's cell (its own cell included) on the
// wanted side.
std::vector<HeroStateControl*> RingUnits(engine::GameObject& target, bool playerSide) {
    std::vector<HeroStateControl*> out;
    auto* move = target.GetComponent<HeroMoveControl>();
    GridSlot* cell = move ? move->curGridSlot.get() : nullptr;
    if (!cell) return out;
    for (const engine::Ref<GridSlot>& near : cell->nearGridArray) {
        engine::GameObject* unit = near ? near->curUnit.get() : nullptr;
        auto* state = unit ? unit->GetComponent<HeroStateControl>() : nullptr;
        if (state && !state->isDying && state->isPlayer == playerSide) out.push_back(state);
    }
    return out;
}

}  // namespace

void CastleSkillElf::StartCycles(bool side) {
    StartCoroutine(StartMoonLight((100 - GetSkillLvValue(2, side)) * kPct * 5, side));
    StartCoroutine(StartMoonDamage((100 - GetSkillLvValue(1, side)) * kPct * 5, side));
}

engine::Routine CastleSkillElf::StartMoonLight(float time, bool side) {
    // A period of 0 or less still waits a frame: a moon every frame.
    while (true) {
        co_await engine::Wait(time);
        StartSkill(side);
    }
}

engine::Routine CastleSkillElf::StartMoonDamage(float time, bool side) {
    while (true) {
        co_await engine::Wait(time);
        StartSkillDamage(side);
    }
}

void CastleSkillElf::StartSkill(bool side) {
    engine::GameObject* target = TargetFinder::FindRandomTarget(side);
    if (!target) return;
    StartCoroutine(MoonHeal(target, MoonStrength(side), TickLength(side), kMoonTicks, side));
}

void CastleSkillElf::StartSkillDamage(bool side) {
    engine::GameObject* target = TargetFinder::FindRandomTarget(!side);
    if (!target) return;
    StartCoroutine(MoonDamage(target, MoonStrength(side), TickLength(side), kMoonTicks, side));
}

void CastleSkillElf::ShowMoon(engine::GameObject& target, bool heal, float time) const {
    engine::Transform* t = target.transform();
    CastleObj::ShowEffect(heal ? skillBuffObject : skillBuffObjectDamage, t, {1, 1, 3}, kShortLookSeconds,
                          false);
    CastleObj::ShowEffect(heal ? skillObject : skillObjectDamage, t, {2, 2, 3}, time * 3, true);
}

engine::Routine CastleSkillElf::MoonHeal(engine::Ref<engine::GameObject> target, float value, float time,
                                         int healcount, bool side) {
    // 1. The moon's marks on the target's castle component, and its look.
    engine::Ref<CastleObj> castle = target->GetComponent<CastleObj>();
    const float cc = GetSkillLvValue(7, side), slow = GetSkillLvValue(8, side);
    if (castle) {
        castle->elfDotCC += cc;
        castle->elfDotSlow += slow;
    }
    ShowMoon(*target, true, time);
    // 2. Node 15's lasting part (never taken off), then node 0's while the moon lasts.
    int count = 0;
    const float d = GetSkillLvValue(0, side);
    if (float v15 = GetSkillLvValue(15, side); v15 > 0) {
        bool ap = engine::Random::Range(0, 2) == 1;
        if (castle) (ap ? castle->addAP : castle->addDamage) += v15;
    }
    if (castle) castle->addDamage += d;
    // 3-4. Four ticks; a removed target ends the moon with nothing taken off.
    const float v16 = GetSkillLvValue(16, side);
    while (true) {
        if (!target) co_return;
        auto* state = target->GetComponent<HeroStateControl>();
        auto* abil = target->GetComponent<HeroAbillity>();
        if (state && abil && !state->isDying) {
            state->Heal(value * (abil->maxHP * kPct));
            if (v16 > 0) {
                float ring = (100 - v16) * kPct * (value * abil->maxHP * kPct);
                for (HeroStateControl* near : RingUnits(*target, side)) near->Heal(ring);
            }
        }
        if (++count > healcount) break;
        co_await engine::Wait(time);
    }
    // 5. The amounts taken at the start come off again.
    if (target && castle) {
        castle->addDamage -= d;
        castle->elfDotCC -= cc;
        castle->elfDotSlow -= slow;
    }
}

engine::Routine CastleSkillElf::MoonDamage(engine::Ref<engine::GameObject> target, float value, float time,
                                           int damageCount, bool side) {
    // 1. Stun chance, the slow for the moon's length, the look.
    auto* state = target->GetComponent<HeroStateControl>();
    const float stun = GetSkillLvValue(7, side) * kPct;
    if (state && stun > 0 && engine::Random::value() <= stun) {
        if (auto* buff = target->GetComponent<HeroBuffAbillity>(); buff && ZRGameManager::instance)
            buff->stunEffect = ZRGameManager::instance->skillEffectStunObject;
        state->Stun(kMoonStunSeconds);
    }
    // The slow runs on the slowed body, which always gives its amount back.
    if (float slow = GetSkillLvValue(8, side); state && slow > 0) state->ActiveSlow(slow, time * 3);
    ShowMoon(*target, false, time);
    // 2-3. Four ticks of magic damage; a gone or dying target is skipped and the moon ticks on.
    const float v16 = GetSkillLvValue(16, side);
    int count = 0;
    while (true) {
        state = target ? target->GetComponent<HeroStateControl>() : nullptr;
        auto* abil = target ? target->GetComponent<HeroAbillity>() : nullptr;
        if (state && abil && !state->isDying) {
            float m = abil->maxHP * kPct * value;
            state->GetDamage(nullptr, 0, 0, 0, 1, m, 0);
            if (v16 > 0 && target) {
                for (HeroStateControl* near : RingUnits(*target, !side))
                    near->GetDamage(nullptr, 0, 0, 0, 1, m * (100 - v16) * kPct, 0);
            }
        }
        if (++count > damageCount) break;
        co_await engine::Wait(time);
    }
}

}  // namespace legion
