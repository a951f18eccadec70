// ScaleToScreen: sizes a part of a pixel canvas as the scaled canvases size theirs.
#pragma once

#include <algorithm>

#include "engine/camera/Screen.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// Keeps its transform's scale at the Expand rule's factor, min(width / 1920, height / 1080), so a
// panel that must sit on a one-pixel-per-unit canvas keeps the proportions of the screens around it.
class ScaleToScreen : public Behaviour {
  public:
    Vec2 referenceResolution{1920, 1080};

    float Factor() const {
        if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
        return std::min(static_cast<float>(Screen::width()) / referenceResolution.x,
                        static_cast<float>(Screen::height()) / referenceResolution.y);
    }
    void Apply() {
        float s = Factor();
        transform()->SetLocalScale({s, s, 1});
    }
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
};

}  // namespace engine
