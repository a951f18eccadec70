// HeroUndeadDK: the low-health guard against magic.
#include "game/skills/HeroUndeadDK.h"

#include "game/battle/AttackInfo.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Answers a hit at low health with a timed guard: a flag on the buff block, a shield and a growing
// effect. Attaked starts ActiveShield, which sets the flag, waits and clears it; ReduceDamage
// removes magic damage while the flag stands.
LEGION_REGISTER_SKILL(HeroUndeadDK);

using M = SkillMechanics;

namespace {
constexpr float kShieldShare = 0.2f;
constexpr float kShieldTime = 5;
constexpr float kEffectSize = 0.45f;
}  // namespace

float HeroUndeadDK::GetSkillTime() {
    // Initialises on demand when asked before setup; this path also resets isShield.
    if (!heroAbillity && GetComponent<HeroAbillity>()) InitSkill();
    return GetSkillTimeAdd();
}

std::string HeroUndeadDK::GetDesc() {
    return CooldownDesc();
}

void HeroUndeadDK::InitSkill() {
    isShield = false;
    HeroSkill::InitSkill();
}

void HeroUndeadDK::Attaked(float /*dmg*/) {
    if (M::GuardDue(*this, isShield)) StartCoroutine(ActiveShield(gameObject(), GetSkillTime()));
}

engine::Routine HeroUndeadDK::ActiveShield(engine::Ref<engine::GameObject> target, float time) {
    auto* buff = target ? target->GetComponent<HeroBuffAbillity>() : nullptr;
    if (buff) buff->buff.isDKShield = true;
    // Not cleared after the wait, so GuardDue refuses later hits until InitSkill runs again.
    isShield = true;
    M::PulseShow(M::Entry(remainEffect, 0), kEffectSize, engine::Ease::OutElastic);
    // A maximum health of 1000 gives a shield of 200, timed separately from the guard.
    if (heroStateControl && heroAbillity)
        heroStateControl->ShieldTime(kShieldShare * heroAbillity->maxHP, kShieldTime);
    co_await engine::Wait(time);
    if (buff && target) buff->buff.isDKShield = false;
    M::PulseHide(M::Entry(remainEffect, 0));
}

void HeroUndeadDK::ReduceDamage(AttackInfo& dmg) {
    const auto* buff = GetComponent<HeroBuffAbillity>();
    if (!buff || !buff->buff.isDKShield) return;
    dmg.magicDamage = 0;
    dmg.fixMagicDamage = 0;
}

}  // namespace legion
