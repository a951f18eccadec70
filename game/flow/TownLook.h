// TownLook: how the town draws its state: building heights or pictures and marks, usable and locked plots.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/visual/ShapeRenderer.h"

namespace engine {
class Camera;
}

namespace legion {

class Town;

// Whether the shown town can be in the world camera's view this frame. The town's looks (building
// looks, plot colours, villagers' walks and motions, light copies) show nothing otherwise, so they
// update only then; each look works out its state afresh or carries on from where it stood, so the
// frame the town comes into view shows it current. The town's rules (production) run regardless.
class TownSight {
  public:
    // Worked out at the start of each frame while a town manager is awake; true otherwise (a look on
    // its own, as in tests) and where there is no shown town or world camera.
    static bool Shown() { return shown_; }
    // The town manager's wake: the check joins the current engine's frame start.
    static void Watch();
    // The town manager's end: nothing holds the looks any more.
    static void Unwatch() { shown_ = true; }
    // A box (centre, half extents, world space, axis-aligned) that may lie in the camera's view: false
    // only when all its corners lie beyond one side of the view.
    static bool MayShow(const engine::Camera& camera, engine::Vec3 centre, engine::Vec3 halfExtents);
    // Added to each half extent: the camera eases in over several frames, and the check reads where
    // the camera stood at the end of the last frame.
    static constexpr float kMargin = 8;

  private:
    static void Refresh();
    static inline bool shown_ = true;
};

// On a building: its body grows a step per grade above 1 (the roof rides on top), its grade shows
// on `grade`, and `mark` shows while a hand-claimed reward waits. Presentation only: it reads the
// record and the building, never changes them, and leaves the renderers' enabled flags to the
// town's visibility.
class TownBuildingLook : public engine::Behaviour {
  public:
    engine::Ref<engine::ShapeRenderer> body, roof, grade, mark;
    float baseHeight = 1.5f;  // the body's height at grade 1
    float step = 0.35f;       // added per grade
    float roofGap = 0;        // the roof's lift above the body's top

    // With the art: the picture shown instead of the body and roof, one of `pictures` per
    // `gradesPerPicture` grades (richer as the grade rises, the last for every grade above), its width
    // growing by `pictureGrowth` of itself per grade for `growthGrades` grades; the mark floats above it.
    engine::Ref<engine::SpriteRenderer> picture;
    std::vector<std::shared_ptr<engine::Sprite>> pictures;
    int gradesPerPicture = 3;
    float pictureWidth = 4;
    float pictureGrowth = 0.05f;
    int growthGrades = 10;

    void Update() override;
};

// On a town: its plots lit while usable (slots 0 to the hall's grade), dimmed while locked.
class TownPlotLook : public engine::Behaviour {
  public:
    engine::Ref<Town> town;
    std::vector<engine::Ref<engine::ShapeRenderer>> plots;  // one per slot
    engine::Color lit{0.62f, 0.56f, 0.42f, 1};
    engine::Color dim{0.28f, 0.27f, 0.25f, 1};

    void Update() override;
};

}  // namespace legion
