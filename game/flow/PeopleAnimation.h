// PeopleAnimation: a town figure's idle loop: its action on and off, with a gesture between.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace legion {

enum class PeopleAnimType : int {
    Digging = 0,
    Hammer = 1,
    Sawing = 2,
    Strumming = 3,
    WaveHand = 4,
    Clapping = 5,
    Wood = 6,
    Farming = 7,
    UpHand = 8,
    Flying = 9,
    LookAround = 10,
    Chop = 11,
    Fly2 = 12,
    Fly3 = 13,
    Sit = 14,
    Dance1 = 15,
    Dance2 = 16,
    Nod = 17,
    Relex = 18,
    Relex2 = 19,
    None = 20,
};

// The loop runs on the game clock: wait 2-5 s; the action's bool on for 3-6 s; then, again and
// again, off with one gesture trigger for 1-4 s and on for 3-6 s. Each becoming active starts it
// afresh. The waits are drawn from a stream of their own, so villagers never move the shared
// generator that battles draw from.
class PeopleAnimation : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> anim;
    PeopleAnimType idleMotion = PeopleAnimType::None;
    std::vector<std::string> triggerList;

    // The animator bool of an action ("Nod Head" for Nod); "" for None.
    static std::string ActionName(PeopleAnimType type);
    // The stream the waits are drawn from (seeded once per run; tests reseed it).
    static engine::RandomStream& Draws();

    void OnEnable() override { Init(); }
    void Init();
    // Stops the loop, sets "Idle" and starts the loop of idleMotion (none for None).
    virtual void Idle(bool flag);
    virtual engine::Routine StartAction(std::string animClip);
};

}  // namespace legion
