// GameClock: the installed time source, the system's UTC clock by default.
#include "game/flow/GameClock.h"

#include <utility>

namespace legion {

namespace {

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

}  // namespace legion
