// HeroSkillElfAssasin: leaps, the flurry and the sweep.
#include "game/skills/HeroSkillElfAssasin.h"

#include "engine/core/Random.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Combines a leaping melee fighter with a timed flurry. StartMove makes the first leap, and
// ActiveBuff starts two loops side by side: one for further leaps, sharing isUsed with
// JumpToTarget, and one for the casts. Each cast resets skillCount, the hit events of the
// animation advance it in SkillHit, and the fourth counted one starts LastAttack. Strikes and
// sweep look up the caster's cell anew, so they follow it after a leap.
LEGION_REGISTER_SKILL(HeroSkillElfAssasin);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr float kStrike = 0.25f;  // share of SD per strike
constexpr Vec3 kAim{0, 0.7f, 0};  // strike effects face the victim raised by this
}  // namespace

void HeroSkillElfAssasin::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Point("skillTrans", skillTrans);
    v.Sounds("soundList", soundList);
}

void HeroSkillElfAssasin::StartMove() {
    JumpToTarget(true);
}

void HeroSkillElfAssasin::ActiveBuff() {
    StartCoroutine(ActiveSkill(1));
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillElfAssasin::JumpToTarget(bool isfar) {
    return M::JumpToTarget(*this, isfar, isUsed);
}

engine::Routine HeroSkillElfAssasin::ActiveSkill(float time) {
    return M::ReLeapLoop(*this, isUsed, time);
}

bool HeroSkillElfAssasin::IsUseSkill() const {
    return M::MeleeCheck(*this);
}

engine::Routine HeroSkillElfAssasin::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.2f, 0.6f);
    loop.begin = [this] { isSkill = true; };
    loop.ready = [this] { return IsUseSkill(); };
    // The count must restart with each cast, or SkillHit would go on from the old number and
    // neither strike nor sweep again.
    loop.cast = [this] { skillCount = 0; };
    loop.trigger = "ElfAssasinSkill";
    loop.lock = 3;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillElfAssasin::SkillHit() {
    isSkill = false;
    // Counts 0 to 3 are the four strikes. Later events of the same cast deal no damage and only
    // play their clip and raise the count.
    if (skillCount <= 3) {
        GridSlot* cell = M::CellOf(gameObject());
        std::vector<HeroStateControl*> enemies;
        if (cell) enemies = M::EnemiesInRing(cell->nearGridArray2, M::Enemies(*this));
        // A hit event with nobody around is not counted.
        if (enemies.empty()) return;
        HeroStateControl* victim =
            enemies[static_cast<size_t>(engine::Random::Range(0, int(enemies.size())))];
        Vec3 from = M::PointOr(skillTrans, *this)->position();
        M::SpawnAt(skillHitEffect, from, 0.3f, 2,
                   M::Facing(transform()->position(), victim->transform()->position() + kAim));
        // With SD 200 a strike deals 50, so four strikes add up to one full SD, possibly spread
        // over several victims.
        M::PhysicalHit(*this, victim, kStrike * GetSkillDamage());
    }
    // The clip is chosen by the count before it is raised, so the first strike plays entry 0. A
    // list shorter than the count leaves the remaining events silent.
    if (skillCount >= 0 && static_cast<size_t>(skillCount) < soundList.size())
        M::Play(soundList[size_t(skillCount)]);
    // The old value equals 3 once per cast, so the sweep starts once even if more hit events
    // follow.
    int before = skillCount++;
    if (before == 3) StartCoroutine(LastAttack(0.1f));
}

engine::Routine HeroSkillElfAssasin::LastAttack(float delay) {
    co_await engine::Wait(delay);
    GridSlot* cell = M::CellOf(gameObject());
    if (!cell) co_return;
    // The ring as it is now; its occupants are read cell by cell as the sweep reaches them.
    std::vector<engine::Ref<GridSlot>> ring = cell->nearGridArray2;
    M::RingFilter enemies = M::Enemies(*this);
    for (const auto& slot : ring) {
        HeroStateControl* victim = M::EnemyOn(slot.get(), enemies);
        if (!victim) continue;
        M::Play(skillSound2);
        M::SpawnAt(skillHitEffect, victim->transform()->position(), 0.3f, 2,
                   M::Facing(transform()->position(), victim->transform()->position() + kAim));
        // The effect and sound play for each enemy found, but damage goes only to those with the
        // caster's own move type.
        if (M::MoveTypeOf(victim->gameObject()) == M::MoveTypeOf(gameObject()))
            M::PhysicalHit(*this, victim, kStrike * GetSkillDamage());
        // The wait follows only a cell with an enemy: three enemies take 0.3 s however many empty
        // cells lie between them.
        co_await engine::Wait(0.1f);
    }
}

}  // namespace legion
