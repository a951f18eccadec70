// AOEDamage: a clip-event sink of area effects; its effect event does nothing.
#pragma once

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace legion {

class AOEDamage : public engine::Behaviour, public engine::IAnimationEvents {
  public:
    const engine::Prefab* genEffect = nullptr;  // template value

    void GenerateEffect() {}
    bool OnAnimationEvent(std::string_view functionName, int /*intParameter*/) override {
        if (functionName != "GenerateEffect") return false;
        GenerateEffect();
        return true;
    }
};

}  // namespace legion
