// PortraitRig: the posing spots, cameras and render textures that turn hero models into portraits for the
// lobby.
#pragma once

#include <memory>

#include "engine/core/Transform.h"
#include "engine/visual/RenderTexture.h"
#include "game/data/LegionManager.h"
#include "game/ui/HeroSelectPopup.h"
#include "game/ui/PanelInventory.h"

namespace legion {

// Each portrait is a spot far below the board: an anchor the model stands on and a camera that
// draws it into its own texture. `worldParent` holds the spots (none: scene roots).

// The roster's preview (renderTextPos, cameraRender) and `listCount` list portraits
// (renderTextPosList, cameraRenderList, renderTextures, grouped under unitCameraList). Returns the
// preview's texture for the roster panel.
std::shared_ptr<engine::RenderTexture> BuildRosterPortraits(LegionManager& legion,
                                                            engine::Transform* worldParent, int listCount);
// The equipment panel's own portrait (its anchor holds a placeholder child, which the panel replaces
// by the shown hero's model); returns the texture for the panel's picture.
std::shared_ptr<engine::RenderTexture> BuildInventoryPortrait(PanelInventory& panel,
                                                              engine::Transform* worldParent);
// The three card portraits of the hero pick.
void BuildHeroSelectPortraits(HeroSelectPopup& popup, engine::Transform* worldParent);

}  // namespace legion
