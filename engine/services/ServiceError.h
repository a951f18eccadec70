// ServiceError: the error answer of an outside service, and the callback shapes every service uses.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// `code` is a stable word a caller may branch on (the backend's own codes, or the ones below);
// `message` is for logs only and never holds a password, code or ticket.
struct ServiceError {
    std::string code;
    std::string message;
};

namespace service_error {
// No implementation of this service runs here (the local stand-ins answer every request with it).
inline constexpr std::string_view kNotAvailable = "NotAvailable";
// The request found no answer within its time.
inline constexpr std::string_view kTimeout = "Timeout";
}  // namespace service_error

// Every request of a service takes one success and one error callback. Exactly one of them runs, on
// the main thread, in a later pump of the main-thread queue: never inside the call that asked. An
// empty callback is allowed (that answer is dropped).
template <class T>
using OnAnswer = std::function<void(const T&)>;
using OnError = std::function<void(const ServiceError&)>;

}  // namespace engine
