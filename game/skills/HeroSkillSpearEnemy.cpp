// HeroSkillSpearEnemy: the target streak.
#include "game/skills/HeroSkillSpearEnemy.h"

#include <algorithm>

#include "game/battle/AttackInfo.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// AfterHit counts repeated hits on the remembered target, and AddtionalAttackInfo turns that count
// into a damage factor.
LEGION_REGISTER_SKILL(HeroSkillSpearEnemy);

void HeroSkillSpearEnemy::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Number("stackMax", stackMax);
}

void HeroSkillSpearEnemy::AfterHit(engine::GameObject* target, bool /*isDie*/) {
    if (target == oldTarget.get()) {
        stack += 1;
    } else {
        oldTarget = target;
        stack = 0;
    }
    // The cap also covers a stackMax of 0, which keeps the bonus off.
    stack = std::min(stack, stackMax);
}

void HeroSkillSpearEnemy::AddtionalAttackInfo(AttackInfo& aInfo) {
    // A streak of 3 turns 100 damage into 130.
    aInfo.damage *= 1 + 0.1f * static_cast<float>(stack);
}

}  // namespace legion
