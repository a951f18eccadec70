// HeroSkillOrcKnight: the wolf rider's skill: every T a bola at the farthest enemy within 20, stunning the
// longer the farther it flew (1.5 s to 5.5 s).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillOrcKnight : public HeroSkill {
  public:
    float lastSkillTime = 0;                // not used
    bool isUsed = false;                    // a bola was thrown and its cooldown runs
    const engine::Prefab* shoot = nullptr;  // not used
    engine::Ref<engine::Transform> hitPos;  // not used

    // Starts the throw check.
    void ActiveBuff() override;
    // In play, for the bola's own (marked) record: the stun by the ground distance between the knight
    // and the struck unit now.
    void GenHitEffect(AttackInfo& info) override;

    // A first wait in [0.05 T, 0.25 T], then every `time` seconds: a throw when none was thrown, or
    // when more than T (read anew) has passed since the last.
    engine::Routine ActiveSkill(float time);
    // The throw: a far search within 20; SD physical with the knight's penetrations and a critical
    // roll of its own; skillShootObject from startPos; the Knight flag. No unit in reach: nothing,
    // and the next check tries again.
    void StartSkill();
    // The stun of a bola that flew `distance`.
    static float StunTime(float distance);
};

}  // namespace legion
