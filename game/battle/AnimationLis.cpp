// AnimationLis: indexed scene events called from clips.
#include "game/battle/AnimationLis.h"

#include "engine/core/Debug.h"

namespace legion {

// Turns a clip event named EventCall into a call of the scene callback at the event's integer
// index, and declines other event names by returning false.
void AnimationLis::EventCall(int index) {
    if (index < 0 || index >= static_cast<int>(events.size())) {
        engine::Debug::LogError("Index out of range");
        return;
    }
    // An empty std::function throws when called, so an unbound slot is skipped.
    if (events[static_cast<size_t>(index)]) events[static_cast<size_t>(index)]();
}

bool AnimationLis::OnAnimationEvent(std::string_view functionName, int intParameter) {
    if (functionName != "EventCall") return false;
    EventCall(intParameter);
    return true;
}

}  // namespace legion
