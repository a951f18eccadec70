// CollectionManager: stat bonuses of the player's units from owning all three kinds of a collection row.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Ref.h"
#include "game/data/Sheets.h"

namespace legion {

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
};

}  // namespace legion
