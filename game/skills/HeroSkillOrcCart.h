// HeroSkillOrcCart: the war cart's skill: every hit on a unit pushes it 3 away, stuns it 1 s and rolls the
// cart into the cell it left.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillOrcCart : public HeroSkill {
  public:
    engine::Ref<engine::Transform> hitPos;      // editor: where the impact effect is placed
    engine::Ref<engine::GameObject> oldTarget;  // not used

    // In play, for every hit on a unit: the push (height and time 0.05 d), the stun with the skill's
    // look, the cart's roll into the struck unit's cell and the impact effect. A dying unit is not
    // pushed; when the struck unit stays (no free cell ahead, or a unit that cannot be carried) its
    // cell is still taken and the cart stays where it is.
    void GenHitEffect(AttackInfo& info) override;
    void EditorValues(SkillEditorValues& v) override;
};

}  // namespace legion
