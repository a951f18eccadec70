// OverlayHPManager: bar creation and the overlay projection rule.
#include "game/ui/OverlayHPManager.h"

#include "engine/camera/Screen.h"
#include "engine/core/Debug.h"
#include "engine/ui/Canvas.h"
#include "game/ui/OverlayHP.h"

namespace legion {

// Creates the hit-point bars, keeps them by unit and places them just before the canvases render.
// MakeOverLayHP copies the template under this object and binds it to a unit; InitOverLay removes
// all bars. While enabled, a canvas callback runs PlaceBars, and each bar asks ToOverlay for its
// position through the camera of the current instance.
OverlayHPManager::OverlayHPManager(const OverlayHPManager& o) = default;

namespace {
constexpr float kReferenceWidth = 1920.0f;
}

void OverlayHPManager::Awake() {
    instance = this;
}

void OverlayHPManager::OnEnable() {
    engine::Ref<OverlayHPManager> self(this);
    // The callback holds a reference, not a bare this, so a call after the manager is destroyed
    // does nothing.
    placing_.Connect(engine::Canvas::willRenderCanvases(), [self] {
        if (OverlayHPManager* m = self.get()) m->PlaceBars();
    });
}

void OverlayHPManager::OnDisable() {
    placing_.Disconnect();
}

void OverlayHPManager::PlaceBars() {
    for (const auto& [unit, bar] : overlayDic) {
        // Bars destroy themselves when their unit goes, but their entries stay until InitOverLay,
        // so null references are expected here.
        if (OverlayHP* b = bar.get(); b && b->isActiveAndEnabled()) b->Place();
    }
}

OverlayHP* OverlayHPManager::MakeOverLayHP(engine::GameObject* root) {
    if (!overlayhp || !root) {
        engine::Debug::LogWarning("OverlayHPManager: no bar template or unit; no bar made");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*overlayhp, transform());
    OverlayHP* bar = go ? go->GetComponent<OverlayHP>() : nullptr;
    // A copy without the component is destroyed again, so no unbound object stays on the overlay.
    if (!bar) {
        engine::Debug::LogWarning("OverlayHPManager: bar template '{}' has no OverlayHP", overlayhp->name);
        if (go) engine::Destroy(go);
        return nullptr;
    }
    bar->SetUnit(root);
    overlayDic[root] = bar;
    return bar;
}

void OverlayHPManager::InitOverLay() {
    // The map is emptied first; every child is then destroyed, whether or not the map listed it.
    overlayDic.clear();
    // A snapshot: destruction detaches children.
    std::vector<engine::Transform*> children = transform()->children();
    for (engine::Transform* child : children) engine::Destroy(child->gameObject());
}

bool OverlayHPManager::ToOverlay(engine::Vec3 world, bool keepDepth, engine::Vec3& out) {
    engine::Camera* cam = instance ? instance->curCamara.get() : nullptr;
    if (!cam) return false;
    engine::Vec3 screen = cam->WorldToScreenPoint(world);
    // The width alone sets the scale: on a 960-pixel-wide screen k is 2, so the point (480, 270)
    // becomes (960, 540). When there is no camera, out is left untouched.
    float k = kReferenceWidth / static_cast<float>(engine::Screen::width());
    out = engine::Vec3{screen.x * k, screen.y * k, keepDepth ? screen.z * k : 0.0f};
    return true;
}

}  // namespace legion
