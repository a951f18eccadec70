// HeroSkillKnight: the knight's skill: a charge at the farthest unit within 10 that stuns, knocks back
// and hits by the knight's move speed.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillKnight : public HeroSkill {
  public:
    engine::Ref<engine::GameObject> oldTarget;   // the last charged unit
    bool isUsed = false;                         // a charge has happened and waits for its re-arm
    const engine::Prefab* walkEffect = nullptr;  // editor: the dust puff of the charge

    // The base reset, then prevTime = now and no last charged unit.
    void InitSkill() override;
    // The charge loop, every 1 s.
    void ActiveBuff() override;
    void EditorValues(SkillEditorValues& v) override;

    // First a wait in [0.1 T, 0.2 T]; then each pass charges when unarmed, or re-arms more than T (read
    // anew each pass) after the last charge.
    engine::Routine ActiveSkill(float time);
    // The charge itself; no animation trigger, no cast lock: the movement is the transport.
    void StartSkill();
    // On arrival: stun, knock-back and SD x (moveSpeed x 0.25) to the charged unit.
    engine::Routine StunAfterTime(float time, engine::Ref<engine::GameObject> victim);
    // Five dust puffs 0.1 s apart.
    engine::Routine GenEffectSkill();
};

}  // namespace legion
