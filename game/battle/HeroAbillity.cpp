// HeroAbillity: unit database filling, InitHealth and the stat getters.
#include "game/battle/HeroAbillity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/CastleObj.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroItem.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/HeroSynergy.h"
#include "game/data/CollectionManager.h"
#include "game/data/SheetRows.h"
#include "game/flow/ZRGameManager.h"
#include "game/skills/HeroSkill.h"

namespace legion {

// All zero until the roster fills them. Until then GetState returns 0 however many points a unit
// has, and InitHealth leaves out level and grade growth, because both percent terms come to
// nothing.
std::array<float, kStateCount> HeroAbillity::stateValueList{};
float HeroAbillity::unitLevelUpFactor = 0;
float HeroAbillity::unitGradeUpFactor = 0;

namespace {
// Most bonuses are held in percent points and turned into fractions where they are used, so a
// bonus of 20 becomes 0.2. A few buff fields are fractions already and must not be scaled again.
constexpr float kPercent = 0.01f;
}

void HeroAbillity::Awake() {
    // Stat points copied into a body before it first wakes (a squad body, a PvP opponent's hero) stay.
    if (state.size() != static_cast<size_t>(kStateCount)) state.assign(kStateCount, 0);
    // Linking here lets the getters find the sibling components before InitHealth has run.
    LinkComponents();
}

// Overwrites all five sibling handles on each call. castleObj is not among them and has to be set
// from outside; a rebuild of the links leaves it as it was.
void HeroAbillity::LinkComponents() {
    buffAbillity = GetComponent<HeroBuffAbillity>();
    heroItem = GetComponent<HeroItem>();
    heroInfo = GetComponent<HeroInfo>();
    heroSynergy = GetComponent<HeroSynergy>();
    heroStateControl = GetComponent<HeroStateControl>();
}

// ---- Unit database filling ---------------------------------------------------------------------

HeroAbillity::ArmorResist HeroAbillity::BaseArmorResist(ARMOR armorClass, UNIYTYPE kind) {
    // The starting values serve every class except L and H. The tank and rider figures follow the
    // class too, so they are chosen in the same branches.
    ArmorResist ar{10, 10};
    float tankArmor = 30, riderResist = 30;
    if (armorClass == ARMOR::L) {
        ar = {0, 20};
        tankArmor = 20;
        riderResist = 40;
    } else if (armorClass == ARMOR::H) {
        ar = {20, 0};
        tankArmor = 40;
        riderResist = 20;
    }
    // The kind replaces a value and does not add to it. Class H starts at 20/0: a TANK becomes
    // 40/0 and a RIDER 20/20. Class L starts at 0/20: a TANK becomes 20/20 and a RIDER 0/40.
    if (kind == UNIYTYPE::TANK) ar.armor = tankArmor;
    if (kind == UNIYTYPE::RIDER) ar.resist = riderResist;
    return ar;
}

// Fills the base values (originHP, originDmg, originAP) and leaves maxHP, damage and aPower alone.
// InitHealth derives those from the base values, so it has to run after this.
void HeroAbillity::ReadUnitRow(const UNITData& row) {
    slotnum = row.slotnum;
    heroTypeGrade = static_cast<UnitGradeType>(row.unitgradetype);
    originDmg = row.damage;
    // The giant bonus looks at the template's kind before this row's kind is copied in.
    originHP = unitType == UNIYTYPE::GIANT ? row.hp * 1.2f : row.hp;
    originAP = row.apower;
    moveSpeed = row.movespeed;
    attackRange = row.range;
    attackSpeed = row.atkspeed;
    trube = static_cast<TRIBE>(row.tribe);
    trube1 = static_cast<TRIBE>(row.tribe2);
    trube2 = static_cast<TRIBE>(row.tribe3);
    unitKeyString = row.key;
    unitName = row.name;
    rType = static_cast<RTYPE>(row.rtype);
    canAirAttack = rType == RTYPE::R;
    slotType = static_cast<SLOTTYPE>(row.slottype);
    unitType = static_cast<UNIYTYPE>(row.uniytype);
    detectRange = row.detect;
    atkType = static_cast<ATKTYPE>(row.atktype);
    armorType = static_cast<ARMOR>(row.armor);
    skillValue = row.skillvalue;
    skillCooldown = row.skillcool;
    ADFactor = row.adfactor;
    APFactor = row.apfactor;
    // Uses the class and kind copied in just above, unlike the giant bonus, so it must stay below
    // both assignments.
    ArmorResist ar = BaseArmorResist(armorType, unitType);
    armor = ar.armor;
    resist = ar.resist;
    // The base critical chance is the same for every unit and does not come from the row;
    // GetCritical adds the other sources to it.
    critical = 20;
}

// ---- Helpers -----------------------------------------------------------------------------------

bool HeroAbillity::IsPlayerSide() const {
    // A body without a HeroStateControl counts as the enemy side, so it reads the enemy's synergy
    // and collection values.
    const HeroStateControl* s = heroStateControl.get();
    return s && s->isPlayer;
}

bool HeroAbillity::LowHP() const {
    // The first test prevents a division by zero before InitHealth has set maxHP. The limit is
    // strict: with 1000 maximum, 299 is low and 300 is not.
    return maxHP > 0 && curHP / maxHP < 0.3f;
}

float HeroAbillity::OwnSynergyValue(TRIBE t) const {
    const HeroSynergy* s = heroSynergy.get();
    return s ? s->Value(t) : 0.0f;
}

float HeroAbillity::CollectionBonus(CollectionStat stat) const {
    const CollectionManager* collections = CollectionManager::instance.get();
    return collections ? collections->GetCollectionValue(stat, IsPlayerSide()) : 0.0f;
}

// ---- Scale operations --------------------------------------------------------------------------

float HeroAbillity::GetCountValue() const {
    // The value shrinks as the unit count grows: a count of 6 gives 0.5 and a count of 3 gives 1.
    // UnitCount has to be above zero here.
    const HeroInfo* info = heroInfo.get();
    if (!info) return 0;
    return 3.0f / static_cast<float>(HeroInfo::UnitCount(info->type, info->heroEnhGrade));
}

// Returns the damage share that goes with GetCountValue. The result is (3 / count) * k / 6, so
// multiplied by the count it is k / 2: k sets the total of the group, whatever its size. A type
// outside the cases keeps k = 3.
float HeroAbillity::GetCountDmgValue() const {
    const HeroInfo* info = heroInfo.get();
    if (!info) return 0;
    int g = info->heroEnhGrade;
    float k = 3;
    switch (info->type) {
        case HeroInfo::GroupType::GroupTypeAlone:
            k = 3;
            break;
        case HeroInfo::GroupType::GroupTypeNormal:
            // With grade 3 and a count of 6, k is 4.5 and the result is 0.5 * 4.5 / 6 = 0.375.
            k = g < 3 ? 4.0f : (g < 5 ? 4.5f : 5.0f);
            break;
        case HeroInfo::GroupType::GroupTypeThird:
            k = g < 5 ? 3.5f : 4.0f;
            break;
    }
    return GetCountValue() * k / 6.0f;
}

// Counts the steps above grade 1, so a grade 1 unit gets no grade percentage in InitHealth.
float HeroAbillity::GetGradeValue() const {
    const HeroInfo* info = heroInfo.get();
    return info ? static_cast<float>(info->heroEnhGrade - 1) : 0.0f;
}

// Square-root growth: grade number 0 gives 1 and 3 gives 2. heroInfo serves as a gate here, its
// fields are not read; without it the 0 carries through gradeFactor and makes maxHP 0.
float HeroAbillity::GetUnitGradeValue() const {
    if (!heroInfo) return 0;
    return std::sqrt(static_cast<float>(ToInt(heroTypeGrade) + 1));
}

float HeroAbillity::GetState(int stateIdx) const {
    // The list is a public vector and may be shorter than kStateCount, so its own size is checked
    // besides the fixed range.
    if (state.empty() || stateIdx < 0 || stateIdx >= kStateCount ||
        stateIdx >= static_cast<int>(state.size()))
        return 0;
    return static_cast<float>(state[static_cast<size_t>(stateIdx)]) *
           stateValueList[static_cast<size_t>(stateIdx)];
}

// Returns percent points to add to 100, not a multiplier. It reads isSpawn, which InitHealth
// therefore sets before it computes maxHP.
float HeroAbillity::GetHealthFactor() const {
    float v = OwnSynergyValue(TRIBE::Dragon);
    if (castleObj && isSpawn) v += castleObj->spawnHP;
    return v + ItemEffects().hpMul;
}

// ---- InitHealth --------------------------------------------------------------------------------

void HeroAbillity::InitHealth() {
    // 1. Links again: components may have been added since the object woke.
    LinkComponents();
    // Taken after the links are renewed, so that the reference is to the current item block and
    // not to an earlier one.
    const HeroItem& item = ItemEffects();
    const CastleObj* castle = castleObj.get();

    // 2. Grade, rarity and level.
    float gv = GetGradeValue();
    float ug = GetUnitGradeValue();
    // In PvP every unit is computed as level 1, which makes lvFactor exactly 1.
    bool pvp = ZRGameManager::instance && ZRGameManager::instance->isPvPMode;
    int lv = (pvp || !heroInfo) ? 1 : heroInfo->unitLv;

    // 3. A body started while a battle is in play is a summoned one.
    isSpawn = heroStateControl && heroStateControl->isSpawn;

    // 4-8. Hit points.
    float hpSum = originHP + item.maxHP + GetState(StateHP) + CollectionBonus(CollectionStat::Health) +
                  CollectionBonus(CollectionStat::Health2);
    if (castle) hpSum += castle->addHP;
    // Level 11 with a factor of 5 gives 1 + 5 * 10 * 0.01 = 1.5.
    lvFactor = 1.0f + unitLevelUpFactor * static_cast<float>(lv - 1) * kPercent;
    // With ug 2, count value 0.5, grade 3 and a factor of 10 this is 2 * 0.5 * 1.2 = 1.2. The
    // attack factor below leaves out the per-grade percentage; there the grade acts through
    // GetCountDmgValue.
    gradeFactor = ug * GetCountValue() * (1.0f + gv * unitGradeUpFactor * kPercent);
    gradeAttackFactor = ug * GetCountDmgValue();
    // A sum of 1000 with level factor 1.5, grade factor 1.2 and a health factor of 20 gives 1000 *
    // 1.5 * 1.2 * 1.2 = 2160.
    maxHP = hpSum * lvFactor * gradeFactor * (GetHealthFactor() + 100.0f) * kPercent;
    curHP = maxHP;

    // 9. Attack damage; GetArmor already sees the new hit points.
    float strength = GetState(StateSTR);
    float collStrength = CollectionBonus(CollectionStat::Strength);
    // lvFactor is left out on purpose of the formula: GetDamage and GetAbilPower multiply by it,
    // and applying it here would count the level twice. The Shield part turns armour into damage:
    // a value of 50 with 40 armour adds 20 before the attack factor.
    damage = (OwnSynergyValue(TRIBE::Shield) * GetArmor() * kPercent + originDmg + item.damage + strength +
              collStrength) *
             gradeAttackFactor;

    // 10. Ability power.
    aPower = (originAP + item.aPower + GetState(StateINT) + CollectionBonus(CollectionStat::Intelligent)) *
             gradeAttackFactor;
    // Added after the attack factor, so rarity and count do not scale it. It still takes part in
    // the conversion into damage below.
    if (castle) aPower += castle->startAP;

    // 11-12. Conversions: ability power into damage, then the physical base (without the Shield
    // and conversion parts) into ability power.
    damage += aPower * item.AP2AD * kPercent;
    float adToAp = item.AD2AP + (castle ? castle->adToAp : 0.0f);
    float physicalBase = originDmg + item.damage + strength + collStrength;
    // Neither conversion feeds the other. With attack factor 1, physical base 100, ability power
    // 50, AP2AD 20 and adToAp 10, damage gains 10 and ability power gains 10, not 11.
    aPower += physicalBase * gradeAttackFactor * adToAp * kPercent;

    // 13. Per-battle synergy flags.
    if (HeroSynergy* syn = heroSynergy.get()) {
        syn->isDarkElfBuff = false;
        syn->isOrcBuff = false;
        syn->elfBuffCount = 0;
        syn->isKnightBuff = false;
    }
}

// ---- Stat getters ------------------------------------------------------------------------------

float HeroAbillity::GetDamage() const {
    const HeroItem& item = ItemEffects();
    const HeroBuffAbillity& buff = Buffs();
    const CastleObj* castle = castleObj.get();
    // damage already carries gradeAttackFactor from InitHealth, so just the buff's base part is
    // scaled here.
    float base = buff.baseDmg * gradeAttackFactor + damage;
    float mulSum = buff.mulDamage + HeroSynergy::synergyValueHuman + item.dmgMul +
                   CollectionBonus(CollectionStat::AttackDamage);
    if (castle) {
        base += castle->addDamage;
        mulSum += castle->dmgMul;
    }
    // Percentages from all sources are summed before they multiply: 10 and 20 give 1.3, not 1.32.
    // The low-health bonus is a separate multiplier after that, and the buff's addDamage is added
    // last, unscaled.
    float v = lvFactor * base * (1.0f + mulSum * kPercent);
    if (castle && LowHP()) v *= 1.0f + (castle->lowHPDamageSelf + item.LowHPIncADAP) * kPercent;
    return v + buff.addDamage;
}

float HeroAbillity::GetAbilPower() const {
    const HeroItem& item = ItemEffects();
    const CastleObj* castle = castleObj.get();
    float ap = aPower + (castle ? castle->addAP : 0.0f);
    // Built like GetDamage, but neither the buff's mulDamage nor the castle's dmgMul raises
    // ability power.
    float v =
        lvFactor * ap *
        (1.0f + (HeroSynergy::synergyValueHuman + item.apMul + CollectionBonus(CollectionStat::SkillPower)) *
                    kPercent);
    if (castle && LowHP()) v *= 1.0f + (castle->lowHPDamageSelf + item.LowHPIncADAP) * kPercent;
    return v + Buffs().addAp;
}

float HeroAbillity::GetFixMagicDamage() const {
    return Buffs().fixMagicDmg + (castleObj ? castleObj->addtionalFixDamage : 0.0f);
}

float HeroAbillity::GetAttackSpeed() const {
    const HeroItem& item = ItemEffects();
    float pct = item.attackSpeed + GetState(StateASP) + CollectionBonus(CollectionStat::AttackSpeed) +
                OwnSynergyValue(TRIBE::Archer) + item.LowHPIncAS;
    if (castleObj) pct += castleObj->attackSpeed;
    // The buff's value is a fraction while pct is in percent points. The sum divides the interval:
    // 1.5 s with a buff of 0.2 and pct 30 becomes 1.5 / 1.5 = 1 s.
    return attackSpeed / (1.0f + Buffs().attackSpeed + pct * kPercent);
}

float HeroAbillity::GetCoolDown() const {
    float side = IsPlayerSide() ? HeroSynergy::bufferSynergyValue : HeroSynergy::bufferSynergyValueEnemy;
    float v = cool + ItemEffects().cool + GetState(StateCD) + CollectionBonus(CollectionStat::SkillTime) +
              OwnSynergyValue(TRIBE::Dragon) + side;
    if (castleObj) v += castleObj->startCD + castleObj->addCooldown;
    // Capped from above alone; negative contributions can take the result below zero.
    return std::min(100.0f, v);
}

float HeroAbillity::GetCritical() const {
    float v = critical + ItemEffects().critical + GetState(StateCRI) +
              CollectionBonus(CollectionStat::Critical) + CollectionBonus(CollectionStat::Critical2);
    if (castleObj) v += castleObj->startCritical;
    // A Warrior value above 0 turns dodge into critical chance as well. GetDodge already contains
    // that value and its cap, so this adds at most 60.
    if (OwnSynergyValue(TRIBE::Warrior) > 0) v += GetDodge();
    return v;
}

float HeroAbillity::GetDodge() const {
    float v = ItemEffects().dodge + (castleObj ? castleObj->dodge : 0.0f) + OwnSynergyValue(TRIBE::Warrior);
    return std::min(60.0f, v);
}

float HeroAbillity::CriticalDamage() const {
    float machine = OwnSynergyValue(TRIBE::Machine);
    float c = GetCritical() + machine;
    // Leaves before the draw, so a unit without any chance does not advance the shared generator.
    // A chance above 100 skips the draw too, while exactly 100 still makes it.
    if (c <= 0) return 1;
    if (c <= 100) {
        float r = engine::Random::Range(0.0f, 100.0f);
        if (!(r < c)) return 1;
    }
    // The Machine value counts twice, in the chance above and in the multiplier. A DEALER with a
    // Machine value of 20 and further bonuses of 30 gets 2.5 + 0.2 + 0.3 = 3.
    float mul = (unitType == UNIYTYPE::DEALER ? 2.5f : 2.0f) + machine * kPercent;
    if (const CastleObj* castle = castleObj.get()) {
        mul += (castle->startCriticalDmg + ItemEffects().criDamage +
                CollectionBonus(CollectionStat::CriticalDamage) + tempCriticalDamage) *
               kPercent;
    }
    return mul;
}

float HeroAbillity::GetArmor() const {
    const HeroItem& item = ItemEffects();
    float side = IsPlayerSide() ? HeroSynergy::shiledSynergyValue : HeroSynergy::shiledSynergyValueEnemy;
    float v = armor + item.armor + side + GetState(StateARM) + CollectionBonus(CollectionStat::Defence);
    // Depends on live health and shield, so the result can change between two hits of one battle.
    if (LowHP()) v += item.LowHPIncAMRG;
    if (curSH > 0) v += item.ShieldIncRGAM;
    if (castleObj) v += castleObj->addDefence;
    return v;
}

float HeroAbillity::GetResist() const {
    const HeroItem& item = ItemEffects();
    float v = resist + item.resist + GetState(StateREG) + CollectionBonus(CollectionStat::Resistance);
    if (LowHP()) v += item.LowHPIncAMRG;
    if (curSH > 0) v += item.ShieldIncRGAM;
    if (const CastleObj* castle = castleObj.get()) {
        v += castle->addRegist + castle->startRG;
        // A castle bonus for resist while shielded; GetArmor has no counterpart to it.
        if (curSH > 0) v += castle->shieldReg;
    }
    return v;
}

float HeroAbillity::GetRange() const {
    return attackRange + ItemEffects().attackRange + (castleObj ? castleObj->addRange : 0.0f);
}

float HeroAbillity::GetMoveSpeed() const {
    const HeroBuffAbillity& buff = Buffs();
    // A hold overrides every bonus, so it is tested before anything is added up.
    if (buff.debuff.isHold) return 0;
    // Slows are negative numbers and simply join the sum with the bonuses, as the tests below zero
    // in IsSlow show.
    float s = buff.debuff.slowMove;
    if (castleObj) s += castleObj->elfDotSlow + castleObj->addMove;
    s += ItemEffects().moveSpeed + moveSpeed + buff.moveSpeed + CollectionBonus(CollectionStat::MoveSpeed);
    // Scales the whole sum, bonuses included, and comes before the cap: a sum of 8 with -0.5 gives
    // 4, not 2.5.
    if (buff.debuff.isSlowArrow) s *= 1.0f + buff.debuff.slowDebuff;
    return std::min(s, 5.0f);
}

// Tests the causes and not the resulting speed, so a unit whose bonuses outweigh its slow still
// counts as slowed.
bool HeroAbillity::IsSlow() const {
    const HeroBuffAbillity& buff = Buffs();
    if (heroStateControl && heroStateControl->isFrozen) return true;
    if (buff.debuff.isHold || buff.debuff.slowMove < 0) return true;
    if (castleObj && castleObj->elfDotSlow < 0) return true;
    return buff.debuff.isSlowArrow;
}

float HeroAbillity::GetPenet() const {
    float v = ItemEffects().penet + CollectionBonus(CollectionStat::Penet);
    if (castleObj) v += castleObj->potionPenet + castleObj->startPenetAll;
    return v;
}

float HeroAbillity::GetPanetReg() const {
    // Both penetrations read the same collection key.
    float v = ItemEffects().penetReg + CollectionBonus(CollectionStat::Penet);
    if (castleObj) v += castleObj->potionPenet + castleObj->startPenetAll + castleObj->startPenetAP;
    return v;
}

float HeroAbillity::GetPenetPer() const {
    return ItemEffects().DecAM;
}
float HeroAbillity::GetPanetRegPer() const {
    return ItemEffects().DecRG;
}

float HeroAbillity::GetBlood() const {
    float side = IsPlayerSide() ? HeroSynergy::ogerSynergyValue : HeroSynergy::ogerSynergyValueEnemy;
    float v = side + ItemEffects().blood + CollectionBonus(CollectionStat::Blood);
    if (castleObj) v += castleObj->startBlood;
    return v;
}

float HeroAbillity::GetHpGen() const {
    return ItemEffects().hpGen + CollectionBonus(CollectionStat::HealthGen) +
           (castleObj ? castleObj->hPGen : 0.0f);
}

float HeroAbillity::GetReduceCC() const {
    float v = ItemEffects().reduceCC + OwnSynergyValue(TRIBE::Knight);
    if (castleObj && curHP > 0) v += castleObj->reduceCCStunShield;
    return v;
}

float HeroAbillity::GetBarrior() const {
    return ItemEffects().barrior + (castleObj ? castleObj->addShield : 0.0f);
}

float HeroAbillity::GetShieldInc() const {
    // A multiplier whose neutral value is 1: 30 from items and 20 from the castle give 1.5.
    return 1.0f + (ItemEffects().barriorInc + (castleObj ? castleObj->shieldInc : 0.0f)) * kPercent;
}

float HeroAbillity::HealAdd() const {
    return 1.0f + (ItemEffects().healInc + (castleObj ? castleObj->addHeal : 0.0f)) * kPercent;
}

float HeroAbillity::GetDamageReducePer() const {
    float r = ItemEffects().dmgReduce + OwnSynergyValue(TRIBE::Golem);
    if (curSH > 0) r += GetBarriorReduce();
    if (const CastleObj* castle = castleObj.get()) {
        // Replaces the sum instead of joining it: with 25 gathered so far and an immunity value of
        // 90, the result is 90.
        if (castle->reduceImmune > 0) return castle->reduceImmune;
        r += castle->reduceDmg;
    }
    return r;
}

float HeroAbillity::GetBarriorReduce() const {
    return castleObj ? castleObj->reduceDmgAtShield : 0.0f;
}

float HeroAbillity::GetOnThreeHitDamage() const {
    if (!castleObj) return 0;
    // A percentage of both attack values together: 200 damage and 100 ability power at 20 give 60.
    return (GetDamage() + GetAbilPower()) * castleObj->threeHit * kPercent;
}

float HeroAbillity::LowHPAddDamage(float hpRatio) const {
    // Judges the ratio passed in, not this unit's own health, and returns a fraction: 25 becomes
    // 0.25. A ratio of exactly 0.3 gets nothing.
    return castleObj && hpRatio < 0.3f ? castleObj->lowHPAddDamage * kPercent : 0.0f;
}

float HeroAbillity::GetHealBan() const {
    float v = ItemEffects().HealBan;
    // Keeps the smaller of the two values and does not add them: -30 and -50 give -0.5.
    if (castleObj) v = std::min(v, castleObj->healbanOnAtk);
    return v * kPercent;
}

float HeroAbillity::GetOnHitStunPer() const {
    return castleObj ? castleObj->hitStunPer : 0.0f;
}
float HeroAbillity::GetOnHitStopPer() const {
    return castleObj ? castleObj->hitStopPer : 0.0f;
}
float HeroAbillity::GetShieldBreak() const {
    return ItemEffects().PerBreakShield;
}
float HeroAbillity::GetShieldTimeInc() const {
    return ItemEffects().ShieldTimeInc;
}
float HeroAbillity::GetMeleeReduce() const {
    return ItemEffects().MeleeReduce;
}
float HeroAbillity::GetRangeReduce() const {
    return ItemEffects().RangeReduce;
}
float HeroAbillity::GetAOEDamageReducePer() const {
    return ItemEffects().aoeReduce;
}
float HeroAbillity::GetIncPhiDamage() const {
    return ItemEffects().incPhiDmg;
}
float HeroAbillity::GetIncMagicDamage() const {
    return ItemEffects().incMagicDmg;
}

// ---- Basic hits --------------------------------------------------------------------------------

AttackInfo HeroAbillity::BasicAttackInfo(float dmg, float fixMagicDmg, engine::GameObject* target,
                                         bool convertMagic) const {
    AttackInfo info;
    info.damage = dmg;
    info.fixMagicDamage = fixMagicDmg;
    // Penetrations before the critical roll: the roll is the only draw of the shared generator.
    info.panetReg = GetPanetReg();
    info.panetArm = GetPenet();
    info.critical = CriticalDamage();
    info.hit = true;
    // The conversion moves the damage from one field to the other, so it is never counted in both;
    // the fixed magic damage stays as given.
    if (convertMagic && IsMagicBasic()) {
        info.magicDamage = dmg;
        info.damage = 0;
    }
    info.tgtUnit = target;
    info.srcUnit = GetComponent<HeroStateControl>();
    info.originHeroSkill = GetComponent<HeroSkill>();
    return info;
}

}  // namespace legion
