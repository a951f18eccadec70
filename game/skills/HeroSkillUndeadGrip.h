// HeroSkillUndeadGrip: the abomination's skill: seizes the unit it fights, lifts it and hurls it beside the
// farthest enemy within 20, where the landing strikes, stuns and scatters the enemies around.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class GridSlot;

class HeroSkillUndeadGrip : public HeroSkill {
  public:
    const engine::Prefab* skillSphere = nullptr;  // editor: the grab's look on the seized unit
    bool isUsed = false;
    bool isSkill = false;

    // Starts the cast loop (no window) with T read once: melee check without distance,
    // "UndeadKnightSkill", lock 3 s.
    void ActiveBuff() override;
    // The grab at the hit frame: nothing without a unit target or without an enemy within 20.
    void SkillHit() override;
    void EditorValues(SkillEditorValues& v) override;

    bool IsUseSkill() const;
    engine::Routine StartTimeBuff(float delay);
    // The flight after `time`: to the landing cell, then the blast on the landing cell's outer ring
    // (SD magic, a 2 s stun, a push of 3), the seized unit included.
    engine::Routine StunAfterTime(float time, engine::Ref<engine::GameObject> targetEnemy,
                                  engine::Ref<GridSlot> moveTarget);
};

}  // namespace legion
