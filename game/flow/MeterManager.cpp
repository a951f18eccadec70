// MeterManager: per-squad and per-side damage totals.
#include "game/flow/MeterManager.h"

#include "engine/core/Time.h"
#include "game/battle/UnitSet.h"

namespace legion {

namespace {

// Adds up battle damage per squad, writing each hit to two lists: the common one, which GetDamage
// searches, and the one of the squad's side, which GetSideTotal sums. AddTo finds the squad by
// pointer and appends it on its first hit, so list order is order of first damage. StartPlay
// empties the lists before it stamps the start time, while EndPlay stamps only the end.
void AddTo(std::vector<MeterManager::Entry>& list, UnitSet* unit, float damage) {
    for (auto& e : list) {
        if (e.unit.get() == unit) {
            e.damage += damage;
            return;
        }
    }
    list.push_back({unit, damage});
}

}  // namespace

void MeterManager::Awake() {
    instance = this;
}

void MeterManager::StartPlay() {
    ClearMater();
    startTime = engine::Time::time();
}

void MeterManager::EndPlay() {
    endTime = engine::Time::time();
}

void MeterManager::ClearMater() {
    entries.clear();
    dicDamagePlayer.clear();
    dicDamageEnemy.clear();
    if (hooks.clearMeters) hooks.clearMeters();
}

void MeterManager::AddDamage(UnitSet* unit, float damage) {
    // The check must come first, because isPlayer is read from the unit below.
    if (!engine::IsAlive(unit)) return;
    AddTo(entries, unit, damage);
    AddTo(unit->isPlayer ? dicDamagePlayer : dicDamageEnemy, unit, damage);
    if (hooks.updateItems) hooks.updateItems(unit->isPlayer);
}

float MeterManager::GetDamage(const UnitSet* unit) const {
    for (const auto& e : entries) {
        if (e.unit.get() == unit) return e.damage;
    }
    return 0;
}

float MeterManager::GetSideTotal(bool isPlayer) const {
    float total = 0;
    for (const auto& e : isPlayer ? dicDamagePlayer : dicDamageEnemy) total += e.damage;
    return total;
}

}  // namespace legion
