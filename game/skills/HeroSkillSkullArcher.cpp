// HeroSkillSkullArcher: raising beside the victim.
#include "game/skills/HeroSkillSkullArcher.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroMoveControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Hits drive the summoning: AfterHit checks the cooldown kept in prevTime and starts Gen, which
// waits briefly and places the unit near the victim. ActiveBuff must set prevTime before the first
// hit counts.
LEGION_REGISTER_SKILL(HeroSkillSkullArcher);

using M = SkillMechanics;

std::string HeroSkillSkullArcher::GetDesc() {
    return CooldownDesc();
}

void HeroSkillSkullArcher::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Text("genUnitKey", genUnitKey);
}

void HeroSkillSkullArcher::ActiveBuff() {
    // With T = 10 and a draw of 4, the first summon is possible after 6 s.
    prevTime = engine::Time::time() - M::DrawWindow(GetSkillTime(), 0.3f, 0.7f);
}

void HeroSkillSkullArcher::AfterHit(engine::GameObject* target, bool /*isDie*/) {
    // Hits on something without a move control leave the cooldown untouched.
    if (!engine::IsAlive(target) || !target->GetComponent<HeroMoveControl>()) return;
    float now = engine::Time::time();
    if (!(GetSkillTime() < now - prevTime)) return;
    // The cooldown is spent before the summon, even if Gen finds no free cell.
    prevTime = now;
    StartCoroutine(Gen(1, target));
}

engine::Routine HeroSkillSkullArcher::Gen(float delay, engine::Ref<engine::GameObject> target) {
    co_await engine::Wait(engine::Random::Range(0.1f * delay, 0.4f * delay));
    // The cell is looked up after the wait, so the summon follows a victim that has moved.
    GridSlot* at = M::CellOf(target.get());
    if (GridSlot* cell = at ? M::RandomFreeCell(at->nearGridArray2) : nullptr)
        M::Summon(*this, M::SummonTemplate(genUnit, genUnitKey), cell);
}

}  // namespace legion
