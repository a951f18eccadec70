// HeroBuffAbillity: the per-battle reset and the stun, freeze and revive effects.
#include "game/battle/HeroBuffAbillity.h"

namespace legion {

namespace {
// Resets a unit's modifiers for a new battle and shows its stun, freeze and revive effects as
// children of the body. MakeUnder places all three, but their lifetimes differ: stun makes a new
// instance at each activation, freeze keeps one and toggles it, revive destroys its own after
// kReviveEffectLife.
constexpr engine::Vec3 kStunEffectPos{0, 2, 0};
constexpr engine::Vec3 kReviveEffectPos{0, 0.1f, 0};
constexpr float kReviveEffectScale = 0.25f;
constexpr float kReviveEffectLife = 3.0f;

// Takes the template by reference, so callers test their pointer first.
engine::GameObject* MakeUnder(const engine::Prefab& prefab, engine::Transform* parent, engine::Vec3 local,
                              float scale) {
    engine::GameObject* fx = engine::Instantiate(prefab, parent);
    fx->transform()->SetLocalPosition(local);
    fx->transform()->SetLocalScale(engine::Vec3{scale, scale, scale});
    fx->SetActive(true);
    return fx;
}
}  // namespace

void HeroBuffAbillity::Init() {
    // The revive bonus and the timed slows' sum survive: their routines give back what they took.
    float reviveBonus = buff.isReviveBuffdmg;
    // If this were cleared while a slow of -0.3 runs, the routine's later +0.3 would leave the
    // unit faster than normal.
    float slowMove = debuff.slowMove;
    buff = BUFFLIST{};
    buff.isReviveBuffdmg = reviveBonus;
    debuff = DEBUFFLIST{};
    debuff.slowMove = slowMove;
    attackSpeed = 0;
    mulDamage = 0;
    mulMagic = 0;
    magicDmg = 0;
    fixMagicDmg = 0;
    moveSpeed = 0;
    baseDmg = 0;
    baseAbil = 0;
}

void HeroBuffAbillity::ActiveStunEffect(bool active) {
    if (active) {
        if (!stunEffect) return;
        engine::Vec3 at = stunEffectPosCustom ? stunEffectPos : kStunEffectPos;
        stunObjectInstance = MakeUnder(*stunEffect, transform(), at, 1);
    } else if (stunObjectInstance) {
        stunObjectInstance->SetActive(false);
    }
}

void HeroBuffAbillity::ActiveFrozenEffect(bool active) {
    if (active) {
        if (!frozenObjectInstance) {
            if (!frozenEffect) return;
            frozenObjectInstance = MakeUnder(*frozenEffect, transform(), engine::Vec3{}, 1);
        }
        frozenObjectInstance->SetActive(true);
    } else if (frozenObjectInstance) {
        frozenObjectInstance->SetActive(false);
    }
}

void HeroBuffAbillity::ActiveReviveEffect() {
    if (!reviveEffect) return;
    engine::GameObject* fx = MakeUnder(*reviveEffect, transform(), kReviveEffectPos, kReviveEffectScale);
    engine::Destroy(fx, kReviveEffectLife);
    // Adds up over calls: a bonus of 10 leaves 20 after two revivals. Init does not take it back.
    addDamage += buff.isReviveBuffdmg;
    addAp += buff.isReviveBuffdmg;
}

}  // namespace legion
