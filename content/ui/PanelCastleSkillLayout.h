// PanelCastleSkillLayout: the castle skill tree windows (lobby and arena): six rows of three node slots and
// the castle's and the selected node's info with the raise and reset buttons.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/PanelCastleSkill.h"
#include "game/ui/PanelCastleSkillArena.h"

namespace legion {

// The window "PanelCastleSkill" (inactive) under the lobby's panel area, drawn over the castle screen.
// Rows "Tree/Row0".."Row5"; the slot template "SkillSlot" (a button) has the children "Icon",
// "Select", "LvFrame" and "Lv", in that index order. The info side "Info" has "CastleName",
// "CastleLv", the balances "Gold" and "Ruby" (their "Price" texts), "Node" with "Icon", "Lv" and
// "Desc", and the buttons "BtnUpgrade" (its price "Cost/Price") and "BtnReset". The tree icons of
// the four races are filled in.
PanelCastleSkill* BuildPanelCastleSkill(engine::Transform* panelRoot);
// The arena twin "PanelCastleSkillArena": the same rows, slot and node info, the arena points
// "Points" in place of the balances, no castle level and no reset. Its icon lists come from
// `lobby` when it opens.
PanelCastleSkillArena* BuildPanelCastleSkillArena(engine::Transform* panelRoot, PanelCastleSkill& lobby);

}  // namespace legion
