// PanelSynergyLayout: the synergy list panels (the home screen's beside its Synergy button, the battle
// screen's in the player's meter area) and the two pointer tooltips.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ui/PanelMeter.h"
#include "game/ui/PanelSynergy.h"

namespace legion {

// A framed synergy list "PanelSynergy" of `size` under `parent`, inactive: "Title", "BtnClose" (calls
// ClosePanel), the rows in "Scroll/Viewport/Content" and the row template "SynergySlot" (inactive:
// "Icon", "CountFrame" with "Count", "Title"; the row takes the pointer for its tooltip). The caller
// places the returned panel's RectTransform.
PanelSynergy* BuildPanelSynergy(engine::Transform* parent, engine::Vec2 size);

// The home screen's synergy group "SynergyHome" under the home panel (the object the battle flow hides
// in battle): the "SynergyBtn" below the home menu's column and the list at the screen's right.
// Returns the group; *panel receives the list.
engine::GameObject* BuildHomeSynergy(engine::Transform* homePanel, PanelSynergy** panel);

// The battle screen's list over the player's meter, and the two toggles above the meter
// ("SynergyBtn" opens the list, "MeterBtn" the meter): each hides the other.
PanelSynergy* BuildBattleSynergy(engine::Transform* meters, PanelMeter& playerMeter);

// The tooltip canvas "TooltipCanvas" (drawn above the lobby, one unit = screen width / 1920 pixels)
// with the skill and the synergy tooltip, both hidden and letting the pointer through.
void BuildTooltips();

}  // namespace legion
