// HeroAbillity: the stat block of one unit body and every stat getter the combat code and skills use.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroItem.h"
#include "game/battle/HeroStateControl.h"
#include "game/data/GameTypes.h"

namespace legion {

struct AttackInfo;
struct UNITData;
class HeroSynergy;
class CastleObj;
enum class CollectionStat : int;

// Index of the eight stat points.
enum State : int {
    StateHP = 0,
    StateSTR = 1,
    StateINT = 2,
    StateARM = 3,
    StateCRI = 4,
    StateASP = 5,
    StateCD = 6,
    StateREG = 7,
};
constexpr int kStateCount = 8;

// No getter caches: each call recomputes from the current buffs, HP and shield. Terms of the castle
// race effect count only while `castleObj` is set.
class HeroAbillity : public engine::Behaviour {
  public:
    UnitGradeType heroTypeGrade = UnitGradeType::Normal;
    std::vector<int> state = std::vector<int>(kStateCount, 0);
    float damage = 0;
    float maxHP = 0;
    float curHP = 0;
    float moveSpeed = 0;
    float attackRange = 0;
    float attackSpeed = 0;
    float originHP = 0;
    float originDmg = 0;
    float originAP = 0;
    float critical = 0;
    float aPower = 0;
    float cool = 0;  // template value
    float armor = 0;
    float resist = 0;
    float curSH = 0;
    TRIBE trube = TRIBE::None;
    TRIBE trube1 = TRIBE::None;
    TRIBE trube2 = TRIBE::None;
    float synergyValue1 = 0;
    float synergyValue2 = 0;
    float synergyValue3 = 0;
    // A tribe's synergy value goes to the slot of the first of the unit's three tribes it matches.
    void SetSynergyValue(TRIBE tribe, float v) {
        if (tribe == trube) {
            synergyValue1 = v;
        } else if (tribe == trube1) {
            synergyValue2 = v;
        } else if (tribe == trube2) {
            synergyValue3 = v;
        }
    }
    std::string unitKeyString;
    std::string unitName;
    RTYPE rType = RTYPE::M;
    bool canAirAttack = false;
    SLOTTYPE slotType = SLOTTYPE::ALL;
    int unitSize = 0;
    UNIYTYPE unitType = UNIYTYPE::KEEPER;
    float detectRange = 0;
    ATKTYPE atkType = ATKTYPE::P;
    ARMOR armorType = ARMOR::B;
    float aoeFactor = 0;     // template value
    std::string passive;     // template value
    float passiveValue = 0;  // template value
    float skillValue = 0;
    float skillCooldown = 0;
    float ADFactor = 0;
    float APFactor = 0;
    int slotnum = 0;
    engine::Ref<HeroItem> heroItem;
    engine::Ref<HeroInfo> heroInfo;
    engine::Ref<HeroSynergy> heroSynergy;
    engine::Ref<CastleObj> castleObj;
    engine::Ref<HeroStateControl> heroStateControl;
    bool magicBasicDmg = false;  // template value
    float lvFactor = 0;
    float gradeFactor = 0;
    float gradeAttackFactor = 0;
    bool isSpawn = false;
    engine::Ref<HeroBuffAbillity> buffAbillity;
    float tempCriticalDamage = 0;

    // Roster-wide inputs, set by the roster at initialisation: the value of one stat point per stat
    // kind and the per-level and per-grade percent factors (castle-level row 0). They are cleared
    // only by ResetBattleStatics (game/battle/BattleStatics.h).
    static std::array<float, kStateCount> stateValueList;
    static float unitLevelUpFactor;
    static float unitGradeUpFactor;

    // Stat points start at zero unless a full list was already given; the siblings are linked.
    void Awake() override;

    // Copies one unit-sheet row into this stat block (unit database filling), with the armour and
    // resist of its class. A GIANT template's HP is raised by 20% (the template's kind before the copy).
    void ReadUnitRow(const UNITData& row);
    struct ArmorResist {
        float armor;
        float resist;
    };
    // Base armour and resist by armour class; TANK and RIDER kinds replace one of the two.
    static ArmorResist BaseArmorResist(ARMOR armorClass, UNIYTYPE kind);

    // Recomputes the scale factors, maxHP (refilling curHP), damage and aPower for a battle.
    void InitHealth();

    // Scale operations (0 without a HeroInfo, except GetState and GetHealthFactor).
    float GetCountValue() const;
    float GetCountDmgValue() const;
    float GetGradeValue() const;
    float GetUnitGradeValue() const;
    float GetState(int stateIdx) const;
    float GetHealthFactor() const;

