// FaultPlan: the test hook that delays, fails or drops the calls of a chosen route.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace legion::server {

struct Fault {
    enum class Kind { Delay, Fail, Drop, Lose };
    Kind kind = Kind::Delay;
    int delayMs = 0;   // Delay: wait this long, then answer as usual
    int status = 500;  // Fail: answer with this status (an Internal error body) without running the call
    // Drop closes the connection without running the call; Lose runs it and closes the connection
    // instead of answering (an answer lost on the way).
};

// Thread-safe. Faults apply to every later call of the route until cleared.
class FaultPlan {
  public:
    void Set(const std::string& route, Fault fault);
    void Clear(const std::string& route);
    void ClearAll();
    std::optional<Fault> For(std::string_view route) const;

    // "ROUTE=delay:MS", "ROUTE=fail:STATUS", "ROUTE=drop" or "ROUTE=lose" (the --fault option); false
    // when malformed.
    bool Parse(std::string_view text);

  private:
    mutable std::mutex mutex_;
    std::map<std::string, Fault, std::less<>> faults_;
};

}  // namespace legion::server
