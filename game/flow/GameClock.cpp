// GameClock: the installed time source, the system's UTC clock by default.
#include "game/flow/GameClock.h"

#include <chrono>
#include <utility>

#include "engine/core/Time.h"

namespace legion {

namespace {

// Supplies the current date-time through a single replaceable function held in a function-local
// static, which is built on first use and so needs no start-up order; while it is empty, Now reads
// the system's UTC clock.
GameClock::Source& Installed() {
    static GameClock::Source source;
    return source;
}

}  // namespace

engine::DateTime GameClock::Now() {
    const Source& s = Installed();
    return s ? s() : engine::DateTime::UtcNow();
}

void GameClock::SetSource(Source source) {
    Installed() = std::move(source);
}

void GameClock::SetServerTime(engine::DateTime serverTime) {
    const auto base = std::chrono::steady_clock::now();
    SetSource([serverTime, base] {
        // Server time 12:00:00 read 90 steady seconds later gives 12:01:30.
        std::chrono::duration<double> since = std::chrono::steady_clock::now() - base;
        return serverTime.AddSeconds(since.count());
    });
}

float GameClock::GameTime() {
    return engine::Time::time();
}

}  // namespace legion
