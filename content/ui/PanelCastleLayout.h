// PanelCastleLayout: the lobby's castle screen: a column of castle slots and the selected castle's detail
// with its buttons.
#pragma once

#include "engine/core/Transform.h"
#include "game/flow/CastleManager.h"
#include "game/ui/PanelCastle.h"

namespace legion {

// Builds the panel (inactive, below the status bar) and returns it with its scene values set. The
// slot template "CastleSlot" (inactive, a button) has the children "Bg", "Current", "Picture",
// "NameFrame" (with "Name"), "LvFrame" (with "Lv") and "Lock", in that index order; slots go in
// "Slots". The detail has "Picture", "Name", "Desc", "SkillImage", "SkillName" and the buttons
// "BtnSkill" (child 2 its level), "BtnSelect" and "BtnUnlock" (child 3 its price).
PanelCastle* BuildPanelCastle(engine::Transform* canvasRoot);
// Pictures for the four castles and their race skills where no art is shipped (castleImageList and
// castleImageSkillList in castle table order); call before CastleManager::ReadCastleData.
void FillCastleSprites(CastleManager& castles);

}  // namespace legion
