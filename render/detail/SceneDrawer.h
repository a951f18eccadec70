// SceneDrawer: draws one frame of the engine's state: every camera's view of the world (shapes,
// sprites, shadows; render-texture cameras into their textures), then every canvas. Internal.
#pragma once

#include "render/detail/Painter.h"
#include "render/detail/TextRenderer.h"

namespace engine {
class Camera;
}

namespace render::detail {

// Draws the world as seen by `cam` into the painter (its viewport part).
void DrawWorld(Painter& p, TextRenderer& text, const engine::Camera& cam);
// Draws every root canvas in order.
void DrawUi(Painter& p, TextRenderer& text);
// A whole frame: render-texture cameras, screen cameras by depth (black when none), then the UI.
void DrawFrame(Painter& p, TextRenderer& text);

}  // namespace render::detail
