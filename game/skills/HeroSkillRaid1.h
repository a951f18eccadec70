// HeroSkillRaid1: the forge lord's skill: every T a 3 s rain of hammers, one every 0.3 s on a random enemy
// within 20, each stunning, striking for SD magic damage and raising a minion beside its victim; its basic
// hits take 20 % of the current health and it takes half physical damage.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroStateControl;

class HeroSkillRaid1 : public HeroSkill {
  public:
    bool isImol = false;  // the rain is on
    float lastTime = 0;   // game time the last rain ended (the clock's origin before the first)
    std::vector<engine::Ref<engine::GameObject>> list;      // the bodies of the last search
    std::vector<engine::Ref<HeroStateControl>> randomList;  // the rain's candidates
    engine::AudioClipPtr skillSound3;                       // editor: each hammer call
    // Editor: the stun look of a hammer's victims (the synergy engine's hammer look is not there).
    const engine::Prefab* hammerBuffStunHit = nullptr;
    engine::Ref<engine::GameObject> genUnit;  // editor: the template of the minion kind (with a HeroInfo)
    std::string genUnitKey;  // editor: its unit kind, looked up on the roster when genUnit is not set

    void InitSkill() override;
    // Starts the rain loop with T read once.
    void ActiveBuff() override;
    // The physical part of every incoming hit is halved; magic passes.
    void ReduceDamage(AttackInfo& dmg) override;
    // The basic-hit tax: 0.2 x the current target's current health as true damage.
    void GenHitEffect(AttackInfo& target) override;
    void EditorValues(SkillEditorValues& v) override;

    // A first wait in [0.4 T, 0.6 T] and 0.3 s, then a turn every 0.3 s: while the rain is off, a new
    // rain once T has passed since the last ended and a fresh search; while it is on, a hammer call on
    // a random candidate of the search made when the rain started.
    engine::Routine StartImol(float delay);
    // The rain itself: on for `time` seconds, then lastTime = now.
    engine::Routine AttackSpeedBuff(engine::Ref<engine::GameObject> target, float time);
    // A falling hammer above a living target; it lands 1 s later.
    void StartEffect(HeroStateControl* target);
    engine::Routine HitHammerGen(engine::Ref<engine::GameObject> target);
    // A minion on a free cell of the outer ring of the target's cell, after [0.1, 0.4] x delay.
    engine::Routine Gen(float delay, engine::Ref<engine::GameObject> target);
};

}  // namespace legion
