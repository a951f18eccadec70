// OverlayHPManager: makes the hit-point bars that follow units, and owns the field camera overlays project
// through.
#pragma once

#include <map>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"

namespace legion {

class OverlayHP;

// Sits on the overlay root: a rect anchored at the lower left of a canvas, so that a child's local
// position is in reference pixels from the lower-left corner.
class OverlayHPManager : public engine::Behaviour {
  public:
    OverlayHPManager() = default;
    // Out of line: copying the links needs the complete linked types.
    OverlayHPManager(const OverlayHPManager& o);

    // The singleton; the last one to wake wins.
    static inline engine::Ref<OverlayHPManager> instance;

    engine::Ref<engine::Camera> curCamara;  // scene value: the field camera
    std::map<engine::GameObject*, engine::Ref<OverlayHP>> overlayDic;
    const engine::Prefab* overlayhp = nullptr;  // scene value: the bar template
    engine::Color empty{0.2f, 0.2f, 0.2f, 1};   // scene values
    engine::Color player{0.2f, 0.8f, 0.3f, 1};
    engine::Color enemy{0.9f, 0.25f, 0.2f, 1};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // A bar following the unit body `root`, under this manager; nullptr (logged) without a template.
    OverlayHP* MakeOverLayHP(engine::GameObject* root);
    // Forgets every bar and destroys the bars under the manager.
    void InitOverLay();

    // The overlay position of a world point through the field camera: the screen point times
    // 1920 / screen width (depth too when keepDepth, else 0). False when there is no field camera.
    static bool ToOverlay(engine::Vec3 world, bool keepDepth, engine::Vec3& out);
    // Places every bar over its unit (before each drawn frame; nothing is placed in runs that draw
    // nothing).
    void PlaceBars();

  private:
    engine::UiEventConnection<> placing_;
};

}  // namespace legion
