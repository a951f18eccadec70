// CastleObj: component start shared by the race effects.
#include "game/battle/CastleObj.h"

#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroMoveControl.h"
#include "game/battle/HeroStateControl.h"

void CastleObj::Init() {
    heroStateControl = GetComponent<HeroStateControl>();
    heroAbillity = GetComponent<HeroAbillity>();
    heroMoveControl = GetComponent<HeroMoveControl>();
    if (heroAbillity) heroAbillity->castleObj = this;
    ResetModifiers();
    isPlayer = heroStateControl ? heroStateControl->isPlayer : false;
}

void CastleObj::ResetModifiers() {
    float CastleObj::*fields[] = {&CastleObj::addRegist,       &CastleObj::addDefence,
                                  &CastleObj::attackSpeed,     &CastleObj::addHP,
                                  &CastleObj::spawnHP,         &CastleObj::startAP,
                                  &CastleObj::adToAp,          &CastleObj::addDamage,
                                  &CastleObj::lowHPDamageSelf, &CastleObj::dmgMul,
                                  &CastleObj::addAP,           &CastleObj::addtionalFixDamage,
                                  &CastleObj::startCD,         &CastleObj::addCooldown,
                                  &CastleObj::startCritical,   &CastleObj::startCriticalDmg,
                                  &CastleObj::dodge,           &CastleObj::startRG,
                                  &CastleObj::shieldReg,       &CastleObj::addRange,
                                  &CastleObj::elfDotSlow,      &CastleObj::addMove,
                                  &CastleObj::potionPenet,     &CastleObj::startPenetAll,
                                  &CastleObj::startPenetAP,    &CastleObj::startBlood,
                                  &CastleObj::hPGen,           &CastleObj::reduceCCStunShield,
                                  &CastleObj::addShield,       &CastleObj::shieldInc,
                                  &CastleObj::addHeal,         &CastleObj::reduceImmune,
                                  &CastleObj::reduceDmg,       &CastleObj::reduceDmgAtShield,
                                  &CastleObj::threeHit,        &CastleObj::lowHPAddDamage,
                                  &CastleObj::healbanOnAtk,    &CastleObj::hitStunPer,
                                  &CastleObj::hitStopPer};
    for (auto f : fields) this->*f = 0;
}
