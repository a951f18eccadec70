// HeroSkillUndeadKnight: the grave knight's skill: every T raises one unit of its summon kind beside
// itself (two with a successful Mage recast).
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillUndeadKnight : public HeroSkill {
  public:
    engine::Ref<engine::GameObject> genUnit;  // editor: the template of the kind to summon (with a HeroInfo)
    std::string genUnitKey;  // editor: its unit kind, looked up on the roster when genUnit is not set

    // Starts the raising loop with T read once.
    void ActiveBuff() override;
    void EditorValues(SkillEditorValues& v) override;

    // A first wait in [0.1 T, 0.2 T]; then a free cell of its own outer ring (every 1 s until one
    // frees up), the summon with its flash and sound, a Mage recast at once, and T to the next.
    engine::Routine StartTimeBuff(float delay);
};

}  // namespace legion
