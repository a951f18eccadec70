// PanelCollectionLayout: the collection panel: one row per collection set, with its three hero cards.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/PanelCollection.h"

namespace legion {

// Builds "PanelCollection" under `panelRoot` (inactive): the list of rows ("CollectionSlot": child 1
// the card holder, 2 the bonus text, 3 the level text) and the card template ("UnitSlot": child 0 the
// frame with the portrait at its child 3, 1 a mark, 2 the grade badge with its text at child 0).
PanelCollection* BuildPanelCollection(engine::Transform* panelRoot);

}  // namespace legion
