// BackendTransport: how the backend's calls travel (HTTP to legion-server, or a scripted double), shared
// by the backend client, the account sign-in and the server clock.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/services/ServiceError.h"

namespace engine {

// Client-side error codes beside the server's own (legion::api::err).
namespace transport_error {
inline constexpr std::string_view kUnreachable = "Unreachable";  // refused, dropped, TLS failure
inline constexpr std::string_view kBadAnswer = "BadAnswer";      // an answer that does not decode
}  // namespace transport_error

class BackendTransport {
  public:
    virtual ~BackendTransport() = default;
    // One call of `route` (server/api/Api.h) with a JSON body; `ticket` is empty without a session.
    // Exactly one of onBody (the body of a 2xx answer) or onError runs, later, on the main thread in a
    // pump of the transport's queue; a refusal carries the server's error code (ServiceError::code).
    virtual void Send(std::string_view route, std::string body, const std::string& ticket,
                      std::function<void(const std::string& body)> onBody, OnError onError) = 0;
};

}  // namespace engine
