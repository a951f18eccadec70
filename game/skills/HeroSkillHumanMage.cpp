// HeroSkillHumanMage: the cast, the skill arrow and the blast around its target.
#include "game/skills/HeroSkillHumanMage.h"

#include "game/battle/AttackInfo.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroAttack.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// A cast loop picks a target and fires the animation trigger; the animation's hit event then calls
// SkillHit, which shoots the skill arrow. The blast is not dealt there: AddtionalAttackInfoSkilled
// marks the arrow's attack record, and GenHitEffect acts on that mark when the hit is resolved.
// targetEnemy carries the choice from the loop to the hit event, so it must be set before the
// trigger fires.
LEGION_REGISTER_SKILL(HeroSkillHumanMage);

using M = SkillMechanics;

namespace {
constexpr const char* kTrigger = "HumanMageSkill";
constexpr float kLock = 3;
}  // namespace

void HeroSkillHumanMage::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Point("skillTrans", skillTrans);
}

void HeroSkillHumanMage::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HeroSkillHumanMage::IsUseSkill() const {
    return M::CasterCheck(targetEnemy.get());
}

engine::Routine HeroSkillHumanMage::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.8f, 1.2f);
    loop.begin = [this] {
        isAgain = false;
        isSkill = true;
        // The target is chosen before the ready check, because IsUseSkill judges exactly this
        // stored unit.
        targetEnemy = M::CasterSearch(*this, 100, true, true);
    };
    loop.ready = [this] { return IsUseSkill(); };
    loop.cast = [this] {
        M::StopAttack(*this);
        M::TurnToward(*this, targetEnemy.get());
    };
    loop.trigger = kTrigger;
    loop.lock = kLock;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillHumanMage::SkillHit() {
    engine::GameObject* target = targetEnemy.get();
    // The target is held weakly and may be gone by the time the event fires; then there is no
    // sound, arrow or recast roll.
    if (!target || M::IsCastle(target)) return;
    M::Play(skillSound);
    if (auto* launcher = GetComponent<HeroAttack>(); launcher && heroAbillity)
        launcher->ShootArrowSkill(GetSkillDamage(), heroAbillity->GetFixMagicDamage(),
                                  target->GetComponent<HeroStateControl>());
    isSkill = false;
    if (!M::RollRecast(*this)) return;
    isSkill = true;
    // A recast runs outside the loop's own steps, so it has to search again instead of reusing the
    // unit just shot at.
    targetEnemy = M::CasterSearch(*this, 100, true, true);
    M::CasterCast(*this, targetEnemy.get(), kTrigger, kLock);
}

void HeroSkillHumanMage::AddtionalAttackInfoSkilled(AttackInfo& aInfo) {
    aInfo.isActiveSkill = true;
}

void HeroSkillHumanMage::GenHitEffect(AttackInfo& target) {
    // Records without the mark, such as those of basic hits, stop here and cause no blast.
    if (!M::InPlay() || !target.isActiveSkill) return;
    engine::GameObject* struck = target.tgtUnit.get();
    GridSlot* cell = M::CellOf(struck);
    if (!cell) return;
    M::MoveType type = M::MoveTypeOf(struck);
    M::RingFilter around = M::Enemies(*this);
    around.pickBy = type;
    for (HeroStateControl* v : M::EnemiesInRing(cell->nearGridArray2, around)) {
        M::MagicHit(*this, v, GetSkillDamage());
        M::StunWith(v, skillBuffObject, 2);
        // The test uses the type of the struck unit, not of v, so one arrow either pushes its
        // whole ring or pushes nobody.
        if (type != M::MoveType::HERO_MOVE_TYPE_FLY) M::KnockBack(*this, v, 3);
    }
}

}  // namespace legion
