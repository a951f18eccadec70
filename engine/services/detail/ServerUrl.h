// ServerUrl: the game server's URL ("http://HOST:PORT" or "https://HOST[:PORT]") as the HTTP transport
// and the chat client read it.
#pragma once

// clang-format off
#include <utility>  // std::exchange, used by asio/awaitable.hpp without including it
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
// clang-format on

#include <string>

namespace engine::detail {

namespace asio = boost::asio;
namespace beast = boost::beast;

// The parts of a server URL. ParseUrl fills them as it goes, so they hold a usable address only
// after it returned true.
struct Url {
    bool tls = false;
    std::string host;  // without brackets
    std::string port;
};

// Expects a default-constructed out: an http URL leaves tls untouched. Without a port, the scheme
// picks 443 or 80.
inline bool ParseUrl(const std::string& url, Url& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::string rest;
    if (url.rfind("https://", 0) == 0) {
        out.tls = true;
        rest = url.substr(8);
    } else if (url.rfind("http://", 0) == 0) {
        rest = url.substr(7);
    } else {
        return fail("the server URL must start with http:// or https://");
    }
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.find('/') != std::string::npos) return fail("the server URL takes no path");
    size_t colon = std::string::npos;
    // An IPv6 host needs brackets, since its own colons would look like the port's. "[::1]:8080"
    // has close = 4 and colon = 5, which gives host "::1" and port "8080".
    if (!rest.empty() && rest[0] == '[') {
        size_t close = rest.find(']');
        if (close == std::string::npos) return fail("unclosed [ in the server URL");
        out.host = rest.substr(1, close - 1);
        if (close + 1 < rest.size() && rest[close + 1] == ':') colon = close + 1;
    } else {
        colon = rest.rfind(':');
        out.host = rest.substr(0, colon);
    }
    out.port = colon == std::string::npos ? (out.tls ? "443" : "80") : rest.substr(colon + 1);
    if (out.host.empty()) return fail("the server URL has no host");
    for (char c : out.port) {
        if (c < '0' || c > '9') return fail("the server URL's port is not a number");
    }
    // The digit loop above and this length test run before std::stoi, which would throw on a
    // non-number or an overflowing one.
    if (out.port.empty() || out.port.size() > 5 || std::stoi(out.port) > 65535)
        return fail("bad port in the server URL");
    return true;
}

// Judges the text alone and resolves no name: except for "localhost", a host that is not an
// address literal sets ec and gives false.
inline bool IsLoopback(const std::string& host) {
    if (host == "localhost") return true;
    beast::error_code ec;
    auto addr = asio::ip::make_address(host, ec);
    return !ec && addr.is_loopback();
}

}  // namespace engine::detail
