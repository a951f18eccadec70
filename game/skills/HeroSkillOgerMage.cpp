// HeroSkillOgerMage: the cast, the random arrows, their splash and the description.
#include "game/skills/HeroSkillOgerMage.h"

#include "engine/core/Format.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroAttack.h"
#include "game/battle/HeroStateControl.h"
#include "game/skills/SkillMechanics.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

// Runs a cast loop that fires weak arrows at random enemies and splashes their damage around the
// unit struck. ActiveBuff starts the loop, whose Cast plays the skill; its hit events arrive in
// SkillHit, which launches an arrow and may cast again. AddtionalAttackInfoSkilled marks a record,
// and GenHitEffect splashes only for a record with that mark.
LEGION_REGISTER_SKILL(HeroSkillOgerMage);

using engine::Vec3;
using M = SkillMechanics;

namespace {
constexpr float kArrowShare = 0.18f;
constexpr int kRecastFrom = 5;  // a recast needs more hit events than this in one cast
}  // namespace

void HeroSkillOgerMage::ActiveBuff() {
    StartCoroutine(StartTimeBuff(GetSkillTime()));
}

void HeroSkillOgerMage::Cast() {
    M::StopAttack(*this);
    M::SpawnChild(skillBuffObject, transform(), Vec3{0, 0.1f, 0}, 0.2f, 1);
    UseSkill("OgerMageSkill", 2);
}

engine::Routine HeroSkillOgerMage::StartTimeBuff(float delay) {
    M::CastLoop loop = M::Window(0.8f, 1.2f);
    loop.begin = [this] {
        count = 0;
        isAgain = false;
        isSkill = true;
    };
    loop.ready = [] { return true; };
    loop.cast = [this] { Cast(); };
    return M::RunCastLoop(*this, delay, std::move(loop));
}

void HeroSkillOgerMage::SkillHit() {
    targetEnemy = M::RandomEnemy(*this);
    count += 1;
    engine::GameObject* target = targetEnemy.get();
    if (!target) return;
    M::TurnToward(*this, target);
    M::Play(skillSound);
    if (auto* launcher = GetComponent<HeroAttack>(); launcher && heroAbillity)
        launcher->ShootArrowSkill(kArrowShare * GetSkillDamage(), heroAbillity->GetFixMagicDamage(),
                                  target->GetComponent<HeroStateControl>());
    isSkill = false;
    // The count includes this event and those that found no enemy, so the sixth event (6 > 5) is
    // the first that can roll. The recast calls Cast directly and skips loop.begin, which is why
    // count and isSkill are set again here.
    if (count > kRecastFrom && M::RollRecast(*this)) {
        count = 0;
        isSkill = true;
        Cast();
    }
}

void HeroSkillOgerMage::AddtionalAttackInfoSkilled(AttackInfo& aInfo) {
    aInfo.isActiveSkill = true;
}

void HeroSkillOgerMage::GenHitEffect(AttackInfo& target) {
    if (!M::InPlay() || !target.isActiveSkill) return;
    engine::GameObject* struck = target.tgtUnit.get();
    GridSlot* cell = M::CellOf(struck);
    if (!cell) return;
    M::RingFilter around = M::Enemies(*this);
    // Reads each ring cell for the occupant that moves like the struck unit, so an arrow on a
    // flyer splashes flyers.
    around.pickBy = M::MoveTypeOf(struck);
    float splash = target.magicDamage;
    for (HeroStateControl* v : M::EnemiesInRing(cell->nearGridArray, around)) M::MagicHit(*this, v, splash);
}

std::string HeroSkillOgerMage::GetDesc() {
    if (!heroAbillity) heroAbillity = GetComponent<HeroAbillity>();
    HeroAbillity* abil = heroAbillity.get();
    if (!abil) return {};
    abil->InitHealth();
    float ad = abil->ADFactor, apf = abil->APFactor;
    std::string apPart, cdPart;
    // With GetAbilPower 100, APFactor 0.5 and skillValue 50 the part shows (50 + 50) x 0.18 = 18.
    if (apf > 0) apPart = DescPart(kApColour, (abil->GetAbilPower() * apf + abil->skillValue) * kArrowShare);
    if (abil->skillCooldown > 0) cdPart = DescPart(kCooldownColour, GetSkillTime());
    if (!LoadDescFormat(*abil)) return {};
    const std::string& f = skillDesc;
    // First matching row; the cooldown part keeps its place even when it is empty.
    if (ad > 0 && apf == 0) return engine::Format::Apply(f, cdPart, std::string());
    if (ad == 0 && apf > 0) return engine::Format::Apply(f, cdPart, apPart);
    // An empty string fills the AD place, so the AP part lands in the third one.
    if (ad > 0 && apf > 0) return engine::Format::Apply(f, cdPart, std::string(), apPart);
    if (ad == 0 && apf == 0) return engine::Format::Apply(f, abil->skillValue);
    // Reached when a factor is negative: the format goes out with its placeholders unfilled.
    return f;
}

}  // namespace legion
