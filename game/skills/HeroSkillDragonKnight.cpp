// HeroSkillDragonKnight: the combo and the stance.
#include "game/skills/HeroSkillDragonKnight.h"

#include "game/battle/AttackInfo.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Plays a combo of several blows and follows it with a spell of damage immunity. Each cast resets
// count and starts the stance routine, then the clip's hit events call SkillHit one after another,
// and count picks the share of each blow. The stance waits before it sets isMagic, and from then
// on ReduceDamage empties incoming attack records until it ends.
LEGION_REGISTER_SKILL(HeroSkillDragonKnight);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr float kBlow = 0.2f;
constexpr float kLastBlow = 0.4f;
constexpr int kLastEvent = 5;
constexpr float kStanceDelay = 3.2f;
constexpr float kStance = 5;
}  // namespace

void HeroSkillDragonKnight::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Point("skillTrans", skillTrans);
}

void HeroSkillDragonKnight::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillDragonKnight::IsUseSkill() const {
    return M::MeleeCheck(*this);
}

engine::Routine HeroSkillDragonKnight::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.2f, 0.4f);
    loop.begin = [this] { isSkill = true; };
    loop.ready = [this] { return IsUseSkill(); };
    loop.cast = [this] {
        M::SpawnChild(skillBuffObject, transform(), Vec3{0, 0.1f, 0}, 0.2f, 2);
        // Only a stance in its active phase is stopped; one still waiting runs on beside the new one.
        if (isMagic && magicBuff_.running()) StopCoroutine(magicBuff_);
        magicBuff_ = StartCoroutine(MagicBuff(kStance));
        // The combo starts from zero on each cast; a count left over from a broken combo would put
        // the heavy blow on the wrong event.
        count = 0;
    };
    loop.trigger = "DragonKnightSkill";
    loop.lock = 3;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillDragonKnight::SkillHit() {
    // Counted before the target check, so an event without a valid target still uses up its place
    // and the fifth event stays the heavy one.
    count += 1;
    HeroStateControl* st = heroStateControl.get();
    engine::GameObject* target = st ? st->target.get() : nullptr;
    if (!target || M::IsCastle(target)) return;
    isSkill = false;
    M::Play(skillSound);
    M::SpawnAt(skillHitEffect, M::Midpoint(target, skillTrans.get(), *this), 1, 2);
    // With a skill damage of 100 the blows deal 20, 20, 20, 20 and 40, which is 120 for a full
    // combo. An event after the fifth falls back to the small share.
    float share = count == kLastEvent ? kLastBlow : kBlow;
    M::PhysicalHit(*this, target->GetComponent<HeroStateControl>(), share * GetSkillDamage());
}

engine::Routine HeroSkillDragonKnight::MagicBuff(float delay) {
    // The immunity runs from 3.2 s to 8.2 s after the cast; during the wait the knight takes
    // normal damage.
    return M::RunStance(*this, isMagic,
                        {.wait = kStanceDelay, .time = delay, .auraScale = 0.4f, .shrink = 1, .atStart = {}});
}

void HeroSkillDragonKnight::ReduceDamage(AttackInfo& dmg) {
    if (!isMagic) return;
    // The record is edited in place, and these three amounts are the ones cleared; its other
    // fields stay as they were.
    dmg.damage = 0;
    dmg.magicDamage = 0;
    dmg.fixMagicDamage = 0;
}

}  // namespace legion
