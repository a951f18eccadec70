// MeterManager: per-squad damage totals.
#include "game/flow/MeterManager.h"

#include "game/battle/UnitSet.h"

MeterManager* MeterManager::instance = nullptr;

void MeterManager::Awake() {
    instance = this;
}

void MeterManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MeterManager::AddDamage(UnitSet* unit, float damage) {
    if (!engine::IsAlive(unit)) return;
    for (auto& e : entries) {
        if (e.unit.get() == unit) {
            e.damage += damage;
            return;
        }
    }
    entries.push_back({unit, damage});
}

float MeterManager::GetDamage(const UnitSet* unit) const {
    for (const auto& e : entries) {
        if (e.unit.get() == unit) return e.damage;
    }
    return 0;
}
