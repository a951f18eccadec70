// HeroSkillDarkElfAssasin2: the night stalker's skill: the assassin's leaps and a blink strike that
// chains once when it kills.
#pragma once

#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillDarkElfAssasin2 : public HeroSkill {
  public:
    bool isHide = false;       // false before the blink of a cast, true between blink and strike
    bool isSkill = false;      // a cast, with its chained cast, is in progress
    bool isNextSkill = false;  // the current cast is the chained one
    bool isUsed = false;

    void StartMove() override;
    void ActiveBuff() override;
    // The first hit event of "DarkElfAssasinSkill" blinks next to the victim, the second strikes it.
    void SkillHit() override;

    bool JumpToTarget(bool isfar);
    engine::Routine ActiveSkill(float time);
    engine::Routine StartTimeBuff(float delay);
    bool IsUseSkill() const;
    // The chained cast, 1 s after a strike that killed.
    engine::Routine UseNext();
    engine::Routine MagicBuff(float delay);

  private:
    void Blink();
    void Strike();
    // Casts and watches the cast: a cast whose strike never comes (the unit stunned, frozen or its clip
    // replaced) ends with its lock, so isSkill cannot stay set for the rest of the battle.
    void Cast();
    engine::Routine CastLock(int serial);
    int castSerial_ = 0;  // the cast a lock watch belongs to
    engine::RoutineHandle magicBuff_;
};

}  // namespace legion
