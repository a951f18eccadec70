// PanelTownLayout: the town screen (panel 17) over the town view, the new-town popup and the building popup.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "game/flow/PanelTown.h"
#include "game/flow/PopupBuilding.h"

namespace legion {

// The town screen leaves the middle of the screen to the town, where taps reach its buildings: the
// town tabs ("Tabs/Tab0".."Tab2", each a button whose fourth child "Select" marks the shown town,
// and "Tabs/AddBtn") and the field button "HomeBtn" along the top, the slot cards "Slots" on the
// left, the selected building "Info" at the bottom right; the build list "TownPopup" over it.
PanelTown* BuildPanelTown(engine::Transform* panelRoot);

struct TownPopups {
    engine::GameObject* newTown = nullptr;  // "PopupNewTown"
    engine::Button* newTownBtn = nullptr;   // its confirm button, the cost on its third child
    PopupBuilding* building = nullptr;      // "PopupBuilding"
};

// Both popups under the lobby's popup root, inactive.
TownPopups BuildTownPopups(engine::Transform* popupRoot);

}  // namespace legion
