// ItemWidgetsLayout: the equipment screens' shared parts: item list slots, hero item slots, the item info
// block and the hero block, built once here and filled by the panels.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/UiBuilder.h"
#include "engine/visual/RenderTexture.h"
#include "game/ui/HeroReadout.h"
#include "game/ui/ItemWidgets.h"

namespace legion {

namespace itemlayout {

inline constexpr float kListSlot = 128;  // list slot edge
inline constexpr float kHeroSlot = 88;   // hero item slot edge

// The item list slot template on `slot` (a lobby button whose image is the backing; child 0 "Frame"
// with the "Icon", child 1 "LvText", child 2 "GradeText", and a hidden "Select"); inactive.
void BuildItemListSlot(engine::UiBuilder& slot);
// A hero item slot named `name` under `parent` for ItemManager::ItemSlotMake: child 0 the backing,
// child 1 the frame, "Icon", "LvText", "GradeText", a hidden "Select" and the lock "Equiped".
engine::UiBuilder HeroItemSlot(engine::UiBuilder& parent, const std::string& name);
// A scrolling grid of list slots filling `list`; returns the content element (the slots' parent).
engine::UiBuilder ItemGrid(engine::UiBuilder& list);
// The item info block in `box` (which the caller sizes): "Tile" (backing, `tileEdge` square) with
// "Frame" and "Icon", "Name", "Grade" and "Level" beside it, "Desc" below.
ItemInfoBlock BuildItemInfo(engine::UiBuilder& box, float tileEdge = 150);

// The hero block in `box` (720 x 690): "Portrait" (a raw image showing `preview`), name, rarity,
// level, grade, type, type text, grade points, "Tribes", "Skill", the ten stats and "Item1".."Item3".
HeroReadout BuildHeroBlock(engine::UiBuilder& box, std::shared_ptr<engine::RenderTexture> preview);
// The compact block of a grid card (560 x 520): portrait, name, rarity, level, grade, type, tribes,
// stats and items, no skill and no grade points.
HeroReadout BuildHeroCard(engine::UiBuilder& box);
// The field panel's block (440 x 500): rarity, name, grade, type with its description, tribes, the
// skill, the ten stats and the items; no portrait, level or grade points.
HeroReadout BuildFieldReadout(engine::UiBuilder& box);
// The three marks (New, Upgrade, Add) at the block's portrait; each one's first child pulses.
HeroMarks BuildHeroMarks(engine::UiBuilder& box, float x, float y);

}  // namespace itemlayout

}  // namespace legion
