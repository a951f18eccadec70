// HeroSkillBossMinota: the cleave and the regeneration.
#include "game/skills/HeroSkillBossMinota.h"

#include "game/battle/AttackInfo.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Combines a splash on basic hits with a periodic self-heal. The two paths are independent:
// GenHitEffect works from the record of a basic hit, while the cast loop fires "BossSkill", whose
// hit event reaches SkillHit and starts Drain. The heal total is fixed when Drain starts, so a
// later change of the skill damage does not alter a heal already running.
LEGION_REGISTER_SKILL(HeroSkillBossMinota);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr int kHeals = 15;
constexpr float kHealGap = 0.2f;
constexpr Vec3 kFlashAt{0, 0.1f, 0};
constexpr float kFlashScale = 0.3f;
constexpr float kEffectLife = 2;
}  // namespace

void HeroSkillBossMinota::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

engine::Routine HeroSkillBossMinota::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.5f, 0.7f);
    loop.begin = [this] { isSkill = true; };
    loop.ready = [] { return true; };
    loop.trigger = "BossSkill";
    loop.lock = 4;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillBossMinota::SkillHit() {
    M::Play(skillSound);
    M::SpawnChild(skillHitEffect, transform(), kFlashAt, kFlashScale, kEffectLife);
    // No handle is kept, so a second hit event starts another Drain beside one that is still
    // running.
    StartCoroutine(Drain(0, GetSkillDamage()));
}

engine::Routine HeroSkillBossMinota::Drain(float /*delay*/, float dmg) {
    for (int i = 0; i < kHeals; ++i) {
        // The state is checked again on each step because the routine sleeps between heals. With
        // dmg at 150 each step heals 10.
        if (heroStateControl) heroStateControl->Heal(dmg / kHeals);
        M::SpawnChild(skillBuffObject, transform(), Vec3{}, 1, kEffectLife);
        // The last heal is not followed by a wait: 14 gaps of 0.2 s make 2.8 s.
        if (i + 1 < kHeals) co_await engine::Wait(kHealGap);
    }
}

void HeroSkillBossMinota::GenHitEffect(AttackInfo& target) {
    if (!M::InPlay()) return;
    engine::GameObject* struck = target.tgtUnit.get();
    GridSlot* cell = M::CellOf(struck);
    if (!cell) return;
    M::RingFilter f = M::Enemies(*this);
    f.onlyType = M::MoveTypeOf(struck);
    f.skip = struck;
    // One amount is taken before the loop, so each neighbour is dealt the same figure.
    float physical = target.damage;
    for (HeroStateControl* v : M::EnemiesInRing(cell->nearGridArray, f)) M::PhysicalHit(*this, v, physical);
}

}  // namespace legion
