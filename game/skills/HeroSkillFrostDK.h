// HeroSkillFrostDK: the frost lord's skill: the magic stance of the demon blade, which also freezes every
// opposing unit on the board for 2 s when it begins, and a blow that freezes the units around it.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillFrostDK : public HeroSkill {
  public:
    engine::AudioClipPtr magicSound;            // editor: switches the stance hit sound on (never played)
    bool isMagic = false;                       // the stance is on
    engine::Ref<engine::Transform> skillTrans;  // editor: where the blow effect is placed
    bool isSkill = false;

    // The hit event of "FrostHeroSkill": GetDamage() + SD magic damage and a 1.5 s freeze to every enemy
    // of the caster's outer ring (air occupants when the target flies).
    void SkillHit() override;
    void ActiveBuff() override;
    void AfterHit(engine::GameObject* target, bool isDie) override;
    void AddtionalAttackInfo(AttackInfo& aInfo) override;
    void EditorValues(SkillEditorValues& v) override;

    engine::Routine StartTimeBuff(float delay);
    bool IsUseSkill() const;
    // The stance, beginning with a 2 s freeze of every living body of the opposing placed squads.
    engine::Routine MagicBuff(float delay);

  private:
    void FreezeOpposingSide();
    engine::RoutineHandle magicBuff_;
};

}  // namespace legion
