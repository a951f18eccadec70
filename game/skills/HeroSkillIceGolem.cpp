// HeroSkillIceGolem: the cast loop and the frost nova.
#include "game/skills/HeroSkillIceGolem.h"

#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// StartTimeBuff polls the combat target and starts casts through UseSkill, and the trigger's hit
// event brings control to SkillHit, where the nova is dealt around the golem's own position. The
// target only permits the cast; it does not decide who is hit. The two sides meet in isSkilling,
// which the loop tests and SkillHit clears.
LEGION_REGISTER_SKILL(HeroSkillIceGolem);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr const char* kTrigger = "IceGolemSkill";
constexpr float kLock = 2;
constexpr float kNova = 10;
constexpr float kFreeze = 2.5f;
}  // namespace

void HeroSkillIceGolem::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

void HeroSkillIceGolem::AfterHit(engine::GameObject* /*target*/, bool /*isDie*/) {}

engine::Routine HeroSkillIceGolem::StartTimeBuff(float delay) {
    // The first wait is a random part of T, so with T = 10 it lies between 3 and 6 s.
    co_await engine::Wait(M::DrawWindow(delay, 0.3f, 0.6f));
    while (true) {
        const HeroStateControl* st = heroStateControl.get();
        engine::GameObject* target = st ? st->target.get() : nullptr;
        // Each of the three branches must wait, since a pass without a wait would spin this
        // endless loop without giving control back.
        if (isSkilling) {
            co_await engine::Wait(1);
        } else if (!target || M::IsCastle(target)) {
            co_await engine::Wait(2);
        } else {
            isAgain = false;
            UseSkill(kTrigger, kLock);
            co_await engine::Wait(delay);
        }
    }
}

void HeroSkillIceGolem::SkillHit() {
    Vec3 here = transform()->position();
    M::SpawnAt(skillShootObject, here + Vec3{0, 0.1f, 0}, 3, 2);
    M::Play(skillSound);
    for (HeroStateControl* v : M::EnemiesInSphere(here, kNova, M::Side(*this))) {
        M::MagicHit(*this, v, GetSkillDamage());
        M::FreezeWith(v, skillHitEffect, kFreeze);
    }
    // The nova ends the cast's hold at once, so the next pass may cast again.
    isSkilling = false;
    // The recast comes after the flag is cleared, so that the clearing cannot undo the state of
    // the new cast.
    if (M::RollRecast(*this)) UseSkill(kTrigger, kLock);
}

}  // namespace legion
