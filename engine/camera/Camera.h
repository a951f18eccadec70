// Camera: a view of the 3D world (perspective or orthographic) and the conversions between world,
// viewport and screen points. Screen points are pixels with the origin at the lower left.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Behaviour {
  public:
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees (perspective)
    float orthographicSize = 5.0f;  // half the view height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Normalised viewport on the target: x, y, width, height in 0..1 from the lower left.
    Rect rect{0, 0, 1, 1};
    // Lower depth draws first; a camera with a target texture draws into it instead of the screen.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = LayerMask::kEverything;
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* main();
    // Every enabled camera on an active object, by depth then creation order.
    static std::vector<Camera*> allCameras();

    // Size in pixels of what the camera draws into (the target texture or the screen).
    int targetWidth() const;
    int targetHeight() const;
    // The viewport in target pixels (lower-left origin).
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    float aspect() const;

    // World point to pixels; z is the distance in front of the camera along its forward axis
    // (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Pixel point with z = distance in front of the camera to a world point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Viewport: 0..1 across the camera's viewport, z as above.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    // Ray from the near plane through a pixel point (for Physics::Raycast picking).
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ViewportPointToRay(Vec3 viewport) const;

    // World units covered by one pixel at a distance in front of the camera.
    float WorldUnitsPerPixel(float distance) const;

    // Camera space (x right, y up, z forward) of a world point and back.
    Vec3 WorldToCameraPoint(Vec3 world) const;
    Vec3 CameraToWorldPoint(Vec3 cam) const;

  private:
    // The tangent of half the field of view, kept with the field of view it was taken of: every
    // projected point needs it.
    float TanHalfFov() const;
    mutable float tanOf_ = 0;
    mutable float tan_ = 0;
    mutable bool tanKnown_ = false;
};

}  // namespace engine
