// HeroSkillRaid2: the demon king's skill: every T, in melee, a doom that stuns every opposing body on the
// board and takes 35 % of its maximum health, then a 7 s magic stance; the cast's blow strikes around it,
// and its basic hits take 20 % of the current health.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillRaid2 : public HeroSkill {
  public:
    bool isMagic = false;             // the magic stance is on
    engine::AudioClipPtr magicSound;  // editor; while set, stance hits play skillSound
    bool isSkill = false;

    // Starts the cast loop with T read once: window [0.4, 0.6], melee check, the stance restarted before
    // each cast, "Raid2Skill", lock 3 s.
    void ActiveBuff() override;
    // The blow at the hit frame: on its own cell's outer ring (air occupants for a target that does
    // not walk), GetDamage() + SD magic damage and a 1.5 s stun to each enemy.
    void SkillHit() override;
    // During the stance: when magicSound is set, skillSound after each basic hit.
    void AfterHit(engine::GameObject* target, bool isDie) override;
    // During the stance: magicDamage = damage + SD, then damage = 0.
    void AddtionalAttackInfo(AttackInfo& aInfo) override;
    // The basic-hit tax: 0.2 x the current target's current health as true damage.
    void GenHitEffect(AttackInfo& target) override;
    void EditorValues(SkillEditorValues& v) override;

    bool IsUseSkill() const;
    engine::Routine StartTimeBuff(float delay);
    // The doom on every body of the other side's placed squads (summons included), then the stance for
    // `delay` seconds and 1 s more before the routine ends.
    engine::Routine MagicBuff(float delay);

  private:
    engine::RoutineHandle stance_;
};

}  // namespace legion
