// Replies: the answer builders the backend's calls share (errors, encoded replies, request decoding).
#pragma once

#include <string>
#include <string_view>

#include "server/api/Api.h"
#include "server/core/BackendCore.h"

namespace legion::server {

inline Reply Error(int status, std::string_view code, std::string message) {
    return {status, api::Encode(api::ErrorReply{std::string(code), std::move(message)})};
}

template <typename T>
Reply Ok(const T& v) {
    return {200, api::Encode(v)};
}

// Decodes a request body or fills `bad` with the 400 answer.
template <typename T>
bool Parse(std::string_view body, T& out, Reply& bad) {
    std::string why;
    if (api::Decode(body, out, &why)) return true;
    bad = Error(400, api::err::kInvalidRequest, why);
    return false;
}

}  // namespace legion::server
