// HeroSkillScorpion: the hardened shell.
#include "game/skills/HeroSkillScorpion.h"

#include "game/battle/AttackInfo.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// A cast loop triggers the animation, and SkillHit answers with a flash and a new ActiveShield
// routine. The routines share the shells_ count, and isShield stays true while that count is above
// 0. ReduceDamage reads only the flag.
LEGION_REGISTER_SKILL(HeroSkillScorpion);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr float kShellTime = 5;
constexpr float kShellSize = 0.7f;
constexpr Vec3 kFlashAt{0, 0.1f, 0};
constexpr float kFlashScale = 0.3f;
constexpr float kFlashLife = 2;
}  // namespace

void HeroSkillScorpion::InitSkill() {
    isShield = false;
    shells_ = 0;
    HeroSkill::InitSkill();
}

void HeroSkillScorpion::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

engine::Routine HeroSkillScorpion::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.3f, 0.8f);
    loop.begin = [this] { isSkill = true; };
    // The cast does not depend on a target or on distance.
    loop.ready = [] { return true; };
    loop.trigger = "BossSkill";
    loop.lock = 4;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillScorpion::SkillHit() {
    M::Play(skillSound);
    M::SpawnChild(skillHitEffect, transform(), kFlashAt, kFlashScale, kFlashLife);
    StartCoroutine(ActiveShield(gameObject(), kShellTime));
}

engine::Routine HeroSkillScorpion::ActiveShield(engine::Ref<engine::GameObject> /*target*/, float time) {
    // Shells started at 0 s and 3 s bring the count to 2. The first ends at 5 s and leaves 1, so
    // the shield stays; the second ends at 8 s and drops it.
    ++shells_;
    isShield = true;
    M::PulseShow(M::Entry(remainEffect, 0), kShellSize, engine::Ease::OutBack);
    co_await engine::Wait(time);
    if (--shells_ > 0) co_return;
    isShield = false;
    M::PulseHide(M::Entry(remainEffect, 0));
}

void HeroSkillScorpion::ReduceDamage(AttackInfo& dmg) {
    if (isShield) dmg.damage = 0;
}

}  // namespace legion
