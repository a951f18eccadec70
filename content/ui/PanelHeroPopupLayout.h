// PanelHeroPopupLayout: the hero detail popup and its card grid.
#pragma once

#include <memory>

#include "engine/core/Transform.h"
#include "engine/visual/RenderTexture.h"
#include "game/ui/PanelHeroPopup.h"

namespace legion {

// Builds "PanelHeroPopup" (inactive, a dialog over `parent`): "Window/Hero" (the hero block with its
// "Portrait" showing `preview`, the marks), "Window/BtnLevel" and "Window/BtnGrade" (with
// "Cost/Price"), "Window/BtnState" (its second child the points-left dot), "Window/BtnSell",
// "Window/BtnClose"; and beside it the grid "PanelHeroList" (inactive): "Cards", "BtnClose" and the
// card template "HeroCard". The scene links the roster, the stat popup, the equipment panel and the
// confirmation popup.
PanelHeroPopup* BuildPanelHeroPopup(engine::Transform* parent,
                                    std::shared_ptr<engine::RenderTexture> preview);

}  // namespace legion
