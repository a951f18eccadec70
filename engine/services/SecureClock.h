// SecureClock: the current time from a source the player cannot wind (the backend's clock), and
// LocalSecureClock, the stand-in that answers "not available".
#pragma once

#include "engine/core/DateTime.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/ServiceError.h"

namespace engine {

// Main thread only. A caller that needs a running time counts on from one answer with its own clock.
class SecureClock {
  public:
    virtual ~SecureClock() = default;

    // The trusted UTC date and time: exactly one answer (see ServiceError.h).
    virtual void RequestTime(OnAnswer<DateTime> onAnswer, OnError onError) = 0;
};

// No trusted clock: every request answers kNotAvailable through `queue` (the device's own clock is
// DateTime::UtcNow, which a player can set).
class LocalSecureClock final : public SecureClock {
  public:
    explicit LocalSecureClock(MainThreadQueue& queue = MainThreadQueue::Main()) : queue_(queue) {}

    void RequestTime(OnAnswer<DateTime> onAnswer, OnError onError) override;

  private:
    MainThreadQueue& queue_;
};

}  // namespace engine
