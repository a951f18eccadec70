// HeroSkillOrcKnight: the bola.
#include "game/skills/HeroSkillOrcKnight.h"

#include "engine/core/Time.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroShootObj.h"
#include "game/battle/HitPath.h"
#include "game/battle/MathManager.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Throws a bola at a far enemy and stuns by distance when it lands. ActiveSkill polls once a
// second and calls StartSkill, which builds a marked record, gives it to the projectile and starts
// the cooldown through isUsed and prevTime. GenHitEffect later recognises the mark and applies the
// stun from StunTime.
LEGION_REGISTER_SKILL(HeroSkillOrcKnight);

using M = SkillMechanics;

namespace {
constexpr float kRange = 20;
}

void HeroSkillOrcKnight::ActiveBuff() {
    StartCoroutine(ActiveSkill(1));
}

engine::Routine HeroSkillOrcKnight::ActiveSkill(float time) {
    co_await engine::Wait(M::DrawWindow(GetSkillTime(), 0.05f, 0.25f));
    while (true) {
        if (!isUsed) {
            StartSkill();
        } else if (GetSkillTime() < engine::Time::time() - prevTime) {
            // Cleared before the attempt, so a throw that finds no target leaves it false and the
            // next check tries again without waiting another T.
            isUsed = false;
            StartSkill();
        }
        co_await engine::Wait(time);
    }
}

void HeroSkillOrcKnight::StartSkill() {
    engine::GameObject* found = M::CasterSearch(*this, kRange, true, true);
    if (!found || !IsUnitLayer(found->layer) || !heroAbillity || !skillShootObject) return;
    M::TurnToward(*this, found);
    // A skill record: SD as physical damage with the knight's penetrations and its own critical roll.
    AttackInfo record = heroAbillity->BasicAttackInfo(GetSkillDamage(), 0, found, false);
    // Must be set before InitShoot receives the record, as GenHitEffect ignores hits without the
    // mark.
    record.isActiveSkill = true;
    engine::Transform* start = M::PointOr(startPos, *this);
    engine::GameObject* obj =
        engine::Instantiate(*skillShootObject, start->position(), engine::Quat::identity());
    if (auto* shot = obj ? obj->GetComponent<HeroShootObj>() : nullptr) {
        shot->InitShoot(record, start);
    } else if (obj) {
        // An instance without HeroShootObj cannot carry the record; it is removed, and the return
        // keeps the cooldown from starting.
        engine::Destroy(obj);
        return;
    }
    isUsed = true;
    prevTime = engine::Time::time();
    M::SetKnightBuff(*this);
}

// The bounds are strict and tested from the farthest down: 12 gives 4.5 s, while exactly 10 falls
// through to 3.5 s.
float HeroSkillOrcKnight::StunTime(float distance) {
    if (distance > 15) return 5.5f;
    if (distance > 10) return 4.5f;
    if (distance > 7) return 3.5f;
    if (distance > 3) return 2.5f;
    return 1.5f;
}

void HeroSkillOrcKnight::GenHitEffect(AttackInfo& info) {
    if (!M::InPlay() || !info.isActiveSkill) return;
    engine::GameObject* struck = info.tgtUnit.get();
    HeroStateControl* victim = M::LivingUnit(struck);
    if (!victim) return;
    float d = MathManager::Distance2D(transform()->position(), struck->transform()->position());
    M::StunWith(victim, skillBuffObject, StunTime(d));
}

}  // namespace legion
