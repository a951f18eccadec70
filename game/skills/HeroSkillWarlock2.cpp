// HeroSkillWarlock2: the cast loop and the sure-critical arrow.
#include "game/skills/HeroSkillWarlock2.h"

#include "game/battle/AttackInfo.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroAttack.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Aims at the fought unit or, lacking one, at the farthest enemy, plays a cast and shoots a
// critical arrow at the hit event. The shared cast loop calls Aim and Cast; SkillHit fires at the
// target Aim stored and may aim and cast once more. Each loop pass clears isAgain, which limits
// recasts to one per pass.
LEGION_REGISTER_SKILL(HeroSkillWarlock2);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr float kSure = 100;
}

void HeroSkillWarlock2::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

void HeroSkillWarlock2::Aim() {
    targetEnemy = M::CombatTargetOrFarthest(*this);
}

void HeroSkillWarlock2::Cast() {
    M::StopAttack(*this);
    M::SpawnChild(skillBuffObject, transform(), Vec3{0, 0.1f, 0}, 0.2f, 1);
    UseSkill("WarlockSkill", 2);
}

engine::Routine HeroSkillWarlock2::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.8f, 1.2f);
    loop.failWait = 2;
    // After a failed aim the cast plays without a second search, so SkillHit finds targetEnemy
    // empty and returns before shooting or rolling a recast.
    loop.castAfterFailWait = true;
    loop.begin = [this] {
        count = 0;
        isAgain = false;
        isSkill = true;
        Aim();
    };
    loop.ready = [this] { return targetEnemy.get() != nullptr; };
    loop.cast = [this] { Cast(); };
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillWarlock2::SkillHit() {
    count += 1;
    engine::GameObject* target = targetEnemy.get();
    if (!target || M::IsCastle(target)) return;
    M::TurnToward(*this, target);
    M::Play(skillSound);
    HeroAbillity* abil = heroAbillity.get();
    auto* launcher = GetComponent<HeroAttack>();
    if (abil && launcher) {
        // The arrow's record takes its critical roll now: sure, and harder by the chance in points.
        abil->tempCriticalDamage += abil->GetCritical();
        abil->critical += kSure;
        launcher->ShootArrowSkill(GetSkillDamage(), abil->GetFixMagicDamage(),
                                  target->GetComponent<HeroStateControl>());
        // Undone in reverse order, so both GetCritical calls see the same critical value and the
        // bonus cancels out. With critical at 25 the field holds 125 during the launch and 25
        // again before the bonus is removed.
        abil->critical -= kSure;
        abil->tempCriticalDamage -= abil->GetCritical();
    }
    isSkill = false;
    if (!M::RollRecast(*this)) return;
    count = 0;
    isSkill = true;
    Aim();
    if (targetEnemy) Cast();
}

void HeroSkillWarlock2::AddtionalAttackInfoSkilled(AttackInfo& aInfo) {
    aInfo.isActiveSkill = true;
}

}  // namespace legion
