// HeroSkillDevil: the demon blade's skill: a 7 s magic stance entered in melee, in which every basic hit
// turns into magic damage with SD added, and a magic blow at the cast's hit frame.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillDevil : public HeroSkill {
  public:
    engine::AudioClipPtr magicSound;            // editor: switches the stance hit sound on (never played)
    bool isMagic = false;                       // the stance is on
    engine::Ref<engine::Transform> skillTrans;  // editor: where the blow effect is placed
    bool isSkill = false;

    // The hit event of "DarkElfSheidSkill": GetDamage() + SD magic damage to the combat target.
    void SkillHit() override;
    void ActiveBuff() override;
    // During the stance, with magicSound set: skillSound.
    void AfterHit(engine::GameObject* target, bool isDie) override;
    // During the stance: magic = physical + SD, physical = 0.
    void AddtionalAttackInfo(AttackInfo& aInfo) override;
    void EditorValues(SkillEditorValues& v) override;

    engine::Routine StartTimeBuff(float delay);
    bool IsUseSkill() const;
    // The stance: on at once for `delay` seconds, the aura shrinking 1 s after.
    engine::Routine MagicBuff(float delay);

  private:
    engine::RoutineHandle magicBuff_;
};

}  // namespace legion
