// TownSelectLayout: the castle choice popup: four tall castle cards side by side in a framed dialog.
#pragma once

#include "engine/core/Transform.h"
#include "game/flow/StartModeManager.h"
#include "game/ui/HeroSelectPopup.h"
#include "game/ui/TownSelectPopup.h"

namespace legion {

// Builds the popup (inactive, over the whole canvas) and returns it with townSlot and townPanel set.
// The card template "TownSlot" (inactive) has the children "Face", "Picture", "NameFrame" (with
// "Name"), "Desc" and "Btn", in that index order; the cards go in "Window/Cards".
TownSelectPopup* BuildTownSelectPopup(engine::Transform* canvasRoot);

// Hands both popups of a new game to the start-mode manager: its popup objects and its hooks to the
// castle choice's OpenStartMode and the hero pick's OpenStartMode and Open.
void WireStartMode(StartModeManager& start, TownSelectPopup* town, HeroSelectPopup* heroes);

}  // namespace legion
