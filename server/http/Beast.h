// Beast: the Boost.Asio and Boost.Beast (HTTP, WebSocket) headers, after what Boost 1.74 forgets to include
// under C++20.
#pragma once

// clang-format off
#include <utility>  // std::exchange, used by asio/awaitable.hpp without including it
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
// clang-format on
