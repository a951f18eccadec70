// HumanSpear: the target streak and the thrust.
#include "game/skills/HumanSpear.h"

#include <algorithm>

#include "game/battle/AttackInfo.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Tracks a streak of hits on one target and adds a tenth to the damage for each hit counted.
// Ordinary hits read the streak in AddtionalAttackInfo and extend it in AfterHit; the thrust
// started by the cast loop does both in SkillHit. Both paths share oldTarget and stack, so a
// thrust also raises later hits, and switching target through either restarts the streak.
LEGION_REGISTER_SKILL(HumanSpear);

using engine::Vec3;
using M = SkillMechanics;

void HumanSpear::EditorValues(SkillEditorValues& v) {
    HeroSkill::EditorValues(v);
    v.Number("stackMax", stackMax);
    v.Point("skillTrans", skillTrans);
}

void HumanSpear::Count(engine::GameObject* target) {
    if (target == oldTarget.get()) {
        stack += 1;
    } else {
        oldTarget = target;
        stack = 1;
    }
    // With stackMax 5 the sixth hit stays at 5, a bonus of 50 %. A stackMax of 0 holds the streak
    // at 0 and gives no bonus.
    stack = std::min(stack, stackMax);
}

void HumanSpear::AfterHit(engine::GameObject* target, bool /*isDie*/) {
    Count(target);
}

void HumanSpear::AddtionalAttackInfo(AttackInfo& aInfo) {
    // The streak as it stood before this hit: a first hit on a new target carries the old bonus.
    aInfo.damage *= 1 + 0.1f * static_cast<float>(stack);
}

void HumanSpear::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

bool HumanSpear::IsUseSkill() const {
    return M::MeleeCheck(*this);
}

engine::Routine HumanSpear::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.4f, 0.6f);
    loop.begin = [this] { isSkill = true; };
    loop.ready = [this] { return IsUseSkill(); };
    loop.cast = [this] { M::SpawnChild(skillShootObject, M::PointOr(skillTrans, *this), Vec3{}, 0.8f, 2); };
    loop.trigger = "HumanSpearSkill";
    loop.lock = 3;
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HumanSpear::SkillHit() {
    HeroStateControl* st = heroStateControl.get();
    engine::GameObject* target = st ? st->target.get() : nullptr;
    if (!target || M::IsCastle(target)) return;
    isSkill = false;
    M::Play(skillSound);
    M::SpawnAt(skillHitEffect, M::Midpoint(target, skillTrans.get(), *this), 1, 2);
    // Counted before the damage, so with a cap of at least 1 a thrust on a new target already
    // carries 10 %: SD 200 deals 220.
    Count(target);
    M::PhysicalHit(*this, target->GetComponent<HeroStateControl>(),
                   GetSkillDamage() * (1 + 0.1f * static_cast<float>(stack)));
}

}  // namespace legion
