// HeroSkillDevil: the cast loop, the stance and the blow.
#include "game/skills/HeroSkillDevil.h"

#include "game/battle/AttackInfo.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Alternates between casting in melee and fighting in a timed magic stance. Each cast starts
// MagicBuff at once and fires the clip whose hit event lands the blow in SkillHit. The flag
// isMagic links the stance to the basic attacks: while it is set, AddtionalAttackInfo converts the
// attack record and AfterHit plays the sound. The blow itself does not look at the flag.
LEGION_REGISTER_SKILL(HeroSkillDevil);

using M = SkillMechanics;

namespace {
constexpr float kStance = 7;
constexpr float kAura = 1;
constexpr float kShrink = 1;
}  // namespace

void HeroSkillDevil::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Sound("magicSound", magicSound);
    v.Point("skillTrans", skillTrans);
}

void HeroSkillDevil::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillDevil::IsUseSkill() const {
    return M::MeleeCheck(*this);
}

engine::Routine HeroSkillDevil::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.4f, 0.6f);
    loop.begin = [this] { isSkill = true; };
    loop.ready = [this] { return IsUseSkill(); };
    loop.cast = [this] {
        // A cast during a stance restarts it: 7 s from the latest cast.
        if (isMagic && magicBuff_.running()) StopCoroutine(magicBuff_);
        magicBuff_ = StartCoroutine(MagicBuff(kStance));
    };
    loop.trigger = "DarkElfSheidSkill";
    loop.lock = 3;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

engine::Routine HeroSkillDevil::MagicBuff(float delay) {
    // isMagic is handed over because RunStance switches it; nothing in this class sets it
    // directly.
    return M::RunStance(*this, isMagic,
                        {.time = delay, .auraScale = kAura, .shrink = kShrink, .atStart = {}});
}

void HeroSkillDevil::AddtionalAttackInfo(AttackInfo& aInfo) {
    // The record is changed in place; outside the stance it passes through untouched.
    if (isMagic) M::StanceHit(*this, aInfo);
}

void HeroSkillDevil::AfterHit(engine::GameObject* /*target*/, bool /*isDie*/) {
    if (isMagic && magicSound) M::Play(skillSound);
}

void HeroSkillDevil::SkillHit() {
    HeroStateControl* st = heroStateControl.get();
    engine::GameObject* target = st ? st->target.get() : nullptr;
    // heroAbillity is tested here because the blow reads the unit's attack damage from it below.
    if (!target || M::IsCastle(target) || !heroAbillity) return;
    M::Play(skillSound);
    M::SpawnAt(skillHitEffect, M::Midpoint(target, skillTrans.get(), *this), 1, 2);
    // Attack damage and skill damage go out as one magic hit: 30 and 20 make a single hit of 50.
    M::MagicHit(*this, target->GetComponent<HeroStateControl>(),
                heroAbillity->GetDamage() + GetSkillDamage());
    isSkill = false;
}

}  // namespace legion
