// CastleObj: component start shared by the race effects, node values and the timed effect copies.
#include "game/battle/CastleObj.h"

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroMoveControl.h"
#include "game/battle/HeroStateControl.h"
#include "game/flow/CastleSkills.h"

namespace legion {

// Prepares a unit's castle effect for a battle: it finds the sibling components, attaches itself
// to the stat block and returns every modifier to zero, so that a race subclass can then fill in
// its own through Value. The stat block and the subclasses share these modifier fields, which
// makes the order matter: values set before this call are lost. ShowEffect stands apart and needs
// no prepared instance.
void CastleObj::Init() {
    // Comes before the zeroing: a timed boost left over from an earlier start would later subtract
    // its amount from a fresh field and leave it negative.
    StopAllCoroutines();
    heroStateControl = GetComponent<HeroStateControl>();
    heroAbillity = GetComponent<HeroAbillity>();
    heroMoveControl = GetComponent<HeroMoveControl>();
    if (heroAbillity) heroAbillity->castleObj = this;
    ResetModifiers();
    // Needed before a subclass calls Value, which picks the tree by this side; a body without a
    // HeroStateControl counts as the opponent's.
    isPlayer = heroStateControl ? heroStateControl->isPlayer : false;
}

// Returning 0 without a race object gives the same value as the reset, so subclasses can assign
// the result without a check of their own.
float CastleObj::Value(const CastleSkills* skills, int node) const {
    return skills ? skills->GetSkillLvValue(node, isPlayer) : 0.0f;
}

// The copy's removal is scheduled here, so a caller may ignore the returned pointer; one that
// keeps it must not use it after `life` seconds.
engine::GameObject* CastleObj::ShowEffect(const engine::Prefab* fx, engine::Transform* parent,
                                          engine::Vec3 scale, float life, bool shrink) {
    if (!fx || !parent) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*fx, parent);
    engine::Transform* t = copy->transform();
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale(scale);
    engine::Destroy(copy, life);
    // The shrink takes one second and is delayed to end with the copy's life: a life of 3 starts
    // it at 2. With a life under one second the delay is held at 0 and the copy is removed partway
    // through shrinking.
    if (shrink) engine::Tweens::Scale(t, 0.0f, 1.0f)->SetDelay(std::max(0.0f, life - 1.0f));
    return copy;
}

// Walks a table of member pointers, so a new modifier must be listed here as well as declared; one
// left out would keep its value from an earlier Init. isPlayer and the component links are not in
// the table because Init assigns them itself.
void CastleObj::ResetModifiers() {
    float CastleObj::*fields[] = {&CastleObj::addRegist,
                                  &CastleObj::addDefence,
                                  &CastleObj::attackSpeed,
                                  &CastleObj::addShield,
                                  &CastleObj::onHitAddAttackSpeed,
                                  &CastleObj::reduceDmgAtShield,
                                  &CastleObj::addtionalFixDamage,
                                  &CastleObj::hitStunPer,
                                  &CastleObj::potionPenet,
                                  &CastleObj::reduceCCStunShield,
                                  &CastleObj::addHP,
                                  &CastleObj::startAP,
                                  &CastleObj::startCD,
                                  &CastleObj::potionCritical,
                                  &CastleObj::reduceImmune,
                                  &CastleObj::abilBunus,
                                  &CastleObj::addDamage,
                                  &CastleObj::addHeal,
                                  &CastleObj::startRG,
                                  &CastleObj::dmgMul,
                                  &CastleObj::elfDotFast,
                                  &CastleObj::elfDotCC,
                                  &CastleObj::elfDotSlow,
                                  &CastleObj::hitStopPer,
                                  &CastleObj::threeHit,
                                  &CastleObj::adToAp,
                                  &CastleObj::hPGen,
                                  &CastleObj::dodge,
                                  &CastleObj::reduceDmg,
                                  &CastleObj::addAP,
                                  &CastleObj::addCooldown,
                                  &CastleObj::startBlood,
                                  &CastleObj::startCritical,
                                  &CastleObj::addMove,
                                  &CastleObj::lowHPDamageSelf,
                                  &CastleObj::lowHPAddDamage,
                                  &CastleObj::startCriticalDmg,
                                  &CastleObj::reduceArmor,
                                  &CastleObj::healbanOnAtk,
                                  &CastleObj::startPenetAll,
                                  &CastleObj::buffAfterKill,
                                  &CastleObj::buffLowHP,
                                  &CastleObj::buffDamageOnstart,
                                  &CastleObj::startPenetAP,
                                  &CastleObj::shieldInc,
                                  &CastleObj::aoeDamageWhenDie,
                                  &CastleObj::shieldWhenLowHP,
                                  &CastleObj::hpPerDamage,
                                  &CastleObj::addRange,
                                  &CastleObj::reduceReg,
                                  &CastleObj::shieldReg,
                                  &CastleObj::spawnHP};
    // Applies each member pointer to this object, so the base fields are cleared whichever race
    // subclass it is; a subclass's own fields, such as the potion flags, are left for its Init to
    // reset.
    for (auto f : fields) this->*f = 0;
}

}  // namespace legion
