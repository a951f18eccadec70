// HeroSkillElfGolem: the low-health guard that cuts all damage.
#include "game/skills/HeroSkillElfGolem.h"

#include "game/battle/AttackInfo.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Raises a timed guard when the unit is hit at low health and scales incoming damage while it
// lasts. Attaked decides and starts ActiveShield, which sets isGolemShield on the unit's buffs;
// ReduceDamage reads that flag for each hit. isShield only remembers that the guard was used.
LEGION_REGISTER_SKILL(HeroSkillElfGolem);

using M = SkillMechanics;

namespace {
constexpr float kEffectSize = 0.7f;
}

float HeroSkillElfGolem::GetSkillTime() {
    // The time depends on the stat block, so a call that comes before the setup runs InitSkill
    // first.
    if (!heroAbillity && GetComponent<HeroAbillity>()) InitSkill();
    return GetSkillTimeAdd();
}

std::string HeroSkillElfGolem::GetDesc() {
    return CooldownDesc();
}

void HeroSkillElfGolem::InitSkill() {
    isShield = false;
    HeroSkill::InitSkill();
}

void HeroSkillElfGolem::Attaked(float /*dmg*/) {
    if (M::GuardDue(*this, isShield)) StartCoroutine(ActiveShield(gameObject(), GetSkillTime()));
}

engine::Routine HeroSkillElfGolem::ActiveShield(engine::Ref<engine::GameObject> target, float time) {
    auto* buff = target ? target->GetComponent<HeroBuffAbillity>() : nullptr;
    if (buff) buff->buff.isGolemShield = true;
    // It stays true after the guard ends, which prevents a second one; only InitSkill clears it.
    isShield = true;
    M::PulseShow(M::Entry(remainEffect, 0), kEffectSize, engine::Ease::OutBack);
    co_await engine::Wait(time);
    // buff is a plain pointer taken before the wait, so the target's ref is tested again before it
    // is used.
    if (buff && target) buff->buff.isGolemShield = false;
    M::PulseHide(M::Entry(remainEffect, 0));
}

void HeroSkillElfGolem::ReduceDamage(AttackInfo& dmg) {
    const auto* buff = GetComponent<HeroBuffAbillity>();
    const HeroAbillity* a = heroAbillity.get();
    if (!buff || !buff->buff.isGolemShield || !a) return;
    // A skillValue of 30 gives 0.7, so a part of 200 becomes 140.
    float keep = 1 - 0.01f * a->skillValue;
    dmg.damage *= keep;
    dmg.magicDamage *= keep;
    dmg.fixMagicDamage *= keep;
}

}  // namespace legion
