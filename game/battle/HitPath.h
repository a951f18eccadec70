// HitPath: the layer tests of hit targets and the one delivery of a hit record to its target.
#pragma once

#include "engine/core/Layers.h"

namespace legion {

struct AttackInfo;

// A unit body: the layers "player" and "enemy".
constexpr bool IsUnitLayer(int layer) {
    return layer == engine::layers::kPlayer || layer == engine::layers::kEnemy;
}
// A castle block: the layers "playerCasle" and "enemyCasle".
constexpr bool IsCastleLayer(int layer) {
    return layer == engine::layers::kPlayerCasle || layer == engine::layers::kEnemyCasle;
}

// Delivers a finished basic-hit record to `info.tgtUnit`, by the target's layer, with the hooks in
// their order:
// - a castle block: `CasleBlock::GetDamage(info)` (the castle loses the attacker's castleDamage,
//   whatever the record's damage; then `AfterHit(block, false)` on `info.originHeroSkill`);
// - a unit body: `HeroStateControl::GetDamage(info)` (dodge, on-hit effects, reductions, the victim's
//   `ReduceDamage`, `Died` or `Attaked`, `AfterHit` on `info.originHeroSkill`, life steal), then
//   `GenHitEffect(info)` on `info.originHeroSkill` (also after a dodge);
// - no target (gone during a flight), a target on any other layer, or a body without the component
//   of its layer: nothing.
// The record is changed in place: afterwards `damage` and `magicDamage` hold what the unit took.
// Returns true when the record reached a castle block or a unit.
//
// The caller finishes the record first: `HeroAbillity::BasicAttackInfo` builds a basic hit, the
// attacker's `AddtionalAttackInfo` (or `AddtionalAttackInfoSkilled` for a skill shot) adjusts it.
// The melee hit frame also skips a target that is already dying before it calls the hook; a
// projectile delivers to a dying target, whose damage intake decides. Skill damage that is not a
// basic hit goes to the skill-damage entry `HeroStateControl::GetDamage(srcUnit, dmg, ...)` or
// `CasleBlock::GetDamage(float)` instead.
bool DeliverHit(AttackInfo& info);

}  // namespace legion
