// ItemWidgets: the item list slot and the item info block that the equipment panels share.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/data/ItemManager.h"

namespace legion {

// Both read the item through ItemManager as the player's (the arena run's items in arena mode).

// The info block: name (the item's key as term), description, grade name, "+" level, icon, the
// backing in the grade colour and the frame of the grade. Unset parts are skipped.
struct ItemInfoBlock {
    engine::Ref<engine::Text> infoName, infoDesc, infoGrade, infoLv;
    engine::Ref<engine::Image> img, imgBack, gradeFrame;

    void Fill(int itemNum) const;
    // Empty texts, `icon` (none: no sprite, transparent), the backing of grade 0.
    void Clear(std::shared_ptr<engine::Sprite> icon) const;
};

// The item list slot: a copy of a lobby button whose own image is the backing; child 0 the grade
// frame with the icon as its child 0, child 1 the level text, child 2 the grade text, and a hidden
// "Select" marker.
namespace itemslot {

// A copy of `tmpl` for item n under `parent` (scale 1, active), its taps replaced by `onTap`.
engine::GameObject* Make(const engine::GameObject& tmpl, engine::GameObject* parent, int itemNum,
                         std::function<void()> onTap);
// Icon, "+" level, grade name, frame and backing of item n.
void Fill(engine::GameObject* slot, int itemNum);
void SetSelect(engine::GameObject* slot, bool shown);

// Every wearer's items are listed (worn ones as hidden slots) with this as `shownHero`.
inline constexpr int kEveryWearer = -2;
// Rebuilds a list under `parent` from `items` in their map order: a slot per free item and, hidden, per
// item worn by `shownHero` (every worn item for kEveryWearer); items other heroes wear are left out
// (all worn ones for -1). `filter` (when set) skips further items; a slot's tap calls onTap(number).
void BuildList(engine::Dictionary<int, engine::Ref<engine::GameObject>>& slots,
               const ItemManager::ItemMap& items, int shownHero, const engine::GameObject& tmpl,
               engine::GameObject* parent, const std::function<void(int)>& onTap,
               const std::function<bool(const ZRItem&)>& filter = {});

}  // namespace itemslot

}  // namespace legion
