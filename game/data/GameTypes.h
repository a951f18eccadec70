// Shared enumerations: tribes, rarities, item grades and the enumerations of sheet columns.
#pragma once

#include <type_traits>

namespace legion {

// Scoped enums throughout, because members such as `None`, `Chest`, `AIR`, `M`, `C` and `L` recur in
// several enumerations; rows hold the values as ints, so compare through ToInt(). Only the enchant
// kinds, whose members carry their own prefixes, are plain enums (see SheetRows.h).

// Tribes and classes of units.
enum class TRIBE : int {
    Human = 0,
    Orc = 1,
    Elf = 2,
    Undead = 3,
    Dragon = 4,
    Golem = 5,
    DarkElf = 6,
    Oger = 7,
    Mage = 8,
    Machine = 9,
    Shield = 10,
    Buffer = 11,
    Archer = 12,
    Hammer = 13,
    Fire = 14,
    Slayer = 15,
    Knight = 16,
    Frost = 17,
    Warrior = 18,
    Dummy1 = 19,
    Dummy2 = 20,
    Dummy3 = 21,
    Dummy4 = 22,
    Dummy5 = 23,
    Dummy6 = 24,
    Dummy7 = 25,
    Dummy8 = 26,
    Dummy9 = 27,
    Dummy10 = 28,
    Dummy11 = 29,
    Dummy12 = 30,
    Dummy13 = 31,
    Dummy14 = 32,
    Dummy15 = 33,
    Dummy16 = 34,
    Dummy17 = 35,
    Dummy18 = 36,
    Dummy19 = 37,
    Dummy20 = 38,
    Dummy21 = 39,
    Dummy22 = 40,
    Dummy23 = 41,
    Dummy24 = 42,
    Dummy25 = 43,
    Dummy26 = 44,
    Dummy27 = 45,
    Dummy28 = 46,
    Dummy29 = 47,
    Dummy30 = 48,
    Dummy31 = 49,
    Dummy32 = 50,
    Dummy33 = 51,
    Dummy34 = 52,
    Dummy35 = 53,
    Dummy36 = 54,
    Dummy37 = 55,
    Dummy38 = 56,
    Dummy39 = 57,
    Dummy40 = 58,
    Enemy = 59,
    EnemyHuman = 60,
    EnemyOrc = 61,
    EnemyLegion = 62,
    EnemyElf = 63,
    MiddleBoss = 64,
    FinalBoss = 65,
    Spawn = 66,
    EnemyBossMode = 67,
    EnemyRaidMode = 68,
    None = 69,
};

// Hero rarity.
enum class UnitGradeType : int { Normal = 0, Rare = 1, Epic = 2, Legendary = 3 };

// Item grade.
enum class ItemGrade : int { C = 0, B = 1, A = 2, S = 3, L = 4 };

// ---- Enumerations of sheet columns ----

// Attack reach kind of a unit; only `R` attacks air units.
enum class RTYPE : int {
    R = 0,
    M = 1,
    MR = 2,
};

// Placement kind of a unit; `AIR` marks a flying unit.
enum class SLOTTYPE : int {
    ALL = 0,
    MELEE = 1,
    AIR = 2,
};

// Attack kind of a unit.
enum class ATKTYPE : int {
    P = 0,
    M = 1,
    C = 2,
};

// Base armour kind of a unit: `L` armour 0 / resist 20, `H` 20 / 0, `B` 10 / 10.
enum class ARMOR : int {
    L = 0,
    H = 1,
    B = 2,
};

// Role of a unit.
enum class UNIYTYPE : int {
    KEEPER = 0,
    GIANT = 1,
    AIR = 2,
    RIDER = 3,
    ASSASIN = 4,
    MAGIC = 5,
    DEALER = 6,
    TANK = 7,
};

// Enchant kind of an item; member names double as the term keys of the enchant texts.
enum EnhType : int {
    Enh_None = 0,
    Enh_criticalDmg = 1,
    Enh_reduceDmg = 2,
    Enh_moveSpeed = 3,
    Enh_range = 4,
    Enh_reduceAoe = 5,
    Enh_dmgMul = 6,
    Enh_apMul = 7,
    Enh_hpMul = 8,
    Enh_penetAD = 9,
    Enh_penetAP = 10,
    Enh_healInc = 11,
    Enh_barriorInc = 12,
};

// Second (legendary) enchant kind of an item; member names double as term keys.
enum EnhTypeL : int {
    EnhanceLType_None = 0,
    EnhanceLType_LowHPIncADAP = 1,
    EnhanceLType_LowHPIncAS = 2,
    EnhanceLType_AD2AP = 3,
    EnhanceLType_AP2AD = 4,
    EnhanceLType_DecAM = 5,
    EnhanceLType_DecRG = 6,
    EnhanceLType_HealBan = 7,
    EnhanceLType_PerBreakShield = 8,
    EnhanceLType_LowHPIncAMRG = 9,
    EnhanceLType_LowHPSH = 10,
    EnhanceLType_KillEnemySH = 11,
    EnhanceLType_ShieldIncRGAM = 12,
    EnhanceLType_RangeReduce = 13,
    EnhanceLType_MeleeReduce = 14,
    EnhanceLType_LowHPHeal = 15,
    EnhanceLType_ShieldTimeInc = 16,
};

// An item kind's own enchant; `EnhanceSType_None` means none.
enum EnhTypeS : int {
    EnhanceSType_weapon0 = 0,
    EnhanceSType_weapon1 = 1,
    EnhanceSType_weapon2 = 2,
    EnhanceSType_mage0 = 3,
    EnhanceSType_mage1 = 4,
    EnhanceSType_mage2 = 5,
    EnhanceSType_armor0 = 6,
    EnhanceSType_armor1 = 7,
    EnhanceSType_armor2 = 8,
    EnhanceSType_health0 = 9,
    EnhanceSType_health1 = 10,
    EnhanceSType_health2 = 11,
    EnhanceSType_None = 12,
};

// The synergy a tribe belongs to; `None` means the tribe has no synergy row.
enum class SynergyType : int {
    SynergyDarkElf = 0,
    SynergyDragon = 1,
    SynergyElf = 2,
    SynergyGolem = 3,
    SynergyHuman = 4,
    SynergyOger = 5,
    SynergyOrc = 6,
    SynergyShield = 7,
    SynergyMage = 8,
    SynergySlayer = 9,
    SynergyBuffer = 10,
    SynergyFire = 11,
    SynergyArcher = 12,
    SynergyMachine = 13,
    SynergyKnight = 14,
    SynergyHammer = 15,
    SynergyUndead = 16,
    SynergyFrost = 17,
    SynergyWarrior = 18,
    SynergyDummy1 = 19,
    SynergyDummy2 = 20,
    SynergyDummy3 = 21,
    SynergyDummy4 = 22,
    SynergyDummy5 = 23,
    SynergyDummy6 = 24,
    SynergyDummy7 = 25,
    SynergyDummy8 = 26,
    SynergyDummy9 = 27,
    SynergyDummy10 = 28,
    SynergyDummy11 = 29,
    SynergyDummy12 = 30,
    SynergyDummy13 = 31,
    SynergyDummy14 = 32,
    SynergyDummy15 = 33,
    SynergyDummy16 = 34,
    SynergyDummy17 = 35,
    SynergyDummy18 = 36,
    SynergyDummy19 = 37,
    SynergyDummy20 = 38,
    SynergyDummy21 = 39,
    SynergyDummy22 = 40,
    SynergyDummy23 = 41,
    SynergyDummy24 = 42,
    SynergyDummy25 = 43,
    SynergyDummy26 = 44,
    SynergyDummy27 = 45,
    SynergyDummy28 = 46,
    SynergyDummy29 = 47,
    SynergyDummy30 = 48,
    SynergyDummy31 = 49,
    SynergyDummy32 = 50,
    SynergyDummy33 = 51,
    SynergyDummy34 = 52,
    SynergyDummy35 = 53,
    SynergyDummy36 = 54,
    SynergyDummy37 = 55,
    SynergyDummy38 = 56,
    SynergyDummy39 = 57,
    SynergyDummy40 = 58,
    SynergyEnemy = 59,
    None = 60,
};

// First reward of a daily-reward day.
enum class DailyRewardType : int {
    Ticket = 0,
    Rare = 1,
    Chest = 2,
    Epic = 3,
    Legiondary = 4,
};

// Second reward of a daily-reward day.
enum class DailyRewardType2 : int {
    Gem = 0,
    Steel = 1,
    Chest = 2,
};

// Shop tab of an offer.
enum class ShopType : int {
    Chest = 0,
    Gems = 1,
    Ticket = 2,
};

// Number of members of an enumeration whose members run 0 .. count - 1.
template <class E>
inline constexpr int kEnumCount = 0;
template <>
inline constexpr int kEnumCount<TRIBE> = 70;
template <>
inline constexpr int kEnumCount<UnitGradeType> = 4;
template <>
inline constexpr int kEnumCount<ItemGrade> = 5;
template <>
inline constexpr int kEnumCount<RTYPE> = 3;
template <>
inline constexpr int kEnumCount<SLOTTYPE> = 3;
template <>
inline constexpr int kEnumCount<ATKTYPE> = 3;
template <>
inline constexpr int kEnumCount<ARMOR> = 3;
template <>
inline constexpr int kEnumCount<UNIYTYPE> = 8;
template <>
inline constexpr int kEnumCount<EnhType> = 13;
template <>
inline constexpr int kEnumCount<EnhTypeL> = 17;
template <>
inline constexpr int kEnumCount<EnhTypeS> = 13;
template <>
inline constexpr int kEnumCount<SynergyType> = 61;
template <>
inline constexpr int kEnumCount<DailyRewardType> = 5;
template <>
inline constexpr int kEnumCount<DailyRewardType2> = 3;
template <>
inline constexpr int kEnumCount<ShopType> = 3;

// The value of a member as the int that rows and records hold.
template <class E>
constexpr int ToInt(E e) {
    static_assert(std::is_enum_v<E>);
    return static_cast<int>(e);
}

}  // namespace legion
