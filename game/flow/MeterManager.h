// MeterManager: the damage meter: damage dealt per squad and side in the current battle.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "game/battle/UnitSet.h"

namespace legion {

// The units credit every hit's final damage to the attacking squad. Totals are kept per side
// (dicDamagePlayer, dicDamageEnemy, in the order squads first dealt damage) and in one list of
// both sides (entries); all are emptied at the next battle start, so after a battle the meter
// keeps showing its totals.
class MeterManager : public engine::Behaviour, public engine::HookOwner {
  public:
    // The meter panels come with the lobby screens; the scene wires them through these hooks.
    struct Hooks {
        std::function<void(bool isPlayer)> updateItems;  // PanelMeter::UpdateItems of that side
        std::function<void()> clearMeters;               // PanelMeter::ClearMeter of both sides
        LEGION_HOOKS(updateItems, clearMeters)
    };
    Hooks hooks;
    void ForEachHook(const engine::HookVisitor& visit) const override { hooks.ForEach(visit); }

    // Becomes the instance (last wins).
    static inline engine::Ref<MeterManager> instance;

    struct Entry {
        engine::Ref<UnitSet> unit;
        float damage = 0;
    };
    float totalTime = 0;
    // Game time of the battle's start and end.
    float startTime = 0;
    float endTime = 0;
    std::vector<Entry> dicDamagePlayer;
    std::vector<Entry> dicDamageEnemy;
    // Both sides, in the order squads first dealt damage.
    std::vector<Entry> entries;

    void Awake() override;

    // Battle start: ClearMater, then startTime.
    void StartPlay();
    void EndPlay();
    // Empties every table and clears both meter panels.
    void ClearMater();
    // Adds `damage` to the squad's total on its side (UnitSet::isPlayer) and asks that side's
    // meter to refresh; a missing squad is ignored.
    void AddDamage(UnitSet* unit, float damage);
    // The squad's total, 0 when it has dealt none.
    float GetDamage(const UnitSet* unit) const;
    // A side's total.
    float GetSideTotal(bool isPlayer) const;
    // Forgets every total (battle start).
    void Clear() { ClearMater(); }
};

}  // namespace legion
