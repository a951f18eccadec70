// Renderable descriptions of world objects that render/ draws through the main camera.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator;
class Flipbook;
class GameObject;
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

// A coloured primitive at the object's world position. Data only; every live one is in
// RenderList<ShapeRenderer>.
class ShapeRenderer : public Renderer {
  public:
    ShapeRenderer();
    ShapeRenderer(const ShapeRenderer& o);
    ~ShapeRenderer() override;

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

// A world-space sprite that always faces the camera. Data only, apart from the facing the renderer
// keeps; every live one is in RenderList<SpriteRenderer>.
class SpriteRenderer : public Renderer {
  public:
    SpriteRenderer();
    SpriteRenderer(const SpriteRenderer& o);
    ~SpriteRenderer() override;

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();  // multiplies the sprite
    // Size in world units: `size` when unitsPerPixel is 0 (the sprite stands on its lower edge);
    // otherwise the sprite's pixels at unitsPerPixel world units each, its centre `groundPixels`
    // pixels above the ground (frames of different canvas sizes keep one scale and one stance).
    Vec2 size{1, 1};
    float unitsPerPixel = 0;
    float groundPixels = 0;
    float heightAboveGround = 0;  // lifts the sprite off the ground (flyers)
    // A dark oval of this world width on the ground under the sprite; 0: none.
    float shadowWidth = 0;
    // Mirrored. With turnWithForward it is the facing while the object's forward points along the
    // view (art faces right; the renderer then mirrors whenever the forward points to the left).
    bool flipX = false;
    bool turnWithForward = false;
    // Turned in the screen plane along the object's forward as the camera sees it (missiles).
    bool alignWithForward = false;
    float artAngle = 0;  // with alignWithForward: where the art points, degrees (0 right, 90 up)

    // Animated: the frame of the animator's current clip and time replaces `sprite`.
    std::shared_ptr<const Flipbook> flipbook;
    Ref<Animator> animator;
    // The object whose layer picks the look: the enemy's layers show a frame's enemy colours.
    Ref<GameObject> sideFrom;

    int sortingOrder = 0;
    bool visible = true;

    // The renderer's memory of the last facing (for turnWithForward).
    mutable bool facingLeft = false;
    mutable bool facingKnown = false;
};

}  // namespace engine
