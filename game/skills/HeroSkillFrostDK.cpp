// HeroSkillFrostDK: the cast loop, the freezing stance and the freezing blow.
#include "game/skills/HeroSkillFrostDK.h"

#include "game/battle/AttackInfo.h"
#include "game/battle/GridIndexer.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/UnitSet.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Drives a melee cast with two results: a stance that starts with the cast, and a blow at the
// animation's hit event. The loop started by ActiveBuff launches MagicBuff, which freezes the
// opposing side and keeps isMagic up for the stance. While isMagic is set, AddtionalAttackInfo
// alters the caster's attacks and AfterHit may add a sound. SkillHit does not look at the stance
// and deals its area damage either way.
LEGION_REGISTER_SKILL(HeroSkillFrostDK);

using M = SkillMechanics;

namespace {
constexpr float kStance = 7;
constexpr float kAura = 0.7f;
constexpr float kShrink = 0.7f;
constexpr float kBoardFreeze = 2;
constexpr float kBlowFreeze = 1.5f;
}  // namespace

void HeroSkillFrostDK::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Sound("magicSound", magicSound);
    v.Point("skillTrans", skillTrans);
}

void HeroSkillFrostDK::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillFrostDK::IsUseSkill() const {
    return M::MeleeCheck(*this);
}

engine::Routine HeroSkillFrostDK::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.4f, 0.6f);
    loop.begin = [this] { isSkill = true; };
    loop.ready = [this] { return IsUseSkill(); };
    loop.cast = [this] {
        // A cast during a running stance replaces it, so that two runs never share isMagic. Recast
        // after 5 s, the stance gets a fresh 7 s instead of the 2 s left.
        if (isMagic && magicBuff_.running()) StopCoroutine(magicBuff_);
        magicBuff_ = StartCoroutine(MagicBuff(kStance));
    };
    loop.trigger = "FrostHeroSkill";
    loop.lock = 3;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

// Works on the squads registered with the board, not on cells, so distance from the caster plays
// no part. Without a board nothing is frozen.
void HeroSkillFrostDK::FreezeOpposingSide() {
    GridIndexer* board = GridIndexer::instance.get();
    if (!board) return;
    // Side is true for the side whose opponents are in curRocateHeroEnemy; swapping the two would
    // freeze the caster's own allies.
    const auto& squads = M::Side(*this) ? board->curRocateHeroEnemy : board->curRocateHeroPlayer;
    for (const auto& [key, ref] : squads) {
        engine::GameObject* root = ref.get();
        // Entries whose object is gone or carries no UnitSet are skipped. The bodies are the
        // direct children of the squad's root, and children without a HeroStateControl are passed
        // over.
        if (!root || !root->GetComponent<UnitSet>()) continue;
        // Flyers and far-away bodies alike.
        for (engine::Transform* child : root->transform()->children()) {
            if (auto* v = child->gameObject()->GetComponent<HeroStateControl>())
                M::FreezeWith(v, skillBuffObject, kBoardFreeze);
        }
    }
}

engine::Routine HeroSkillFrostDK::MagicBuff(float delay) {
    return M::RunStance(
        *this, isMagic,
        {.time = delay, .auraScale = kAura, .shrink = kShrink, .atStart = [this] { FreezeOpposingSide(); }});
}

void HeroSkillFrostDK::AddtionalAttackInfo(AttackInfo& aInfo) {
    if (isMagic) M::StanceHit(*this, aInfo);
}

void HeroSkillFrostDK::AfterHit(engine::GameObject* /*target*/, bool /*isDie*/) {
    if (isMagic && magicSound) M::Play(skillSound);
}

void HeroSkillFrostDK::SkillHit() {
    HeroStateControl* st = heroStateControl.get();
    engine::GameObject* target = st ? st->target.get() : nullptr;
    // The stat block is tested here because the damage in the loop below reads it without a
    // further check.
    if (!target || M::IsCastle(target) || !heroAbillity) return;
    M::Play(skillSound);
    M::SpawnAt(skillHitEffect, M::Midpoint(target, skillTrans.get(), *this), 1, 2);
    // The target gets the frozen look even when it stands outside the ring and takes neither
    // damage nor freeze from this blow.
    if (auto* v = target->GetComponent<HeroStateControl>()) M::SetFrozenVisual(v, skillBuffObject);
    // The target itself is hit only when it stands within the caster's outer ring.
    if (GridSlot* cell = M::CellOf(gameObject())) {
        M::RingFilter around = M::Enemies(*this);
        // Cells are read for the target's move type, so a blow at a ground unit does not reach
        // flyers.
        around.pickBy = M::MoveTypeOf(target);
        for (HeroStateControl* v : M::EnemiesInRing(cell->nearGridArray2, around)) {
            // A GetDamage() of 120 and an SD of 80 make 200, all of it dealt as magic damage.
            M::MagicHit(*this, v, heroAbillity->GetDamage() + GetSkillDamage());
            M::FreezeWith(v, skillBuffObject, kBlowFreeze);
        }
    }
    isSkill = false;
}

}  // namespace legion
