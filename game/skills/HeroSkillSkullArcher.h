// HeroSkillSkullArcher: the skull archer's skill: at most once per T, a hit on a unit raises one unit of
// its summon kind beside the victim.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillSkullArcher : public HeroSkill {
  public:
    engine::Ref<engine::GameObject> genUnit;  // editor: the template of the kind to summon (with a HeroInfo)
    std::string genUnitKey;  // editor: its unit kind, looked up on the roster when genUnit is not set

    // {0} = T.
    std::string GetDesc() override;
    // Arms the first summon: prevTime = now - r, r uniform in [0.3 T, 0.7 T]; no routine.
    void ActiveBuff() override;
    void EditorValues(SkillEditorValues& v) override;
    // A basic hit on a unit (a killing one too) when T < now - prevTime: prevTime = now and Gen.
    void AfterHit(engine::GameObject* target, bool isDie) override;

    // A wait in [0.1, 0.4] x delay, then a summon on a free cell of the outer ring of the cell the
    // target occupies (its last cell if it died meanwhile); none free: the summon is lost.
    engine::Routine Gen(float delay, engine::Ref<engine::GameObject> target);
};

}  // namespace legion
