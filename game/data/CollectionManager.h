// CollectionManager: stat bonuses of the player's units from owning all three kinds of a collection row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Ref.h"
#include "game/data/Sheets.h"

namespace legion {

// The stat keys the stat model reads, by number (CollectionStatKey gives each one's key).
enum class CollectionStat : int {
    Health,
    Health2,
    Strength,
    Intelligent,
    AttackDamage,
    SkillPower,
    AttackSpeed,
    SkillTime,
    Critical,
    Critical2,
    CriticalDamage,
    Defence,
    Resistance,
    MoveSpeed,
    Penet,
    Blood,
    HealthGen,
};
constexpr int kCollectionStatCount = static_cast<int>(CollectionStat::HealthGen) + 1;
std::string_view CollectionStatKey(CollectionStat stat);

class CollectionManager : public engine::Behaviour {
  public:
    // The singleton; the first one to wake keeps it. The stat model reads its bonuses through it.
    static inline engine::Ref<CollectionManager> instance;

    // Stat key to bonus, as last computed.
    engine::Dictionary<std::string, float> collectionState;
    std::shared_ptr<const Collection> collectionData;  // scene value

    void Awake() override;

    // Per row in order: value1 x the row's level; a later row of the same key replaces an earlier one.
    void CalculateCollection();
    // A row's level: the lowest grade of its three kinds in the normal roster, 0 while one is not owned.
    static int CollectionLevel(const CollectionData& row);
    // Sets the row's bonus (value1 x its level) under its stat key and returns it.
    float ApplyRow(const CollectionData& row);
    // The bonus of a key for a side: 0 for the enemy side, in arena and PvP modes and for unknown keys.
    float GetCollectionValue(std::string_view key, bool isPlayer) const;
    // The same by number, without a lookup while no key was added or removed since the last one.
    // In line: the stat model reads it on every step of every body.
    float GetCollectionValue(CollectionStat stat, bool isPlayer) const {
        const int i = static_cast<int>(stat);
        if (!isPlayer || i < 0 || i >= kCollectionStatCount || !AppliesToPlayer()) return 0;
        if (foundAt_ != collectionState.Version()) FindStats();
        return found_[i] ? *found_[i] : 0.0f;
    }

  private:
    bool Applies(bool isPlayer) const { return isPlayer && AppliesToPlayer(); }
    // Outside the arena and PvP modes.
    bool AppliesToPlayer() const;
    void FindStats() const;
    // Where each stat's value lives in collectionState (none when absent), as of collectionState's
    // version `foundAt_` (0: never looked up).
    mutable const float* found_[kCollectionStatCount] = {};
    mutable uint64_t foundAt_ = 0;
};

}  // namespace legion
