// Renderable descriptions of world objects that render/ draws through the main camera.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Sprite;

enum class ShapeKind {
    Box,       // upright block (castle blocks, buildings)
    Sphere,    // round body
    Disc,      // flat circle on the ground
    Capsule,   // upright rounded body (units)
    Cylinder,  // upright column
    Quad,      // flat square on the ground (board cells)
    Diamond,   // upright diamond (projectiles, markers)
};

// What every world renderable has: the baked light it takes. render/ multiplies the tint of
// `lightmapIndex` (LightmapSettings) into the colour; -1 takes no light. The scale-offset and the
// real-time pair are carried along for the components that copy light between renderers.
class Renderer : public Component {
  public:
    int lightmapIndex = -1;
    Vec4 lightmapScaleOffset{1, 1, 0, 0};
    int realtimeLightmapIndex = -1;
    Vec4 realtimeLightmapScaleOffset{1, 1, 0, 0};
};

// A coloured primitive at the object's world position. Data only.
class ShapeRenderer : public Renderer {
  public:
    ShapeKind kind = ShapeKind::Box;
    Color color = Color::white();
    Vec3 size{1, 1, 1};  // world units (x width, y height, z depth), times the world scale
    std::string glyph;   // a letter or short text drawn on the shape
    Color glyphColor = Color::white();
    float heightAboveGround = 0;  // lifts the body; flyers get a shadow on the ground below
    bool shadow = true;           // shadow drawn when the body is lifted
    int sortingOrder = 0;         // drawn after lower orders at the same depth
    bool visible = true;
};

// A world-space sprite that always faces the camera. Data only.
class SpriteRenderer : public Renderer {
  public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    Vec2 size{1, 1};  // world units
    float heightAboveGround = 0;
    bool flipX = false;
    int sortingOrder = 0;
    bool visible = true;
};

}  // namespace engine
