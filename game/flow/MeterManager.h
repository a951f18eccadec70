// MeterManager: the damage meter: damage dealt per squad in the current battle.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class UnitSet;

// The panel and its ordering come with the battle flow; this keeps the totals the units credit.
class MeterManager : public engine::Behaviour {
  public:
    // Becomes the instance (last wins).
    static MeterManager* instance;

    struct Entry {
        engine::Ref<UnitSet> unit;
        float damage = 0;
    };
    // Squads in the order they first dealt damage.
    std::vector<Entry> entries;

    void Awake() override;
    void OnDestroy() override;

    // Adds `damage` to the squad's total; a missing squad is ignored.
    void AddDamage(UnitSet* unit, float damage);
    // The squad's total, 0 when it has dealt none.
    float GetDamage(const UnitSet* unit) const;
    // Forgets every total (battle start).
    void Clear() { entries.clear(); }
};
