// PanelSelectLayout: the field selection panel on a canvas of its own that counts one unit per pixel.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/PanelSelect.h"

namespace legion {

// The canvas "SelectCanvas" (drawn over the unit overlays, under the lobby) has its pivot at the
// lower left, so the panel's local position is the screen point it follows; the panel "PanelSelect"
// is that point, and its "Body" (scaled as the lobby's canvas is) stands on it by its bottom centre:
// the readout "Block", then the buttons "Buttons" (btnSet). The
// component's object "SelectControl" is left inactive: the scene links the panel's popups, then wakes it.
PanelSelect* BuildPanelSelect(engine::Transform* parent = nullptr);

}  // namespace legion
