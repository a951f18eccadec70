// ZRItem: one equipment item as a value record (kind, level, grade, enchants, wearer, stats and totals).
#pragma once

#include <string>
#include <string_view>

#include "game/data/GameTypes.h"
#include "game/data/SaveRecords.h"
#include "game/data/SheetRows.h"

namespace legion {

// Reading an item from ItemManager gives a copy; a change is stored back with ItemManager::SetItem.
// The legendary effects act through `enhTypeL` on the wearer (HeroItem), not through fields here.
struct ZRItem {
    static constexpr const char* kKeyPrefix = "ITEM";

    int itemNum = 0;      // unique within its item map
    std::string itemKey;  // "ITEM" + item sheet row
    int lv = 1;
    int grade = 0;  // ItemGrade
    int group = 0;  // equipment family, the row's group
    EnhType enhType = Enh_None;
    EnhTypeL enhTypeL = EnhanceLType_None;
    EnhTypeS enhTypeS = EnhanceSType_None;
    std::string name;
    int equipedHeroKey = -1;  // hero key of the wearer, -1 when free

    // Base stats, copied from the item row.
    float AttackDamage = 0, AttackSpeed = 0, SkillPower = 0, SkillTime = 0, Health = 0, Defence = 0,
          Resist = 0, HealthGen = 0, Penet = 0, Blood = 0, Critical = 0, Dodge = 0, ReduceCC = 0, Barrior = 0;
    // The base stats scaled by level and grade (SetItemLvStat).
    float totalAttackDamage = 0, totalAttackSpeed = 0, totalSkillPower = 0, totalSkillTime = 0,
          totalHealth = 0, totalDefence = 0, totalResist = 0, totalHealthGen = 0, totalPenet = 0,
          totalBlood = 0, totalCritical = 0, totalDodge = 0, totalReduceCC = 0, totalBarrior = 0;

    // Each total = (base + base x f x lvFactor) x (grade x gradeFactor + 1), with f = lv - 1, or 0 in
    // PvP (every item counts as level 1 there); the factors are ItemManager.instance's (0.1, 0.2).
    void SetItemLvStat();
    // The row's name, own enchant and 14 base stats.
    void CopyRow(const ItemData& row);
    ItemSaveStruct ToSave() const;

    // The row index of an "ITEM<r>" key; -1 for any other text.
    static int RowOfKey(std::string_view key);
};

// Member names of the item enumerations (they double as texts and as localisation terms); "" for a
// value outside the enumeration.
std::string_view ItemGradeName(int grade);
std::string_view EnhTypeName(int enhType);
std::string_view EnhTypeLName(int enhTypeL);

}  // namespace legion
