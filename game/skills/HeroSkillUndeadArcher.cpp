// HeroSkillUndeadArcher: the black arrows.
#include "game/skills/HeroSkillUndeadArcher.h"

#include "game/battle/AttackInfo.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Each hit gains magic damage before it lands, and AfterHit then renews a movement slow on the
// struck unit.
LEGION_REGISTER_SKILL(HeroSkillUndeadArcher);

namespace {
constexpr float kSlow = -0.5f;
constexpr float kSlowTime = 3;
}  // namespace

float HeroSkillUndeadArcher::GetSkillTime() {
    // The skill time may be asked for before heroAbillity is set, so set-up runs here once the
    // component exists.
    if (!heroAbillity && GetComponent<HeroAbillity>()) InitSkill();
    return GetSkillTimeAdd();
}

void HeroSkillUndeadArcher::AddtionalAttackInfo(AttackInfo& aInfo) {
    aInfo.magicDamage += GetSkillDamage();
}

void HeroSkillUndeadArcher::AfterHit(engine::GameObject* target, bool /*isDie*/) {
    if (!engine::IsAlive(target) || !target->GetComponent<HeroAbillity>()) return;
    auto* victim = target->GetComponent<HeroStateControl>();
    const auto* buff = target->GetComponent<HeroBuffAbillity>();
    if (!victim || !buff) return;
    // Ending the old slow first keeps slows from adding up: a second hit 1 s later leaves -50 %
    // and a fresh 3 s.
    if (buff->debuff.isSlowArrow) victim->StopSlowArrow(kSlow);
    victim->StartSlowArrow(kSlow, kSlowTime);
}

}  // namespace legion
