// HeroSkillUndeadKnight: the raising loop.
#include "game/skills/HeroSkillUndeadKnight.h"

#include "game/battle/GridSlot.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Runs an endless loop: wait a fraction of the cooldown, find a free cell near the caster, summon
// a unit there with a flash and a sound, then repeat at once or wait the full cooldown. The
// cooldown is read once in ActiveBuff, so later stat changes do not alter the pace.
LEGION_REGISTER_SKILL(HeroSkillUndeadKnight);

using M = SkillMechanics;

namespace {
constexpr float kRetry = 1;
constexpr engine::Vec3 kFlashRaise{0, 0.1f, 0};
constexpr float kFlashScale = 1.5f;
constexpr float kFlashLife = 2;
}  // namespace

void HeroSkillUndeadKnight::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Text("genUnitKey", genUnitKey);
}

void HeroSkillUndeadKnight::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

engine::Routine HeroSkillUndeadKnight::StartTimeBuff(float delay) {
    co_await engine::Wait(M::DrawWindow(delay, 0.1f, 0.2f));
    while (true) {
        GridSlot* cell = nullptr;
        while (true) {
            // The caster's cell is read again on each try, so the ring follows the caster if it
            // moved during the wait.
            GridSlot* own = M::CellOf(gameObject());
            cell = own ? M::RandomFreeCell(own->nearGridArray2) : nullptr;
            if (cell) break;
            co_await engine::Wait(kRetry);
        }
        M::Summon(*this, M::SummonTemplate(genUnit, genUnitKey), cell);
        M::SpawnAt(skillHitEffect, cell->pos + kFlashRaise, kFlashScale, kFlashLife);
        M::Play(skillSound);
        // A recast raises the second unit at once; it cannot recast itself.
        if (M::RollRecast(*this)) continue;
        // Rearms the recast: RollRecast refuses while isAgain is set, so without this one success
        // would bar all later ones.
        isAgain = false;
        co_await engine::Wait(delay);
    }
}

}  // namespace legion
