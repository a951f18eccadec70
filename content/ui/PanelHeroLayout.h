// PanelHeroLayout: the hero roster panel (card grid and detail column) and its stat-point popup.
#pragma once

#include <memory>

#include "engine/core/Transform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/visual/RenderTexture.h"
#include "game/ui/PanelHero.h"
#include "game/ui/StatePopup.h"

namespace legion {

// A tribe chip template (child 0 the name, child 1 the icon), as the hero panels show tribes.
void BuildSynergySlot(engine::UiBuilder& chip);

// Builds the stat popup (inactive, a centred dialog over the whole canvas): eight rows "Row0".."Row7"
// under "Window/Rows", each with "Name", "Value" and "BtnUp"; "Window/Remain", "Window/BtnReset"
// and "Window/BtnClose".
StatePopup* BuildStatePopup(engine::Transform* canvasRoot);

// Builds the roster panel (inactive, below the status bar) and returns it with every scene value
// set; `statePopup` is linked both ways. Without one, a stat popup is built right after the panel,
// so that it draws above it (a popup draws above the elements built before it: the stat popup is
// also opened from other panels, so a scene may build it after all of them and pass it here). `preview`
// (optional) is the texture of the roster's hero preview camera, drawn over the detail picture. Named parts:
// "List" (cards in "List/Viewport/Content"), "Detail" (with "Portrait", "Preview", "Name", "Rarity", "Level",
// "Grade", "TypeIcon", "TypeName", "TypeDesc", "Points", "Tribes", "Skill", "SkillDesc", "Item1".."Item3",
// "BtnLevel", "BtnGrade", "BtnState", "BtnInsert", "BtnInfo"), "BtnClose"; the templates "HeroSlot"
// and "SynergySlot" (inactive).
PanelHero* BuildPanelHero(engine::Transform* canvasRoot, StatePopup* statePopup = nullptr,
                          std::shared_ptr<engine::RenderTexture> preview = nullptr);

}  // namespace legion
