// HeroFireGolem: the magma golem's skill: 5-second hammer phases in which a hammer falls every 0.2 s on
// a random enemy within 20, stunning it 3 s and hitting it with magic damage.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroFireGolem : public HeroSkill {
  public:
    bool isPlayer = false;
    bool isImol = false;                                    // a hammer phase runs
    std::vector<engine::Ref<HeroStateControl>> randomList;  // the candidates of the current phase
    engine::AudioClipPtr skillSound3;                       // editor: each hammer drop
    float lastTime = 0;                                     // game time the last phase ended
    // Editor: the stun visual of a hammer strike (the synergy engine's hammer stun effect).
    const engine::Prefab* hammerBuffStunHit = nullptr;

    // A fresh candidate list and no phase, then the base reset.
    void InitSkill() override;
    void ActiveBuff() override;
    void EditorValues(SkillEditorValues& v) override;

    // Steps every 0.2 s: a phase starts at the first step more than T after the last phase ended, takes
    // its candidates then, and drops a hammer on one of them at every step it runs.
    engine::Routine StartImol(float delay);
    // The phase: on for `time` seconds; it changes no stat.
    engine::Routine AttackSpeedBuff(engine::GameObject* target, float time);
    // A falling hammer over a living candidate.
    void StartEffect(HeroStateControl* target);
    // The hammer lands 1 s later, when its target still exists.
    engine::Routine HitHammerGen(engine::Ref<engine::GameObject> target);
};

}  // namespace legion
