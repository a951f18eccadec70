// ZRItem: the level and grade scaling of an item's stats, its saved form and the enumeration names.
#include "game/data/ZRItem.h"

#include <array>
#include <charconv>

#include "game/data/ItemManager.h"
#include "game/flow/ZRGameManager.h"

namespace legion {

// Every total is computed from its base stat and never from an earlier total, so calling this
// twice does not compound. Call it again after a change of lv, grade or a base stat, and when PvP
// mode is switched. Example: base 10, lv 3, grade 2 with factors 0.1 and 0.2 gives (10 + 10 x 2 x
// 0.1) x 1.4 = 16.8.
void ZRItem::SetItemLvStat() {
    const ItemManager* manager = ItemManager::instance;
    float lvFactor = manager ? manager->lvFactor : 0.1f;
    float gradeFactor = manager ? manager->gradeFactor : 0.2f;
    // PvP removes the level part alone; the grade multiplier still applies, so the same item
    // totals 10 x 1.4 = 14 there.
    bool pvp = ZRGameManager::instance && ZRGameManager::instance->isPvPMode;
    float f = pvp ? 0.0f : static_cast<float>(lv - 1);
    float m = static_cast<float>(grade) * gradeFactor + 1.0f;
    auto scale = [&](float base) { return (base + base * f * lvFactor) * m; };
    totalAttackDamage = scale(AttackDamage);
    totalAttackSpeed = scale(AttackSpeed);
    totalSkillPower = scale(SkillPower);
    totalSkillTime = scale(SkillTime);
    totalHealth = scale(Health);
    totalDefence = scale(Defence);
    totalResist = scale(Resist);
    totalHealthGen = scale(HealthGen);
    totalPenet = scale(Penet);
    totalBlood = scale(Blood);
    totalCritical = scale(Critical);
    totalDodge = scale(Dodge);
    totalReduceCC = scale(ReduceCC);
    totalBarrior = scale(Barrior);
}

// Leaves itemKey, group, lv, grade and the totals alone. The totals stay at their old values until
// SetItemLvStat runs, so call that afterwards.
void ZRItem::CopyRow(const ItemData& row) {
    name = row.name;
    enhTypeS = static_cast<EnhTypeS>(row.enhtypes);
    AttackDamage = row.attackdamage;
    AttackSpeed = row.attackspeed;
    SkillPower = row.skillpower;
    SkillTime = row.skilltime;
    Health = row.health;
    Defence = row.defence;
    Resist = row.resistance;
    HealthGen = row.healthgen;
    Penet = row.penet;
    Blood = row.blood;
    Critical = row.critical;
    Dodge = row.dodge;
    ReduceCC = row.reducecc;
    Barrior = row.barrior;
}

ItemSaveStruct ZRItem::ToSave() const {
    // The values are matched by position, so this order has to follow ItemSaveStruct. Name, stats
    // and totals are not saved; CopyRow and SetItemLvStat can rebuild them.
    return ItemSaveStruct{itemKey, itemNum, lv, enhType, enhTypeL, enhTypeS, equipedHeroKey, grade, group};
}

int ZRItem::RowOfKey(std::string_view key) {
    std::string_view prefix = kKeyPrefix;
    // A key shorter than the prefix is no problem, because substr clamps the length. The bare
    // prefix is refused here, before any digits are looked for.
    if (key.substr(0, prefix.size()) != prefix || key.size() == prefix.size()) return -1;
    std::string_view digits = key.substr(prefix.size());
    int row = -1;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    // The whole rest must be one number: "ITEM12" gives 12, while "ITEM12a" stops early, "ITEM-3"
    // parses as negative and a number too large for int sets ec, so all three give -1.
    if (ec != std::errc() || end != digits.data() + digits.size() || row < 0) return -1;
    return row;
}

namespace {

template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int value) {
    // The range test comes first, so a negative value is never cast to a huge index.
    return value >= 0 && value < static_cast<int>(N) ? names[static_cast<size_t>(value)] : std::string_view();
}

}  // namespace

std::string_view ItemGradeName(int grade) {
    // The position in the list is the enumeration value: 3 gives "S" and 5 gives an empty text.
    // Keep the order in step with the enumeration.
    static constexpr std::array<std::string_view, 5> kNames = {"C", "B", "A", "S", "L"};
    return NameAt(kNames, grade);
}

std::string_view EnhTypeName(int enhType) {
    static constexpr std::array<std::string_view, 13> kNames = {
        "Enh_None",      "Enh_criticalDmg", "Enh_reduceDmg", "Enh_moveSpeed", "Enh_range",
        "Enh_reduceAoe", "Enh_dmgMul",      "Enh_apMul",     "Enh_hpMul",     "Enh_penetAD",
        "Enh_penetAP",   "Enh_healInc",     "Enh_barriorInc"};
    return NameAt(kNames, enhType);
}

std::string_view EnhTypeLName(int enhTypeL) {
    static constexpr std::array<std::string_view, 17> kNames = {
        "EnhanceLType_None",          "EnhanceLType_LowHPIncADAP", "EnhanceLType_LowHPIncAS",
        "EnhanceLType_AD2AP",         "EnhanceLType_AP2AD",        "EnhanceLType_DecAM",
        "EnhanceLType_DecRG",         "EnhanceLType_HealBan",      "EnhanceLType_PerBreakShield",
        "EnhanceLType_LowHPIncAMRG",  "EnhanceLType_LowHPSH",      "EnhanceLType_KillEnemySH",
        "EnhanceLType_ShieldIncRGAM", "EnhanceLType_RangeReduce",  "EnhanceLType_MeleeReduce",
        "EnhanceLType_LowHPHeal",     "EnhanceLType_ShieldTimeInc"};
    return NameAt(kNames, enhTypeL);
}

}  // namespace legion
