// FaultPlan: a route table guarded by a mutex, and the --fault parser.
#include "server/http/FaultPlan.h"

#include <charconv>

namespace legion::server {

// Replaces an earlier fault of the same route.
void FaultPlan::Set(const std::string& route, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[route] = fault;
}

void FaultPlan::Clear(const std::string& route) {
    std::lock_guard lock(mutex_);
    faults_.erase(route);
}

void FaultPlan::ClearAll() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// Returns a copy, so the caller can act on it without the lock. The map's transparent comparator
// allows the lookup without building a string.
std::optional<Fault> FaultPlan::For(std::string_view route) const {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(route);
    if (it == faults_.end()) return std::nullopt;
    return it->second;
}

bool FaultPlan::Parse(std::string_view text) {
    size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    std::string route(text.substr(0, eq));
    std::string_view what = text.substr(eq + 1);
    // The whole text must be a non-negative number: "12x" leaves a rest and "-5" is below zero, so
    // both fail.
    auto number = [](std::string_view s, int& out) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size() && out >= 0;
    };
    Fault f;
    if (what == "drop") {
        f.kind = Fault::Kind::Drop;
    } else if (what == "lose") {
        f.kind = Fault::Kind::Lose;
    } else if (what.rfind("delay:", 0) == 0) {
        // "delay:250" leaves "250" after the six characters of the prefix.
        f.kind = Fault::Kind::Delay;
        if (!number(what.substr(6), f.delayMs)) return false;
    } else if (what.rfind("fail:", 0) == 0) {
        f.kind = Fault::Kind::Fail;
        if (!number(what.substr(5), f.status) || f.status < 400 || f.status > 599) return false;
    } else {
        return false;
    }
    // Reached only when everything parsed, so malformed text leaves the table unchanged.
    Set(route, f);
    return true;
}

}  // namespace legion::server
