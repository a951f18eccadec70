// PanelGameLayout: the battle screen (panel 11): stage label, speed and give-up buttons, the meters' area.
#pragma once

#include "engine/core/Transform.h"
#include "game/flow/SpeedManager.h"
#include "game/ui/PlainPanels.h"

namespace legion {

// The battle screen's panel class: plain layout, the base Open and Close.
class PanelGame : public PanelBase {};

// Builds "PanelGame" (inactive, the area below the status bar; taps pass through to the field) with
// "Speed/Speed1".."Speed/Speed3" (SpeedManager::SetSpeed 0..2, handed to `speed`), "GiveUpBtn"
// (PopupManager::OpenExitPanel), "StageFrame/StageText" (the fought mode's stage label, kept by a
// BattleStageLabel) and "Meters", the full-area holder of the damage meters.
PanelGame* BuildPanelGame(engine::Transform* panelRoot, SpeedManager& speed);

}  // namespace legion
