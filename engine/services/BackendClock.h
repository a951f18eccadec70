// BackendClock: the trusted time from the game's own server.
#pragma once

#include <memory>

#include "engine/services/BackendTransport.h"
#include "engine/services/SecureClock.h"

namespace engine {

class BackendClock final : public SecureClock {
  public:
    explicit BackendClock(std::shared_ptr<BackendTransport> transport) : transport_(std::move(transport)) {}
    // The server's UTC time; an answer that does not parse is the error answer (kBadAnswer).
    void RequestTime(OnAnswer<DateTime> onAnswer, OnError onError) override;

  private:
    std::shared_ptr<BackendTransport> transport_;
};

}  // namespace engine
