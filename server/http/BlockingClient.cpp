// BlockingClient: synchronous Beast requests with a deadline.
#include "server/http/BlockingClient.h"

#include <optional>

#include "server/http/Beast.h"

namespace legion::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Holds the connection between calls. Send prepares a request and hands it to Once, which connects
// if there is no stream, exchanges one request and answer, and keeps the stream if the server
// allows it.
struct BlockingClient::Impl {
    std::string host;
    uint16_t port;
    int timeoutMs;
    asio::io_context ioc;
    std::optional<beast::tcp_stream> stream;
    beast::flat_buffer buffer;

    bool Connect() {
        stream.emplace(ioc);
        beast::error_code ec;
        stream->expires_after(std::chrono::milliseconds(timeoutMs));
        // make_address takes numeric addresses only; a host name fails here without a lookup.
        tcp::endpoint ep(asio::ip::make_address(host, ec), port);
        if (ec) return false;
        stream->connect(ep, ec);
        if (ec) stream.reset();
        return !ec;
    }

    ClientReply Once(const http::request<http::string_body>& req, bool& retry) {
        retry = false;
        // Remembered before connecting, because only a failure on a reused connection can ask for
        // a retry.
        bool fresh = !stream;
        if (!stream && !Connect()) return {};
        beast::error_code ec;
        stream->expires_after(std::chrono::milliseconds(timeoutMs));
        http::write(*stream, req, ec);
        http::response_parser<http::string_body> parser;
        // A longer answer ends as a read error and so as status 0.
        parser.body_limit(64 * 1024 * 1024);
        // A server that refused the request early (413) may have answered before the write failed.
        beast::error_code readEc;
        http::read(*stream, buffer, parser, readEc);
        // An answer that was read outweighs a failed write: a broken pipe followed by a readable
        // 413 returns the 413. If both fail, the write's error is kept.
        if (!readEc) ec = {};
        if (!ec) ec = readEc;
        if (ec) {
            stream.reset();
            // Leftover bytes of a broken answer would otherwise be parsed as the start of the next
            // one.
            buffer.clear();
            // A kept-alive connection the server closed in the meantime: one fresh try.
            retry = !fresh && (ec == http::error::end_of_stream || ec == asio::error::connection_reset ||
                               ec == asio::error::broken_pipe || ec == asio::error::eof);
            return {};
        }
        auto res = parser.release();
        ClientReply out{int(res.result_int()), std::move(res.body())};
        // The server announced that it will close, so the next call connects anew.
        if (!res.keep_alive()) stream.reset();
        return out;
    }

    ClientReply Send(http::request<http::string_body> req) {
        req.version(11);
        req.set(http::field::host, host);
        req.keep_alive(true);
        // Sets Content-Length from the body, so the body must be complete by now.
        req.prepare_payload();
        bool retry = false;
        ClientReply r = Once(req, retry);
        // The failed attempt reset the stream, so this one connects afresh and cannot ask for a
        // third.
        if (retry) r = Once(req, retry);
        return r;
    }
};

// Opens nothing; the first post connects.
BlockingClient::BlockingClient(std::string host, uint16_t port, int timeoutMs)
    : impl_(std::make_unique<Impl>()) {
    impl_->host = std::move(host);
    impl_->port = port;
    impl_->timeoutMs = timeoutMs;
}

// Defined here because Impl is incomplete in the header and unique_ptr needs the full type to
// delete it.
BlockingClient::~BlockingClient() = default;

ClientReply BlockingClient::Post(std::string_view route, std::string_view body, const std::string& ticket) {
    http::request<http::string_body> req{http::verb::post, std::string(route), 11};
    req.set(http::field::content_type, "application/json");
    if (!ticket.empty()) req.set(http::field::authorization, "Bearer " + ticket);
    req.body() = std::string(body);
    return impl_->Send(std::move(req));
}

// Only the Content-Type is free to choose; Send still computes the length from the body.
ClientReply BlockingClient::PostRaw(std::string_view route, const std::string& body,
                                    const std::string& contentType) {
    http::request<http::string_body> req{http::verb::post, std::string(route), 11};
    req.set(http::field::content_type, contentType);
    req.body() = body;
    return impl_->Send(std::move(req));
}

}  // namespace legion::server
