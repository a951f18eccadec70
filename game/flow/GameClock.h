// GameClock: the date-time source of the timed buffs, swappable so tests can set the time.
#pragma once

#include <functional>

#include "engine/core/DateTime.h"

namespace legion {

// The speed buff needs "now" from a clock the player cannot wind forward. No tamper-resistant
// clock exists on this platform, so the default source is the system's UTC clock
// (engine::DateTime::UtcNow); a server-time source can replace it without touching its callers.
class GameClock {
  public:
    using Source = std::function<engine::DateTime()>;

    // The current UTC date and time from the installed source.
    static engine::DateTime Now();
    // Installs a source; an empty one restores the system clock.
    static void SetSource(Source source);
};

}  // namespace legion
