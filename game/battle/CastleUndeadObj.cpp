// CastleUndeadObj: node modifiers, the kill and death hooks and the basic-hit hook.
#include "game/battle/CastleUndeadObj.h"

#include "engine/core/Random.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/flow/CastleSkillUndead.h"
#include "game/flow/ZRGameManager.h"

namespace legion {

namespace {

// Applies the Undead castle's node values to one unit, at its start and on battle events. Init
// copies the standing modifiers into fields once, while the hooks read their own nodes at the
// moment of the event. A kill or a death first rolls for a skeleton and then gives the shield or
// the blast whatever the roll said. AfterHit edits the caller's AttackInfo in place, so its
// bonuses join the hit being resolved.
constexpr float kPct = 0.01f;
constexpr float kShieldSeconds = 3;
constexpr float kFreezeSeconds = 1.5f;
constexpr float kExplodeLookSeconds = 2;

bool InPlay() {
    return ZRGameManager::instance && ZRGameManager::instance->gameState == ZRGameManager::GAME_STATE_PLAY;
}

// A whole number in [0, 100).
float Roll() {
    // A chance c passes when c > Roll(): 30 wins on 0 to 29, exactly 30%, while 0 never passes and
    // 100 always does.
    return static_cast<float>(engine::Random::Range(0, 100));
}

}  // namespace

float CastleUndeadObj::V(int node) const {
    return Value(CastleSkillUndead::instance, node);
}

void CastleUndeadObj::Init() {
    CastleObj::Init();
    isShield = false;
    attackSpeed = V(3);
    startPenetAP = V(4);
    shieldInc = V(5);
    addRange = V(11);
    addHP = V(12);
    shieldReg = V(14);
    spawnHP = V(16);
}

void CastleUndeadObj::AfterKill(GridSlot* grid) {
    if (!InPlay()) return;
    CastleSkillUndead* undead = CastleSkillUndead::instance;
    if (V(1) > Roll() && undead) undead->GenSkeletonOne(grid, isPlayer);
    GenShield();
}

void CastleUndeadObj::AfterDie(GridSlot* grid) {
    if (!InPlay()) return;
    CastleSkillUndead* undead = CastleSkillUndead::instance;
    // Without the castle skill the chance is 0, which no roll can be below, so only the blast
    // remains.
    float chance = undead ? undead->GetGenSekeletonPerWhenDie(isPlayer) : 0.0f;
    if (chance > Roll() && undead) undead->GenSkeletonOne(grid, isPlayer);
    GenExplode(grid);
}

// With node 7 at 20 and 500 max hit points the shield is 20 * 500 * 0.01 = 100.
void CastleUndeadObj::GenShield() {
    shieldWhenLowHP = V(7);
    if (heroStateControl) heroStateControl->ShieldTime(shieldWhenLowHP * MaxHP() * kPct, kShieldSeconds);
}

void CastleUndeadObj::GenExplode(GridSlot* grid) {
    aoeDamageWhenDie = V(6);
    if (aoeDamageWhenDie == 0 || !grid) return;
    const CastleSkillUndead* undead = CastleSkillUndead::instance;
    // The effect is only the look; the damage below is dealt without it too.
    if (undead && undead->explodeEffect) {
        engine::GameObject* fx = engine::Instantiate(*undead->explodeEffect, grid->transform()->position(),
                                                     engine::Quat::identity());
        fx->transform()->SetLocalScale({1, 1, 1});
        engine::Destroy(fx, kExplodeLookSeconds);
    }
    const float dmg = aoeDamageWhenDie * MaxHP() * kPct;
    // Ring entries may be null or hold no unit, so each link is tested before use.
    for (const engine::Ref<GridSlot>& near : grid->nearGridArray) {
        engine::GameObject* unit = near ? near->curUnit.get() : nullptr;
        auto* state = unit ? unit->GetComponent<HeroStateControl>() : nullptr;
        if (state && state->isPlayer != isPlayer) state->GetDamageConst(dmg);
    }
}

void CastleUndeadObj::AfterHit(GridSlot*, AttackInfo& info) {
    // 1. Part of the attacker's own max hit points as magic damage.
    hpPerDamage = V(8);
    info.magicDamage += hpPerDamage * MaxHP() * kPct;
    engine::GameObject* target = info.tgtUnit.get();
    auto* victim = target ? target->GetComponent<HeroStateControl>() : nullptr;
    // 2. Freeze while shielded.
    if (heroAbillity && heroAbillity->curSH > 0 && victim && V(10) > Roll()) {
        const CastleSkillUndead* undead = CastleSkillUndead::instance;
        // The target is known to exist here, since victim was found on it. The look is set before
        // Frozen starts the freeze.
        if (auto* buff = target->GetComponent<HeroBuffAbillity>(); buff && undead)
            buff->frozenEffect = undead->shieldEffect;
        victim->Frozen(kFreezeSeconds);
    }
    // 3. Shield break.
    if (V(9) > Roll() && victim) victim->BreakShield();
    // 4. The frozen bonus, also for a freeze of step 2.
    if (victim && victim->isFrozen) info.magicDamage += V(17) * (info.damage * kPct);
}

}  // namespace legion
