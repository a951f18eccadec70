// HeroSkillUndeadSlayer: the vampire lord's skill: the assassin's leaps and a drain that stuns and holds
// its victim while it heals the vampire.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class GridSlot;

class HeroSkillUndeadSlayer : public HeroSkill {
  public:
    bool isUsed = false;
    bool isSkill = false;  // set on every pass of the cast loop, cleared when the victim is released
    const engine::Prefab* skillSphere = nullptr;  // editor: the sphere shown around the drained victim

    void StartMove() override;
    void ActiveBuff() override;
    // The hit event of "VampireKnightSkill": the drain on the unit's target.
    void SkillHit() override;
    // Declared by the kind; does nothing.
    void AfterHit(engine::GameObject* target, bool isDie) override;
    void EditorValues(SkillEditorValues& v) override;

    bool JumpToTarget(bool isfar);
    engine::Routine ActiveSkill(float time);
    engine::Routine StartTimeBuff(float delay);
    bool IsUseSkill() const;
    // Ten ticks 0.2 s apart: each heals the vampire by amount / 10 and, while the victim exists, deals
    // it amount / 10 magic damage.
    engine::Routine Drain(float amount, engine::Ref<HeroStateControl> victim);
    // Puts the held victim back on its cell, then the vampire looks for a new target.
    engine::Routine StunAfterTime(float time, engine::Ref<HeroStateControl> victim,
                                  engine::Ref<GridSlot> cell);
};

}  // namespace legion
