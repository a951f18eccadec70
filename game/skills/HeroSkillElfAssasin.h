// HeroSkillElfAssasin: the blade dancer's skill: the assassin's leaps and a flurry of four strikes on
// random enemies around it, ended by a sweep.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/skills/HeroSkill.h"

namespace legion {

class HeroSkillElfAssasin : public HeroSkill {
  public:
    bool isUsed = false;
    engine::Ref<engine::Transform> skillTrans;  // editor: where the strike effects appear
    bool isSkill = false;  // set on every pass of the cast loop, cleared by each hit event
    int skillCount = 0;    // hit events counted in the current cast
    std::vector<engine::AudioClipPtr> soundList;  // editor: one clip per counted hit event

    void StartMove() override;
    void ActiveBuff() override;
    // Each hit event of "ElfAssasinSkill": the first four strike a random enemy of the outer ring for
    // 0.25 SD; the fourth counted one starts the sweep.
    void SkillHit() override;
    void EditorValues(SkillEditorValues& v) override;

    bool JumpToTarget(bool isfar);
    engine::Routine ActiveSkill(float time);
    engine::Routine StartTimeBuff(float delay);
    bool IsUseSkill() const;
    // The sweep: every enemy of the outer ring in turn, 0.1 s apart.
    engine::Routine LastAttack(float delay);
};

}  // namespace legion
