// PanelHomeLayout: the home screen (panel 0): the stage label and the start button over the field.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/PlainPanels.h"

// Builds "PanelHome" (inactive, the area below the status bar; it takes no taps itself, so the field
// stays reachable) with "StageFrame/StageText" (StageManager's stage label) and "StartBtn" (the
// start button the army build binds).
PanelHome* BuildPanelHome(engine::Transform* panelRoot);
