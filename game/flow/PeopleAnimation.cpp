// PeopleAnimation: the action names and the idle loop's routine.
#include "game/flow/PeopleAnimation.h"

#include <array>

#include "engine/core/GameObject.h"

namespace legion {

// Keeps a figure switching between one looping action and short gestures. Becoming active runs
// Init, which looks up the animator before Idle turns idleMotion into a bool name and starts
// StartAction with it. That routine runs until it is stopped, and it drives the animator only
// through the bool and the triggers.
std::string PeopleAnimation::ActionName(PeopleAnimType type) {
    // Indexed by the enum's value, so the order here must match PeopleAnimType: Nod is 17 and
    // gives "Nod Head", while None is 20, one past the end, and gives "".
    static const std::array<const char*, 20> kNames = {
        "Digging", "Hammer", "Sawing", "Strumming",  "Wave Hand", "Clapping", "Wood",
        "Farming", "UpHand", "Flying", "LookAround", "Chop",      "Fly2",     "Fly3",
        "Sit",     "Dance1", "Dance2", "Nod Head",   "Relex",     "Relex2"};
    auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : "";
}

engine::RandomStream& PeopleAnimation::Draws() {
    static engine::RandomStream stream(20240229u);
    return stream;
}

void PeopleAnimation::Init() {
    anim = GetComponent<engine::Animator>();
    Idle(true);
}

void PeopleAnimation::Idle(bool) {
    // Without this stop, a second call would leave two loops switching the same animator.
    StopAllCoroutines();
    if (engine::Animator* a = anim.get()) a->SetBool("Idle", true);
    std::string action = ActionName(idleMotion);
    if (!action.empty()) StartCoroutine(StartAction(action));
}

engine::Routine PeopleAnimation::StartAction(std::string animClip) {
    engine::RandomStream& draws = Draws();
    co_await engine::Wait(draws.Range(2.0f, 5.0f));
    if (engine::Animator* a = anim.get()) a->SetBool(animClip, true);
    co_await engine::Wait(draws.Range(6.0f, 12.0f) * 0.5f);
    while (true) {
        if (engine::Animator* a = anim.get()) {
            a->SetBool(animClip, false);
            if (!triggerList.empty())
                a->SetTrigger(
                    triggerList[static_cast<size_t>(draws.Range(0, static_cast<int>(triggerList.size())))]);
        } else if (!triggerList.empty()) {
            draws.NextRaw();  // the same draws with or without an animator
        }
        co_await engine::Wait(draws.Range(1.0f, 4.0f));
        if (engine::Animator* a = anim.get()) a->SetBool(animClip, true);
        co_await engine::Wait(draws.Range(6.0f, 12.0f) * 0.5f);
    }
}

}  // namespace legion
