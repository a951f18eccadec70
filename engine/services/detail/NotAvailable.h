// NotAvailable: how the local stand-ins answer: one kNotAvailable error, posted to the main-thread queue.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/services/MainThreadQueue.h"
#include "engine/services/ServiceError.h"

namespace engine::detail {

inline ServiceError NotAvailableError(std::string_view service, std::string_view call) {
    return {std::string(service_error::kNotAvailable),
            std::string(service) + ": " + std::string(call) + " is not available here"};
}

// Posts the error answer of `call`; an empty callback posts nothing.
inline void PostNotAvailable(MainThreadQueue& queue, OnError onError, std::string_view service,
                             std::string_view call) {
    if (!onError) return;
    queue.Post([onError = std::move(onError), error = NotAvailableError(service, call)] { onError(error); });
}

}  // namespace engine::detail
