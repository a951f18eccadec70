// LoadingAnimation and Loading: the dotted loading indicator: a light runs along the dots, each lit
// dot shrinking back.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

namespace legion {

// LoadingAnimation starts each time its object is shown and stops when it is hidden.
class LoadingAnimation : public engine::Behaviour {
  public:
    static constexpr float kDotMin = 0.2f;

    std::vector<engine::Ref<engine::Transform>> loadingDot;  // scene value: the dots in order
    float dotAnimTime = 1.0f;                                // a dot's shrink time
    float dotAnimDistanceTime = 0.2f;                        // between two dots
    int _loadingCount = 0;                                   // the dot lit next

    void OnEnable() override;
    void OnDisable() override;

    // The cascade (dot i at 0.2 + 0.8 i / n, shrinking over dotAnimTime x i / n real s), then shows the
    // object and runs the dots from the one lit next.
    void Show();

  protected:
    engine::Routine RunDots();
};

// The same dots, shown only by Show; Hide stops them and destroys the object.
class Loading : public LoadingAnimation {
  public:
    void OnEnable() override {}
    void OnDisable() override {}
    void Hide();
};

}  // namespace legion
