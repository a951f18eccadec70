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
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// The base: the class of every unit kind whose table entry names none.
LEGION_REGISTER_SKILL(HeroSkill);

// A memberwise copy; InitSkill later looks the sibling links up again on the body it runs on.
HeroSkill::HeroSkill(const HeroSkill& o) = default;
HeroSkill::~HeroSkill() = default;

// The quoted names are the keys content binds by, so they must stay matched to content when a
// member is renamed.
void HeroSkill::EditorValues(SkillEditorValues& v) {
    v.Template("skillShootObject", skillShootObject);
    v.Template("skillActiveShootObject", skillActiveShootObject);
    v.Template("skillBuffObject", skillBuffObject);
    v.Template("skillHitEffect", skillHitEffect);
    v.Point("startPos", startPos);
    v.Sound("skillSound", skillSound);
    v.Sound("skillSound2", skillSound2);
    // Copied on use, so they wait inactive at their own size; stance and shield visuals grow from 0.
    v.Effects("popupEffect", popupEffect, 1);
    v.Effects("remainEffect", remainEffect, 0);
}

void HeroSkill::InitSkill() {
    heroAbillity = GetComponent<HeroAbillity>();
    animationContol = GetComponent<AnimationContol>();
    heroStateControl = GetComponent<HeroStateControl>();
    prevTime = engine::Time::time();
    isActiveBuff = false;
    isSkilling = false;
    isAgain = false;
    // Must follow the heroAbillity lookup: DrawDelay asks GetSkillTime, which calls InitSkill
    // while that link is unbound, so drawing first would recurse without end.
    randomDelayedTime = DrawDelay();
}

float HeroSkill::DrawDelay() {
    float low = 0.8f * GetSkillTime();
    float high = 1.2f * GetSkillTime();
    return engine::Random::Range(low, high);
}

// InitSkill is virtual, so binding from here also runs a derived class's reset, such as a cleared
// hit counter. Without a stat block the result is 0.
float HeroSkill::GetSkillTime() {
    // Binding runs InitSkill, which asks for the cooldown again: only bind when there is a stat block.
    if (!heroAbillity && GetComponent<HeroAbillity>()) InitSkill();
    HeroAbillity* abil = heroAbillity.get();
    if (!abil) return 0;
    // A cooldown of 10 with GetCoolDown at 25 gives 1000 / 125 = 8 seconds.
    return abil->skillCooldown * 100.0f / (100.0f + abil->GetCoolDown());
}

// Scales the other way: 10 with 25 gives 12.5 seconds. It does not bind the links, so it answers 0
// until something else has.
float HeroSkill::GetSkillTimeAdd() {
    HeroAbillity* abil = heroAbillity.get();
    if (!abil) return 0;
    return abil->skillCooldown * (100.0f + abil->GetCoolDown()) / 100.0f;
}

// Damage 50 with ADFactor 1.2, APFactor 0 and skillValue 20 gives 60 + 0 + 20 = 80.
float HeroSkill::GetSkillDamage() {
    HeroAbillity* abil = heroAbillity.get();
    if (!abil) return 0;
    // A factor of 0 or less contributes nothing and its stat is not read.
    float ad = abil->ADFactor > 0 ? abil->GetDamage() * abil->ADFactor : 0.0f;
    float ap = abil->APFactor > 0 ? abil->GetAbilPower() * abil->APFactor : 0.0f;
    return ad + ap + abil->skillValue;
}

// A true answer uses up the due shot, because the wait is redrawn and the clock restarted before
// returning; call it only when ready to fire. With a skill time of 10 the waits fall between 8 and
// 12 seconds.
bool HeroSkill::CheckSkillUseTime() {
    if (!skillShootObject) return false;
    float now = engine::Time::time();
    if (!(randomDelayedTime < now - prevTime)) return false;
    randomDelayedTime = DrawDelay();
    prevTime = now;
    return true;
}

// Both early exits come before isSkilling is raised, so a refused cast leaves the flag and the
// pose untouched.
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

// The animation link is tested again after the wait, since it may have gone in the meantime; the
// flag is lowered either way.
engine::Routine HeroSkill::SkillTime(float time) {
    isSkilling = true;
    co_await engine::Wait(time);
    if (animationContol) animationContol->Idle(true);
    isSkilling = false;
}

// Keeps the raw format with its placeholders unfilled, which is also what GetBossDesc returns. A
// missing term clears it so that an earlier text does not linger.
bool HeroSkill::LoadDescFormat(const HeroAbillity& abil) {
    auto text = engine::Localization::GetTranslation("SkillDesc" + abil.unitKeyString);
    if (!text) {
        skillDesc.clear();
        return false;
    }
    skillDesc = *text;
    return true;
}

std::string HeroSkill::DescPart(const char* colour, float value) {
    return std::string("<color=") + colour + ">" + engine::Format::F(value, 1) + "</color>";
}

std::string HeroSkill::GetDesc() {
    // Binding only this link keeps the base GetSkillTime below from calling InitSkill, which would
    // restart the cooldown clock and clear the cast flags just to show a text.
    if (!heroAbillity) heroAbillity = GetComponent<HeroAbillity>();
    HeroAbillity* abil = heroAbillity.get();
    if (!abil) return {};
    // Has to run before the values are read, since the parts below are built from the recomputed
    // stats.
    abil->InitHealth();
    float ad = abil->ADFactor, apf = abil->APFactor, cd = abil->skillCooldown;
    std::string adPart, apPart, cdPart;
    if (ad > 0) adPart = DescPart(kAdColour, abil->GetDamage() * ad + abil->skillValue);
    if (apf > 0) apPart = DescPart(kApColour, abil->GetAbilPower() * apf + abil->skillValue);
    if (cd > 0) cdPart = DescPart(kCooldownColour, GetSkillTime());
    if (!LoadDescFormat(*abil)) return {};
    // The row decides what each placeholder means: with a cooldown, {0} is the time and the damage
    // values start at {1}; without one they start at {0}. A translation must therefore match its
    // unit's factors.
    const std::string& f = skillDesc;
    // First matching row of the fill table.
    if (cd > 0 && ad > 0 && apf == 0) return engine::Format::Apply(f, cdPart, adPart);
    if (cd > 0 && ad == 0 && apf > 0) return engine::Format::Apply(f, cdPart, apPart);
    if (cd > 0 && ad > 0 && apf > 0) return engine::Format::Apply(f, cdPart, adPart, apPart);
    if (cd <= 0 && ad > 0 && apf == 0) return engine::Format::Apply(f, adPart);
    if (cd <= 0 && ad == 0 && apf > 0) return engine::Format::Apply(f, apPart);
    if (cd <= 0 && ad > 0 && apf > 0) return engine::Format::Apply(f, adPart, apPart);
    // With both factors at 0 the plain skillValue fills {0}, uncoloured, even when the unit has a
    // cooldown.
    if (ad == 0 && apf == 0) return engine::Format::Apply(f, abil->skillValue);
    // Reached only when a factor is negative; the format is then returned unfilled.
    return f;
}

// Unlike GetDesc, a missing stat block also clears skillDesc here, so GetBossDesc does not go on
// returning the older format.
std::string HeroSkill::CooldownDesc() {
    if (!heroAbillity) heroAbillity = GetComponent<HeroAbillity>();
    HeroAbillity* abil = heroAbillity.get();
    if (!abil) {
        skillDesc.clear();
        return {};
    }
    abil->InitHealth();
    if (!LoadDescFormat(*abil)) return {};
    return engine::Format::Apply(skillDesc, DescPart(kCooldownColour, GetSkillTime()));
}

}  // namespace legion
