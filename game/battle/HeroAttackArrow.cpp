// HeroAttackArrow: shot records, the skill-shot choice and the launch of projectiles.
#include "game/battle/HeroAttackArrow.h"

#include "engine/core/Debug.h"
#include "game/battle/CasleBlock.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroShootObj.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/HeroSkill.h"

namespace legion {

// Turns an attack call into a flying projectile: BuildRecord gets the hit record from the stat
// block, the skill may amend it, and Launch creates the template and hands the record over through
// InitShoot. Shots at units and at castle blocks meet in ShootBasic, while ShootArrowSkill goes
// directly to the skill's active projectile. Awake fills the links and the start point that all of
// them read.
HeroAttackArrow::HeroAttackArrow(const HeroAttackArrow& o) = default;

using engine::GameObject;
using engine::Vec3;

namespace {
constexpr Vec3 kRaise{0, 0.5f, 0};
}

void HeroAttackArrow::Awake() {
    heroSkill = GetComponent<HeroSkill>();
    heroAbillity = GetComponent<HeroAbillity>();
    if (!startPos) {
        startPos = transform();
        // Noted together with the fallback, because afterwards startPos is set in both cases and
        // no longer tells whether the template supplied it.
        isInitOffset = false;
    } else {
        isInitOffset = true;
    }
}

// On false `out` is left untouched, so callers go on only after true.
bool HeroAttackArrow::BuildRecord(float dmg, float fixMagicDmg, GameObject* target, AttackInfo& out) const {
    const HeroAbillity* abil = heroAbillity.get();
    if (!abil) {
        engine::Debug::LogWarning("HeroAttackArrow on {}: no stat block; shot dropped", name());
        return false;
    }
    out = abil->BasicAttackInfo(dmg, fixMagicDmg, target);
    return true;
}

void HeroAttackArrow::ShootArrow(float dmg, float fixMagicDmg, HeroStateControl* target,
                                 bool /*isSkillShot*/) {
    AttackInfo info;
    if (target && BuildRecord(dmg, fixMagicDmg, target->gameObject(), info)) ShootBasic(info);
}

void HeroAttackArrow::ShootArrow(float dmg, float fixMagicDmg, CasleBlock* target) {
    AttackInfo info;
    if (target && BuildRecord(dmg, fixMagicDmg, target->gameObject(), info)) ShootBasic(info);
}

// The record comes by value, so what the skill adds stays with this one shot. AddtionalAttackInfo
// applies to both kinds of shot and runs before the skill test; AddtionalAttackInfoSkilled applies
// only once the skill is due.
void HeroAttackArrow::ShootBasic(AttackInfo info) {
    HeroSkill* skill = heroSkill.get();
    if (skill) skill->AddtionalAttackInfo(info);
    if (skill && skill->CheckSkillUseTime()) {
        engine::Transform* start = skill->startPos ? skill->startPos.get() : startPos.get();
        skill->AddtionalAttackInfoSkilled(info);
        if (start) Launch(skill->skillShootObject, start, start->position(), info);
        // Leaves even when Launch fired nothing: a due skill shot is not replaced by a basic one.
        return;
    }
    engine::Transform* start = startPos.get();
    if (!start) return;
    Vec3 at = start->position() + (isInitOffset ? Vec3{} : kRaise);
    Launch(shootObj, start, at, info);
}

void HeroAttackArrow::ShootArrowSkill(float dmg, float fixMagicDmg, HeroStateControl* target) {
    AttackInfo info;
    if (!target || !BuildRecord(dmg, fixMagicDmg, target->gameObject(), info)) return;
    HeroSkill* skill = heroSkill.get();
    engine::Transform* start = skill && skill->startPos ? skill->startPos.get() : startPos.get();
    if (!start) return;
    Vec3 at = start->position() + (skill && skill->startPos ? Vec3{} : kRaise);
    if (skill) skill->AddtionalAttackInfoSkilled(info);
    // Without a skill the null template ends in Launch's warning.
    Launch(skill ? skill->skillActiveShootObject : nullptr, start, at, info);
}

bool HeroAttackArrow::Launch(const engine::Prefab* tmpl, engine::Transform* start, Vec3 startPosition,
                             const AttackInfo& info) {
    if (!tmpl) {
        engine::Debug::LogWarning("HeroAttackArrow on {}: no projectile template; shot dropped", name());
        return false;
    }
    GameObject* obj = engine::Instantiate(*tmpl, startPosition, engine::Quat::identity());
    HeroShootObj* shoot = obj ? obj->GetComponent<HeroShootObj>() : nullptr;
    if (!shoot) {
        engine::Debug::LogWarning("HeroAttackArrow on {}: template '{}' is not a projectile", name(),
                                  tmpl->name);
        // An instance without HeroShootObj would never be launched, so it is removed rather than
        // left standing in the scene.
        if (obj) engine::Destroy(obj);
        return false;
    }
    shoot->InitShoot(info, start);
    return true;
}

}  // namespace legion
