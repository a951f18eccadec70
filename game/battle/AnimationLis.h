// AnimationLis: a clip-event sink of scene objects that fires one of its bound events by index.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace legion {

class AnimationLis : public engine::Behaviour, public engine::IAnimationEvents {
  public:
    std::vector<std::function<void()>> events;  // scene-bound

    // Fires events[index]; an index out of the array's range logs "Index out of range" and fires nothing.
    void EventCall(int index);
    bool OnAnimationEvent(std::string_view functionName, int intParameter) override;
};

}  // namespace legion
