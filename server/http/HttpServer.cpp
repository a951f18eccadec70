// HttpServer: an asio acceptor, one Session per connection, calls handed to a worker pool.
#include "server/http/HttpServer.h"

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "server/api/Api.h"
#include "server/http/Beast.h"

namespace legion::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr auto kIdleTimeout = std::chrono::seconds(60);

std::string ErrorBody(std::string_view code, std::string_view message) {
    return api::Encode(api::ErrorReply{std::string(code), std::string(message)});
}

std::string BearerTicket(const http::request<http::string_body>& req) {
    auto it = req.find(http::field::authorization);
    if (it == req.end()) return {};
    std::string_view v(it->value().data(), it->value().size());
    constexpr std::string_view kBearer = "Bearer ";
    if (v.size() <= kBearer.size() || v.substr(0, kBearer.size()) != kBearer) return {};
    return std::string(v.substr(kBearer.size()));
}

class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket socket, std::shared_ptr<BackendCore> core, asio::thread_pool& workers,
            FaultPlan& faults)
        : stream_(std::move(socket)), core_(std::move(core)), workers_(workers), faults_(faults) {}

    void Start() { ReadRequest(); }

  private:
    void ReadRequest() {
        parser_.emplace();
        parser_->body_limit(api::kMaxBodyBytes);
        stream_.expires_after(kIdleTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec == http::error::body_limit) {
            lingerAfterAnswer_ = true;
            Answer(413, ErrorBody(api::err::kBodyTooLarge, "bodies are at most 1 MiB"), false);
            return;
        }
        if (ec) return Close();
        req_ = parser_->release();
        keepAlive_ = req_.keep_alive();
        if (req_.method() != http::verb::post) {
            Answer(405, ErrorBody(api::err::kInvalidRequest, "calls are POSTs"), keepAlive_);
            return;
        }
        std::string target(req_.target());
        route_ = target.substr(0, target.find('?'));
        auto fault = faults_.For(route_);
        if (!fault) return Dispatch();
        switch (fault->kind) {
            case Fault::Kind::Drop:
                return Close();
            case Fault::Kind::Lose:
                loseAnswer_ = true;
                return Dispatch();
            case Fault::Kind::Fail:
                Answer(fault->status, ErrorBody(api::err::kInternal, "failure injected by the test hook"),
                       keepAlive_);
                return;
            case Fault::Kind::Delay: {
                timer_ = std::make_unique<asio::steady_timer>(stream_.get_executor());
                timer_->expires_after(std::chrono::milliseconds(fault->delayMs));
                timer_->async_wait([self = shared_from_this()](beast::error_code) { self->Dispatch(); });
                return;
            }
        }
    }

    // The call may block (database, password hash): it runs on the worker pool, the answer is written
    // back on the connection's own executor.
    void Dispatch() {
        asio::post(workers_, [self = shared_from_this()] {
            Reply reply = self->core_->Handle(self->route_, BearerTicket(self->req_), self->req_.body());
            asio::post(self->stream_.get_executor(), [self, reply = std::move(reply)]() mutable {
                if (self->loseAnswer_) return self->Close();
                self->Answer(reply.status, std::move(reply.body), self->keepAlive_);
            });
        });
    }

    void Answer(int status, std::string body, bool keepAlive) {
        res_ = {};
        res_.version(11);
        res_.result(http::int_to_status(unsigned(status)));
        res_.set(http::field::server, "legion-server");
        res_.set(http::field::content_type, "application/json");
        res_.keep_alive(keepAlive);
        res_.body() = std::move(body);
        res_.prepare_payload();
        stream_.expires_after(kIdleTimeout);
        http::async_write(stream_, res_,
                          [self = shared_from_this(), keepAlive](beast::error_code ec, size_t) {
                              if (!ec && self->lingerAfterAnswer_) return self->Linger();
                              if (ec || !keepAlive) return self->Close();
                              self->ReadRequest();
                          });
    }

    // After refusing a body still on its way: stop sending, then read and drop what the client goes on
    // sending for a moment, so that its write does not fail before it has read the answer.
    void Linger() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.expires_after(std::chrono::seconds(2));
        drain_.resize(64 * 1024);
        stream_.async_read_some(asio::buffer(drain_),
                                [self = shared_from_this()](beast::error_code ec, size_t) {
                                    if (ec) return self->Close();
                                    self->Linger();
                                });
    }

    void Close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::request<http::string_body> req_;
    http::response<http::string_body> res_;
    std::string route_;
    bool keepAlive_ = false;
    bool lingerAfterAnswer_ = false;
    bool loseAnswer_ = false;  // the Lose fault: the call runs, its answer is not written
    std::vector<char> drain_;
    std::unique_ptr<asio::steady_timer> timer_;
    std::shared_ptr<BackendCore> core_;
    asio::thread_pool& workers_;
    FaultPlan& faults_;
};

}  // namespace

struct HttpServer::Impl {
    Impl(std::shared_ptr<BackendCore> c, HttpServerOptions o)
        : core(std::move(c)), options(o), workers(size_t(std::max(1, o.workerThreads))), acceptor(ioc) {}

    void Accept() {
        acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
            if (ec) {
                if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
            } else {
                std::make_shared<Session>(std::move(socket), core, workers, faults)->Start();
            }
            Accept();
        });
    }

    std::shared_ptr<BackendCore> core;
    HttpServerOptions options;
    asio::io_context ioc;
    asio::thread_pool workers;
    tcp::acceptor acceptor;
    FaultPlan faults;
    std::vector<std::thread> threads;
    std::atomic<uint16_t> port{0};
    bool stopped = false;
};

HttpServer::HttpServer(std::shared_ptr<BackendCore> core, HttpServerOptions options)
    : impl_(std::make_unique<Impl>(std::move(core), options)) {}

HttpServer::~HttpServer() {
    Stop();
}

bool HttpServer::Listen(const std::string& host, uint16_t port, std::string* error) {
    beast::error_code ec;
    auto address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
    if (ec) {
        if (error) *error = "bad listen address '" + host + "': " + ec.message();
        return false;
    }
    tcp::endpoint ep(address, port);
    auto& a = impl_->acceptor;
    a.open(ep.protocol(), ec);
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(ep, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        if (error) *error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message();
        a.close(ec);
        return false;
    }
    impl_->port = a.local_endpoint().port();
    impl_->Accept();
    for (int i = 0; i < std::max(1, impl_->options.ioThreads); ++i) {
        impl_->threads.emplace_back([this] { impl_->ioc.run(); });
    }
    return true;
}

uint16_t HttpServer::port() const {
    return impl_->port;
}

void HttpServer::Stop() {
    if (impl_->stopped) return;
    impl_->stopped = true;
    beast::error_code ec;
    asio::post(impl_->ioc, [this] {
        beast::error_code ignored;
        impl_->acceptor.close(ignored);
    });
    impl_->workers.join();
    impl_->ioc.stop();
    for (auto& t : impl_->threads) {
        if (t.joinable()) t.join();
    }
}

FaultPlan& HttpServer::faults() {
    return impl_->faults;
}

}  // namespace legion::server
