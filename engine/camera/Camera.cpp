// Camera projection: camera space from the transform (scale ignored), then a pinhole or
// orthographic projection onto the viewport.
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/visual/RenderTexture.h"

namespace engine {

namespace {
// Holds the screen size and converts points between world, viewport and pixels. A world point goes
// through camera space to the viewport and then to pixels, and the opposite conversions undo those
// steps in reverse order. z carries the distance in front of the camera through the whole chain.
// The pixel size, and with it the aspect, is worked out on each call from the target texture or
// else the screen.
int g_screenWidth = 1920;
int g_screenHeight = 1080;
}  // namespace

int Screen::width() {
    return g_screenWidth;
}
int Screen::height() {
    return g_screenHeight;
}
void Screen::SetSize(int width, int height) {
    // A bad size is ignored as a whole, so both values stay positive and still belong together.
    if (width <= 0 || height <= 0) return;
    g_screenWidth = width;
    g_screenHeight = height;
}

Camera* Camera::main() {
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (c->enabled() && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (c->enabled()) out.push_back(c);
    }
    // The stable sort keeps cameras of equal depth in the order the search returned them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::targetWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::targetHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vec3 Camera::WorldToCameraPoint(Vec3 world) const {
    const Transform* t = transform();
    return t->rotation().Inverse() * (world - t->position());
}

Vec3 Camera::CameraToWorldPoint(Vec3 cam) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * cam;
}

float Camera::TanHalfFov() const {
    // fieldOfView is a public field that can change unnoticed, so it is compared on each call.
    // Comparing bits lets even a NaN match itself, and tanKnown_ covers the first call, when
    // tanOf_ has not been taken from anything.
    if (!tanKnown_ || std::memcmp(&tanOf_, &fieldOfView, sizeof(float)) != 0) {
        tan_ = std::tan(fieldOfView * 0.5f * kDeg2Rad);
        tanOf_ = fieldOfView;
        tanKnown_ = true;
    }
    return tan_;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 c = WorldToCameraPoint(world);
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
        halfW = halfH * aspect();
        // With orthographicSize 5 the view is 10 units high, so a point 2.5 above the axis lands
        // at 2.5 / 10 + 0.5 = 0.75.
        return {c.x / (2 * halfW) + 0.5f, c.y / (2 * halfH) + 0.5f, c.z};
    }
    float tanHalf = TanHalfFov();
    // A point on the camera plane has no projection; keep it finite and far off screen.
    float z = std::fabs(c.z) < 1e-6f ? 1e-6f : c.z;
    // At 60 degrees and z = 10 this is about 5.77, so a point that far up lands at 1, the top
    // edge. Behind the camera both half sizes turn negative and x and y come out mirrored, so
    // callers must check the sign of the returned z.
    halfH = z * tanHalf;
    halfW = halfH * aspect();
    return {c.x / (2 * halfW) + 0.5f, c.y / (2 * halfH) + 0.5f, c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    // In perspective the view shrinks to nothing at z = 0, where every viewport point maps to the
    // camera's own position.
    float halfH = orthographic ? orthographicSize : v.z * TanHalfFov();
    float halfW = halfH * aspect();
    Vec3 c{(v.x - 0.5f) * 2 * halfW, (v.y - 0.5f) * 2 * halfH, v.z};
    return CameraToWorldPoint(c);
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Rect r = pixelRect();
    // On a 1920-pixel target, a rect with x 0.5 and width 0.5 starts at pixel 960, so viewport x
    // 0.5 gives 960 + 480 = 1440.
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vec3 v) const {
    // Two depths at the same viewport position define the ray, which serves both projections:
    // perspective rays spread out and orthographic ones run parallel.
    Vec3 nearP = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    Vec3 farP = ViewportToWorldPoint({v.x, v.y, farClipPlane});
    return {nearP, (farP - nearP).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

float Camera::WorldUnitsPerPixel(float distance) const {
    float h = pixelHeight();
    if (h <= 0) return 0;
    float viewH = orthographic ? 2 * orthographicSize : 2 * distance * TanHalfFov();
    return viewH / h;
}

}  // namespace engine
