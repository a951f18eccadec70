// ZRItemDB: one entry of the item database: an item kind, its icon and its sheet row.
#pragma once

#include <memory>
#include <string>

#include "engine/visual/Sprite.h"
#include "game/data/SheetRows.h"

namespace legion {

struct ZRItemDB {
    std::string itemKey;                      // "ITEM" + row index
    std::shared_ptr<engine::Sprite> itemImg;  // none when the scene has no icon for the row
    ItemData itemData;
};

}  // namespace legion