    // Stat getters.
    float GetDamage() const;
    float GetAbilPower() const;
    float GetFixMagicDamage() const;
    float GetAttackSpeed() const;  // seconds between attacks
    float GetCoolDown() const;     // percent, at most 100
    float GetCritical() const;     // percent
    // Rolls a critical hit (one draw of the shared generator when the chance is in (0, 100]) and
    // returns the damage multiplier, 1 when not critical.
    float CriticalDamage() const;
    float GetDodge() const;  // percent, at most 60
    float GetArmor() const;
    float GetResist() const;
    float GetRange() const;
    float GetMoveSpeed() const;  // at most 5
    bool IsSlow() const;
    float GetPenet() const;
    float GetPanetReg() const;
    float GetPenetPer() const;
    float GetPanetRegPer() const;
    float GetBlood() const;
    float GetHpGen() const;
    float GetReduceCC() const;
    float GetBarrior() const;
    float GetShieldInc() const;
    float HealAdd() const;
    float GetDamageReducePer() const;
    float GetBarriorReduce() const;
    float GetOnThreeHitDamage() const;
    float LowHPAddDamage(float hpRatio) const;
    float GetHealBan() const;
    float GetOnHitStunPer() const;
    float GetOnHitStopPer() const;
    float GetShieldBreak() const;
    float GetShieldTimeInc() const;
    float GetMeleeReduce() const;
    float GetRangeReduce() const;
    float GetAOEDamageReducePer() const;
    float GetIncPhiDamage() const;
    float GetIncMagicDamage() const;

    // True when this unit's basic hits deal magic damage: a MAGIC unit, or one with magicBasicDmg.
    bool IsMagicBasic() const { return unitType == UNIYTYPE::MAGIC || magicBasicDmg; }
    // The record of one basic hit of this unit at `target` (a unit body or a castle block), the one
    // builder of the melee hit frame, the launcher's shots and skills that make basic hits:
    // damage = dmg, fixMagicDamage = fixMagicDmg, panetReg = GetPanetReg(), panetArm = GetPenet(),
    // critical = CriticalDamage() (one critical roll, one draw of the shared generator), hit = true;
    // with `convertMagic` and IsMagicBasic(): magicDamage = dmg and damage = 0; then the sender
    // fields tgtUnit = target, srcUnit = this body's HeroStateControl, originHeroSkill = this body's
    // HeroSkill. Every other field keeps its default.
    // dmg and fixMagicDmg are GetDamage() and GetFixMagicDamage() for a basic hit (read them into
    // locals in that order first), or the damage a skill computed for a skill shot. `convertMagic`
    // is false only for a melee hit on a castle block, which keeps the physical part. No skill hook
    // runs here: the caller then calls AddtionalAttackInfo (every basic hit) or
    // AddtionalAttackInfoSkilled (skill projectiles) and delivers the record with DeliverHit
    // (game/battle/HitPath.h) or launches it in a projectile.
    AttackInfo BasicAttackInfo(float dmg, float fixMagicDmg, engine::GameObject* target,
                               bool convertMagic = true) const;

    // ---- Synergy triggers (HeroAbillitySynergy.cpp) -------------------------------------------
    // After this unit made a kill: with its side's Orc value v above 0, + v% attack speed for 7 s,
    // whatever the unit's tribes; a kill while the buff runs restarts it (one stack).
    void OrcKillBuff();
    // On the target of a hit that is not lethal, before its damage is taken: a DarkElf unit with a
    // value whose buff has not fired this battle and at or below half health starts it (15 s of
    // + v on both multipliers and + v% attack speed). True when it started.
    bool GetIsDarkElfSynergy();

  private:
    engine::Routine OrcBuff(engine::Ref<engine::GameObject> target, float time);
    engine::Routine DarkElfBuff(engine::Ref<engine::GameObject> target, float time);
    engine::RoutineHandle orcBuff_;
    void LinkComponents();
    bool IsPlayerSide() const;
    bool LowHP() const;
    // This unit's own synergy value of tribe t (HeroSynergy's table); 0 without a HeroSynergy.
    float OwnSynergyValue(TRIBE t) const;
    // The collection bonus of a stat for this unit's side; 0 while no collection is published.
    float CollectionBonus(CollectionStat stat) const;
    // The equipment effects of the unit (HeroItem), or an empty block when it has none. In line, as
    // every stat getter reads it.
    const HeroItem& ItemEffects() const {
        static const HeroItem kNone;
        const HeroItem* p = heroItem.get();
        return p ? *p : kNone;
    }
    // The unit's current buffs (HeroBuffAbillity), or an empty block when it has none.
    const HeroBuffAbillity& Buffs() const {
        static const HeroBuffAbillity kNone;
        const HeroBuffAbillity* p = buffAbillity.get();
        return p ? *p : kNone;
    }
};

}  // namespace legion

// The two components that link back to the stat block complete the picture for holders of handles.
#include "game/battle/CastleObj.h"
#include "game/battle/HeroSynergy.h"
