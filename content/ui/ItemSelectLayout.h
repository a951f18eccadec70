// ItemSelectLayout: the arena run's item offer popup: three item cards, each with a pick button.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/ItemSelectPopup.h"

namespace legion {

// Builds the popup (inactive, over the whole canvas) and returns it with itemSlot and itemPanel set.
// The card template "ItemCard" (inactive) has the children the popup names ("Btn", "Name", "Icon",
// "Frame", "Grade", "Lv", "Desc"); the cards go in "Window/Cards".
ItemSelectPopup* BuildItemSelectPopup(engine::Transform* popupRoot);

}  // namespace legion
