// PanelMeterLayout: the two damage meters of the battle screen, compact lists at the screen's left and right
// edges.
#pragma once

#include "engine/core/Transform.h"
#include "game/flow/MeterManager.h"
#include "game/ui/PanelMeter.h"

namespace legion {

// Builds one meter under `parent` (a 1920x1080 canvas element): the player's at the left edge,
// the enemy's at the right, shown. Named parts: "Size" (the resized frame, sizePanel) with "Title",
// "Scroll" (rows in "Scroll/Viewport/Content"), "BtnUp", "BtnSmall" and "BtnClose"; the row
// template "DamageSlot" (inactive) has "Portrait", "Name" and "Group" ("Bar", "Gloss", "Icon",
// "Divider", "Value") in that index order.
PanelMeter* BuildPanelMeter(engine::Transform* parent, bool isPlayer);
// Both meters, bound to the meter service (MeterManager::hooks and the side tables).
void BuildPanelMeters(engine::Transform* parent, MeterManager& meter, PanelMeter** player,
                      PanelMeter** enemy);

}  // namespace legion
