// CollectionManager: computing the collection bonuses from the roster and handing them to the stat model.
#include "game/data/CollectionManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "game/battle/HeroInfo.h"
#include "game/data/LegionManager.h"
#include "game/flow/ZRGameManager.h"

namespace legion {

// Turns each collection row into a stat bonus, using the roster's hero grades, and keeps it in
// collectionState under the row's stat key. Reads by string search that table, while reads by
// number follow pointers cached by FindStats until the table's version changes. Neither read
// recomputes a bonus, so a grade change shows only after its rows are applied again.
void CollectionManager::Awake() {
    if (!instance) instance = this;
}

void CollectionManager::CalculateCollection() {
    if (!collectionData) {
        engine::Debug::LogWarning("CollectionManager: no collection sheet; no bonuses");
        return;
    }
    for (const CollectionData& row : collectionData->dataArray) ApplyRow(row);
}

int CollectionManager::CollectionLevel(const CollectionData& row) {
    LegionManager* legion = LegionManager::instance;
    auto grade = [legion](const std::string& unitKey) {
        if (unitKey.empty() || !legion) return 0;
        HeroInfo* info = legion->GetHeroInfoFromUnitKey(unitKey);
        return info ? info->heroEnhGrade : 0;
    };
    // The weakest kind decides: grades 3, 1 and 2 give level 1, and a blank key or unresolved hero
    // counts as 0.
    return std::min({grade(row.unit1), grade(row.unit2), grade(row.unit3)});
}

float CollectionManager::ApplyRow(const CollectionData& row) {
    float bonus = row.value1 * static_cast<float>(CollectionLevel(row));
    // Stored even when 0, so a later row at level 0 wipes out an earlier bonus under the same key.
    collectionState[row.keydesc] = bonus;
    return bonus;
}

std::string_view CollectionStatKey(CollectionStat stat) {
    // Indexed by enumerator value, so the order must match CollectionStat.
    static constexpr std::string_view kKeys[kCollectionStatCount] = {
        "Health",      "Health2",   "Strength", "Intelligent", "AttackDamage",   "SkillPower",
        "AttackSpeed", "SkillTime", "Critical", "Critical2",   "CriticalDamage", "Defence",
        "Resistance",  "MoveSpeed", "Penet",    "Blood",       "HealthGen",
    };
    const int i = static_cast<int>(stat);
    return i >= 0 && i < kCollectionStatCount ? kKeys[i] : std::string_view{};
}

bool CollectionManager::AppliesToPlayer() const {
    // Without a game manager, bonuses apply.
    return !(ZRGameManager::instance &&
             (ZRGameManager::instance->isArenaMode || ZRGameManager::instance->isPvPMode));
}

float CollectionManager::GetCollectionValue(std::string_view key, bool isPlayer) const {
    if (!Applies(isPlayer)) return 0;
    const float* v = collectionState.Find(std::string(key));
    return v ? *v : 0.0f;
}

void CollectionManager::FindStats() const {
    // An absent key leaves a null pointer, which the inline getter reads as 0.
    for (int k = 0; k < kCollectionStatCount; ++k)
        found_[k] = collectionState.Find(std::string(CollectionStatKey(static_cast<CollectionStat>(k))));
    foundAt_ = collectionState.Version();
}

}  // namespace legion
