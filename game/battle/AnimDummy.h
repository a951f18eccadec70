// AnimDummy: footstep event sinks for models that carry footstep events but no animation driver.
#pragma once

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace legion {

class AnimDummy : public engine::Behaviour, public engine::IAnimationEvents {
  public:
    void FootR(int action) { (void)action; }
    void FootL(int action) { (void)action; }
    bool OnAnimationEvent(std::string_view functionName, int /*intParameter*/) override {
        return functionName == "FootR" || functionName == "FootL";
    }
};

}  // namespace legion
