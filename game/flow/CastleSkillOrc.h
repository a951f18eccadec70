// CastleSkillOrc: the Orc castle's skill object: the opening buff of each side and the armour shred.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/flow/CastleSkills.h"

namespace legion {

class CastleSkillOrc : public CastleSkills {
  public:
    // The object of the scene; the last to wake replaces it.
    static inline engine::Ref<CastleSkillOrc> instance;
    const engine::Prefab* skillObject = nullptr;  // the buff effect shown on every buffed unit (scene value)
    // The bodies under each side's opening buff.
    std::vector<engine::Ref<engine::GameObject>> curtargets, curtargetsEnemy;

    void Awake() override { instance = this; }
    // The opening buff of the player's side; in PvP the opponent's side.
    void StartCastleEffect() override { OpeningBuff(true); }
    void StartCastleEffectEnemy() override { OpeningBuff(false); }

    // How many of `candidates` living bodies the opening buff reaches: trunc((v(0) + 100)% x 0.3 x
    // candidates), at most all of them.
    static int OpeningTargetCount(float v0, int candidates);
    // The buff strength S = (v(1) + 100)% x 100.
    static float Strength(float v1) { return (v1 + 100) * 0.01f * 100; }
    // The buff effect under a unit for `time` seconds, shrinking over the last one.
    static void ShowBuffEffect(engine::Transform* unit, float time);

  private:
    void OpeningBuff(bool isPlayer);
    engine::Routine OrcBuff(std::vector<engine::Ref<engine::GameObject>> targets, float value, float time,
                            bool isPlayer);
};

}  // namespace legion
