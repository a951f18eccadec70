// TownLook: how the town draws its state: building heights or pictures and marks, usable and locked plots.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/visual/ShapeRenderer.h"

namespace legion {

class Town;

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
