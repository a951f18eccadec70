// ServiceReport: a service error as one debug-log line ("code: message").
#pragma once

#include <string>

#include "engine/services/ServiceError.h"

namespace legion {

inline std::string Report(const engine::ServiceError& e) {
    return e.message.empty() ? e.code : e.code + ": " + e.message;
}

}  // namespace legion
