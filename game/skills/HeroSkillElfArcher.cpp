// HeroSkillElfArcher: the piercing arrow and its heal ban.
#include "game/skills/HeroSkillElfArcher.h"

#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroAttack.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Fires a skill arrow at a distant target on a timer and puts a heal ban on units hit. ActiveBuff
// starts the shared far-cast loop, which works on targetEnemy and isSkill; the animation's hit
// event then calls SkillHit, which launches the arrow. AfterHit is a separate path that needs
// neither of those fields, so the ban does not depend on a cast.
LEGION_REGISTER_SKILL(HeroSkillElfArcher);

using M = SkillMechanics;

namespace {
constexpr float kBan = -0.5f;
constexpr float kBanTime = 5;
}  // namespace

void HeroSkillElfArcher::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Point("skillTrans", skillTrans);
}

void HeroSkillElfArcher::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillElfArcher::IsUseSkill() const {
    return M::CasterCheck(targetEnemy.get());
}

engine::Routine HeroSkillElfArcher::StartTimeBuff(float delay) {
    return M::FarCastLoop(*this, delay, targetEnemy, isSkill, skillTrans, "ElfArcherSkill", 1);
}

void HeroSkillElfArcher::SkillHit() {
    engine::GameObject* target = targetEnemy.get();
    if (!target || M::IsCastle(target)) return;
    auto* victim = target->GetComponent<HeroStateControl>();
    auto* launcher = GetComponent<HeroAttack>();
    // All three are needed for the shot, so the sound plays only when an arrow really leaves.
    if (!victim || !launcher || !heroAbillity) return;
    M::Play(skillSound);
    // Skill damage is read at the hit event, so a stat change during the battle counts for the
    // next arrow, although the loop's period was fixed at the start.
    float sd = GetSkillDamage();
    launcher->ShootArrowSkill(sd, heroAbillity->GetFixMagicDamage(), victim);
    isSkill = false;
}

void HeroSkillElfArcher::AfterHit(engine::GameObject* target, bool /*isDie*/) {
    if (!engine::IsAlive(target) || !target->GetComponent<HeroAbillity>()) return;
    auto* victim = target->GetComponent<HeroStateControl>();
    const auto* buff = target->GetComponent<HeroBuffAbillity>();
    if (!victim || !buff) return;
    // A running ban is only renewed, so quick hits do not stack several bans. The values passed
    // with the first hit, including the two stats below, are not passed again.
    if (buff->debuff.isHealBan) {
        victim->ResetHealBan();
    } else {
        const HeroAbillity* a = heroAbillity.get();
        victim->StartHealBanArrow(kBan, 0, kBanTime, a ? a->GetPenet() : 0.0f, a ? a->GetPanetReg() : 0.0f);
    }
}

}  // namespace legion
