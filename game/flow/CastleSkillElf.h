// CastleSkillElf: the Elf castle's skill object: endless cycles of healing moons on the own side and
// damaging moons on the other side.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/flow/CastleSkills.h"

namespace legion {

// A moon ticks at once and then three times more, T = (100 - v(6))% seconds apart; each tick is
// P = ((v(17) + 100)% + 1) x 5 percent of its target's max hit points (10 with every node at 0).
// Heal moons come every (100 - v(2))% x 5 s, damage moons every (100 - v(1))% x 5 s. Cycles and
// moons run on this object and stop at EndCastleEffect.
class CastleSkillElf : public CastleSkills {
  public:
    static constexpr int kMoonTicks = 3;  // ticks after the first

    // The object of the scene; the last to wake replaces it.
    static inline engine::Ref<CastleSkillElf> instance;
    // Effect templates (scene values): short and lasting looks of a healed and of a damaged unit.
    const engine::Prefab* skillBuffObject = nullptr;
    const engine::Prefab* skillObject = nullptr;
    const engine::Prefab* skillBuffObjectDamage = nullptr;
    const engine::Prefab* skillObjectDamage = nullptr;

    void Awake() override { instance = this; }
    void StartCastleEffect() override { StartCycles(true); }
    void StartCastleEffectEnemy() override { StartCycles(false); }

    // One heal moon on a random living body of the side, or one damage moon on the other side's;
    // nothing without such a body.
    void StartSkill(bool isPlayer);
    void StartSkillDamage(bool isPlayer);

    float MoonStrength(bool isPlayer) const {
        return ((GetSkillLvValue(17, isPlayer) + 100) * 0.01f + 1) * 5;
    }
    float TickLength(bool isPlayer) const { return (100 - GetSkillLvValue(6, isPlayer)) * 0.01f; }

  private:
    void StartCycles(bool isPlayer);
    engine::Routine StartMoonLight(float time, bool isPlayer);
    engine::Routine StartMoonDamage(float time, bool isPlayer);
    engine::Routine MoonHeal(engine::Ref<engine::GameObject> target, float value, float time, int healcount,
                             bool isPlayer);
    engine::Routine MoonDamage(engine::Ref<engine::GameObject> target, float value, float time,
                               int damageCount, bool isPlayer);
    void ShowMoon(engine::GameObject& target, bool heal, float time) const;
};

}  // namespace legion
