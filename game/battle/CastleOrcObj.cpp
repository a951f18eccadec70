// CastleOrcObj: node modifiers at the unit's start and the unit's own Orc buffs.
#include "game/battle/CastleOrcObj.h"

#include "engine/core/Random.h"
#include "game/flow/CastleSkillOrc.h"

namespace legion {

float CastleOrcObj::V(int node) const {
    return Value(CastleSkillOrc::instance, node);
}

float CastleOrcObj::Strength() const {
    return CastleSkillOrc::Strength(V(1));
}

float CastleOrcObj::Length(float base) const {
    return (V(2) + 100) * 0.01f * base;
}

void CastleOrcObj::Init() {
    CastleObj::Init();
    startBlood = V(5);
    startCritical = V(4);
    hPGen = V(3);
    lowHPDamageSelf = V(7);
    lowHPAddDamage = V(8);
    startCriticalDmg = V(9);
    reduceArmor = V(10);
    healbanOnAtk = -V(11);
    startCD = V(12);
    startRG = V(13);
    startPenetAll = V(14);
    isLowHPBuffed = false;
    isBuffed = false;
}

void CastleOrcObj::TakeDamage() {
    if (isBuffed || !heroAbillity) return;
    if (V(17) > static_cast<float>(engine::Random::Range(0, 100))) StartBuff(Length(3));
    // Not gated by the buff just started: both may run side by side.
    const float maxHP = heroAbillity->maxHP;
    if (!isLowHPBuffed && maxHP > 0 && heroAbillity->curHP / maxHP < 0.5f) {
        isLowHPBuffed = true;
        StartBuff(Length(V(16)));
    }
}

void CastleOrcObj::AfterKill(GridSlot*) {
    StartBuff(Length(V(15)));
}

void CastleOrcObj::StartBuff(float time) {
    StartCoroutine(OrcBuff(Strength(), time));
}

void CastleOrcObj::AddBuff(float value, float move) {
    attackSpeed += value;
    addCooldown += value;
    addMove += move;
    isBuffed = true;
}

void CastleOrcObj::RemoveBuff(float value, float move) {
    attackSpeed -= value;
    addCooldown -= value;
    addMove -= move;
    // The first of two overlapping buffs to end clears the flag while the other still runs.
    isBuffed = false;
}

engine::Routine CastleOrcObj::OrcBuff(float value, float time) {
    CastleSkillOrc::ShowBuffEffect(transform(), time);
    const float move = V(6);
    AddBuff(value, move);
    co_await engine::Wait(time);
    RemoveBuff(value, move);
}

}  // namespace legion
