// HeroSkillElfArcher: the elf archer's skill: a skill arrow at the farthest enemy every T, and every hit it
// lands bans healing on the struck unit (-50 % for 5 s).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillElfArcher : public HeroSkill {
  public:
    engine::Ref<engine::Transform> skillTrans;  // editor: where the cast effect is placed
    engine::Ref<engine::GameObject> targetEnemy;
    bool isSkill = false;

    // Starts the cast loop with T read once.
    void ActiveBuff() override;
    // The hit event of "ElfArcherSkill": the skill arrow at targetEnemy (nothing when it is gone or a
    // castle block).
    void SkillHit() override;
    // Every hit not dodged, basic or skill arrow, at a unit: a running arrow heal ban restarts its 5 s,
    // otherwise a new one starts.
    void AfterHit(engine::GameObject* target, bool isDie) override;
    void EditorValues(SkillEditorValues& v) override;

    bool IsUseSkill() const;
    // Window [0.8, 1.2] of T; each pass the farthest unit within 100; the cast stops the attack loop,
    // turns toward it, shows the cast effect for 1 s and plays "ElfArcherSkill" for 1 s.
    engine::Routine StartTimeBuff(float delay);
};

}  // namespace legion
