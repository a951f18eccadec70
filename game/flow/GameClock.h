// GameClock: the game's two clocks: the date-time of the timed buffs and the game time of production.
#pragma once

#include <functional>

#include "engine/core/DateTime.h"

namespace legion {

// The speed buff needs "now" from a clock the player cannot wind forward. Signed in, it is the
// server's (its time at sign-in counted on by the steady clock); otherwise the system's UTC clock
// (engine::DateTime::UtcNow). Tests install their own source.
class GameClock {
  public:
    using Source = std::function<engine::DateTime()>;

    // The current UTC date and time from the installed source.
    static engine::DateTime Now();
    // Installs a source; an empty one restores the system clock.
    static void SetSource(Source source);
    // Runs on the server's clock from now on: `serverTime` now, then the steady clock onwards (a
    // device clock set forward or back does not move it).
    static void SetServerTime(engine::DateTime serverTime);

    // Game seconds (the engine's scaled game time): what town production counts. It runs with the
    // game speed, stands still while the app is closed (the record keeps the elapsed part of each
    // period) and never follows the wall clock, so setting the device's clock changes nothing.
    static float GameTime();
};

}  // namespace legion
