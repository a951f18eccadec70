// CastleHumanObj: node modifiers at the unit's start, the immune time and the two potions.
#include "game/battle/CastleHumanObj.h"

#include "engine/core/Random.h"
#include "game/flow/CastleSkillHuman.h"

namespace legion {

namespace {
// Gives a unit its Human castle bonuses: Init loads the node values and opens a timed immunity,
// then TakeDamage watches hit points and decides when HolyPotion heals and boosts. Timed boosts
// add to the shared modifiers and take the same amount off when their routine ends.
constexpr float kPct = 0.01f;
constexpr float kPotionEffectSeconds = 2;  // the one-shot effect is gone well before
}  // namespace

float CastleHumanObj::V(int node) const {
    return Value(CastleSkillHuman::instance, node);
}

void CastleHumanObj::Init() {
    CastleObj::Init();
    holypointStart = 0.2f;
    // A quarter of max hit points plus the node's percent: a node value of 10 gives 0.35.
    holypotionRatoi = V(0) * kPct + 0.25f;
    addDefence = V(5);
    attackSpeed = V(3);
    addShield = V(4);
    onHitAddAttackSpeed = 0;
    reduceDmgAtShield = V(7);
    addtionalFixDamage = 0;
    hitStunPer = V(9);
    potionPenet = 0;
    reduceCCStunShield = V(11);
    addHP = V(12);
    startAP = V(13);
    startCD = V(14);
    isPotion = false;
    isAdditionPotion = false;
    // Must follow the base Init, which stops routines and zeroes reduceImmune.
    StartCoroutine(Immune(V(15)));
}

engine::Routine CastleHumanObj::Immune(float time) {
    reduceImmune = 100;
    // A wait of 0 still lasts to the next frame: the unit is immune for one frame without node 15.
    co_await engine::Wait(time);
    // Any value not above 0 ends the override, so normal damage reduction applies again.
    reduceImmune = -100;
}

void CastleHumanObj::TakeDamage() {
    if (!heroAbillity) return;
    const float hp = heroAbillity->curHP, maxHP = heroAbillity->maxHP;
    if (isAdditionPotion) {
        if (!isPotion && hp < maxHP * holypointStart) {
            HolyPotion();
            isPotion = true;
        }
        // The guaranteed potion is considered only on calls after the roll, so one blow from full
        // health to 10% rolls the extra potion and leaves the guaranteed one to the next damage.
        return;
    }
    if (hp < maxHP * 0.5f) {
        if (engine::Random::value() < V(16) * kPct) HolyPotion();
        isAdditionPotion = true;
    }
}

void CastleHumanObj::HolyPotion() {
    const CastleSkillHuman* castle = CastleSkillHuman::instance;
    ShowEffect(castle ? castle->potionEffect : nullptr, transform(), {1, 1, 1.75f}, kPotionEffectSeconds,
               false);
    const float maxHP = MaxHP();
    if (heroStateControl) heroStateControl->Heal(holypotionRatoi * maxHP);
    // A node value of 20 makes this 1.2, which scales every boost below but not the heal above.
    const float b = V(17) * kPct + 1;
    abilBunus = b;
    // These two have no matching routine, so they last until the next Init and add up over two
    // potions.
    addRegist += V(1) * b;
    addDefence += V(1) * b;
    if (float v2 = V(2); v2 > 0 && heroStateControl) heroStateControl->ShieldTime(b * (v2 * kPct * maxHP), 3);
    StartCoroutine(AddAttackSpeed(V(6) * b, 5));
    StartCoroutine(AddMagixDmg(b * (maxHP * V(8) * kPct), 5));
    StartCoroutine(AddPent(V(10) * b, 5));
}

// Subtracting its own amount rather than restoring an old value lets two overlapping potions
// expire independently.
engine::Routine CastleHumanObj::AddAttackSpeed(float amount, float time) {
    attackSpeed += amount;
    co_await engine::Wait(time);
    attackSpeed -= amount;
}

engine::Routine CastleHumanObj::AddMagixDmg(float addtional, float time) {
    addtionalFixDamage += addtional;
    co_await engine::Wait(time);
    addtionalFixDamage -= addtional;
}

engine::Routine CastleHumanObj::AddPent(float addtional, float time) {
    potionPenet += addtional;
    co_await engine::Wait(time);
    potionPenet -= addtional;
}

}  // namespace legion
