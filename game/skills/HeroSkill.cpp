// HeroSkill: links, cooldown and skill damage formulas, the cast, the skill-shot due check and the
// description.
#include "game/skills/HeroSkill.h"

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/text/Localization.h"
#include "game/battle/AnimationContol.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillRegistry.h"

// The base: the class of every unit kind whose table entry names none.
LEGION_REGISTER_SKILL(HeroSkill);

HeroSkill::HeroSkill(const HeroSkill& o) = default;
HeroSkill::~HeroSkill() = default;

void HeroSkill::InitSkill() {
    heroAbillity = GetComponent<HeroAbillity>();
    animationContol = GetComponent<AnimationContol>();
    heroStateControl = GetComponent<HeroStateControl>();
    prevTime = engine::Time::time();
    isActiveBuff = false;
    isSkilling = false;
    isAgain = false;
    randomDelayedTime = DrawDelay();
}

float HeroSkill::DrawDelay() {
    float low = 0.8f * GetSkillTime();
    float high = 1.2f * GetSkillTime();
    return engine::Random::Range(low, high);
}

float HeroSkill::GetSkillTime() {
    // Binding runs InitSkill, which asks for the cooldown again: only bind when there is a stat block.
    if (!heroAbillity && GetComponent<HeroAbillity>()) InitSkill();
    HeroAbillity* abil = heroAbillity.get();
    if (!abil) return 0;
    return abil->skillCooldown * 100.0f / (100.0f + abil->GetCoolDown());
}

float HeroSkill::GetSkillTimeAdd() {
    HeroAbillity* abil = heroAbillity.get();
    if (!abil) return 0;
    return abil->skillCooldown * (100.0f + abil->GetCoolDown()) / 100.0f;
}

float HeroSkill::GetSkillDamage() {
    HeroAbillity* abil = heroAbillity.get();
    if (!abil) return 0;
    // A factor of 0 or less contributes nothing and its stat is not read.
    float ad = abil->ADFactor > 0 ? abil->GetDamage() * abil->ADFactor : 0.0f;
    float ap = abil->APFactor > 0 ? abil->GetAbilPower() * abil->APFactor : 0.0f;
    return ad + ap + abil->skillValue;
}

bool HeroSkill::CheckSkillUseTime() {
    if (!skillShootObject) return false;
    float now = engine::Time::time();
    if (!(randomDelayedTime < now - prevTime)) return false;
    randomDelayedTime = DrawDelay();
    prevTime = now;
    return true;
}

void HeroSkill::UseSkill(const std::string& skillNameTrigger, float skillTime) {
    if (heroStateControl && heroStateControl->isDying) return;
    if (!gameObject()->activeInHierarchy()) return;
    isSkilling = true;
    if (animationContol) {
        animationContol->Idle(true);
        animationContol->SkillAnim(skillNameTrigger, skillTime);
    }
    // Each cast runs its own timer; when two overlap the first to end clears isSkilling.
    StartCoroutine(SkillTime(skillTime));
}

engine::Routine HeroSkill::SkillTime(float time) {
    isSkilling = true;
    co_await engine::Wait(time);
    if (animationContol) animationContol->Idle(true);
    isSkilling = false;
}

std::string HeroSkill::GetDesc() {
    if (!heroAbillity) heroAbillity = GetComponent<HeroAbillity>();
    HeroAbillity* abil = heroAbillity.get();
    if (!abil) return {};
    abil->InitHealth();
    float ad = abil->ADFactor, apf = abil->APFactor, cd = abil->skillCooldown;
    std::string adPart, apPart, cdPart;
    if (ad > 0)
        adPart = engine::Format::Apply("<color=#FF2700>{0}</color>",
                                       engine::Format::F(abil->GetDamage() * ad + abil->skillValue, 1));
    if (apf > 0)
        apPart = engine::Format::Apply("<color=#F6CF55>{0}</color>",
                                       engine::Format::F(abil->GetAbilPower() * apf + abil->skillValue, 1));
    if (cd > 0)
        cdPart = engine::Format::Apply("<color=#668DFD>{0}</color>", engine::Format::F(GetSkillTime(), 1));
    auto text = engine::Localization::GetTranslation("SkillDesc" + abil->unitKeyString);
    if (!text) {
        skillDesc.clear();
        return {};
    }
    skillDesc = *text;
    const std::string& f = skillDesc;
    // First matching row of the fill table.
    if (cd > 0 && ad > 0 && apf == 0) return engine::Format::Apply(f, cdPart, adPart);
    if (cd > 0 && ad == 0 && apf > 0) return engine::Format::Apply(f, cdPart, apPart);
    if (cd > 0 && ad > 0 && apf > 0) return engine::Format::Apply(f, cdPart, adPart, apPart);
    if (cd <= 0 && ad > 0 && apf == 0) return engine::Format::Apply(f, adPart);
    if (cd <= 0 && ad == 0 && apf > 0) return engine::Format::Apply(f, apPart);
    if (cd <= 0 && ad > 0 && apf > 0) return engine::Format::Apply(f, adPart, apPart);
    if (ad == 0 && apf == 0) return engine::Format::Apply(f, abil->skillValue);
    return f;
}
