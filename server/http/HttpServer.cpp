// HttpServer: an asio acceptor, one Session per connection, calls handed to a worker pool.
#include "server/http/HttpServer.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <optional>
#include <thread>
#include <vector>

#include "server/api/Api.h"
#include "server/core/ChatHub.h"
#include "server/http/Beast.h"

namespace legion::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// Applied anew to each request read and each answer written, not to the connection as a whole.
constexpr auto kIdleTimeout = std::chrono::seconds(60);

std::string ErrorBody(std::string_view code, std::string_view message) {
    return api::Encode(api::ErrorReply{std::string(code), std::string(message)});
}

// The scheme must match exactly, including case and the one space; anything else, or an empty
// ticket, counts as no ticket.
std::string BearerTicket(const http::request<http::string_body>& req) {
    auto it = req.find(http::field::authorization);
    if (it == req.end()) return {};
    std::string_view v(it->value().data(), it->value().size());
    constexpr std::string_view kBearer = "Bearer ";
    if (v.size() <= kBearer.size() || v.substr(0, kBearer.size()) != kBearer) return {};
    return std::string(v.substr(kBearer.size()));
}

// One chat connection: the WebSocket on its own strand, the hub's calls in order on a strand of the
// worker pool (they block on the storage), frames out through a queue (one write at a time).
class ChatSession : public ChatPeer, public std::enable_shared_from_this<ChatSession> {
  public:
    ChatSession(tcp::socket socket, ChatHub& hub, asio::thread_pool& workers, std::atomic<int>& live)
        : ws_(std::move(socket)), hub_(hub), work_(asio::make_strand(workers)), live_(live) {
        // HttpServer::Stop waits for this count to reach zero, so it covers the object's whole
        // life, refused connections included.
        ++live_;
    }
    ~ChatSession() override { --live_; }

    void Start(http::request<http::string_body> req) {
        // Kept as a member because async_accept needs the upgrade request after the session check
        // has come back.
        req_ = std::move(req);
        std::string ticket = BearerTicket(req_);
        // The session is checked before the upgrade is accepted: without one the answer is a 401.
        asio::post(work_, [self = shared_from_this(), ticket] {
            std::string id = self->hub_.Attach(ticket, self);
            // Attach ran on a worker; the socket and the flags belong to the WebSocket's executor,
            // so the outcome is handed back there.
            asio::post(self->ws_.get_executor(),
                       [self, id] { id.empty() ? self->Refuse() : self->Accept(id); });
        });
    }

    // May be called from any thread, since the work is posted to the socket's executor. Frames
    // sent before the upgrade completes wait in the outbox; frames after Close are dropped.
    void Send(std::string frame) override {
        asio::post(ws_.get_executor(), [self = shared_from_this(), frame = std::move(frame)]() mutable {
            if (self->closed_ || self->closing_) return;
            self->outbox_.push_back(std::move(frame));
            self->Flush();
        });
    }
    void Close() override {
        asio::post(ws_.get_executor(), [self = shared_from_this()] {
            // Only marks the wish to close: Flush first writes the frames already queued, then
            // sends the close frame.
            self->closing_ = true;
            self->Flush();
        });
    }

  private:
    void Refuse() {
        auto res = std::make_shared<http::response<http::string_body>>();
        res->version(11);
        res->result(http::status::unauthorized);
        res->set(http::field::content_type, "application/json");
        res->keep_alive(false);
        res->body() = ErrorBody(api::err::kNotAuthenticated, "no valid session");
        res->prepare_payload();
        // Set before the write, so that frames the hub sends meanwhile are ignored and no
        // WebSocket write mixes with this plain HTTP answer.
        closed_ = true;
        // The response is shared with the handler because it must live until the write completes.
        http::async_write(
            beast::get_lowest_layer(ws_), *res, [self = shared_from_this(), res](beast::error_code, size_t) {
                beast::error_code ignored;
                beast::get_lowest_layer(self->ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
                beast::get_lowest_layer(self->ws_).close();
            });
    }

    void Accept(const std::string& id) {
        id_ = id;
        // The WebSocket stream brings its own timeouts, set on the next line; the TCP stream's
        // timer would interfere with them.
        beast::get_lowest_layer(ws_).expires_never();
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws_.read_message_max(api::kMaxChatFrameBytes);
        ws_.text(true);
        ws_.async_accept(req_, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return self->Ended();
            self->open_ = true;
            // Sends what the hub queued, or carries out a Close it asked for, while the upgrade
            // was still under way.
            self->Flush();
            self->Read();
        });
    }

    void Read() {
        ws_.async_read(in_, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->Ended();
            std::string text = beast::buffers_to_string(self->in_.data());
            // async_read appends to the buffer, so the old frame has to go before the next read.
            self->in_.consume(self->in_.size());
            // The work strand keeps the frames in the order they arrived, after Attach and before
            // Detach, although the next read starts at once.
            asio::post(self->work_, [self, text = std::move(text)] { self->hub_.Receive(self->id_, text); });
            self->Read();
        });
    }

    // Runs on the WebSocket's executor and starts at most one write. Each completion calls it
    // again until the outbox is empty, and only then is a requested close carried out.
    void Flush() {
        if (!open_ || writing_ || closed_) return;
        if (outbox_.empty()) {
            if (!closing_) return;
            closed_ = true;
            ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {});
            return;
        }
        writing_ = true;
        // The buffer refers to the front string itself, which must stay in place until completion.
        // A deque's push_back does not move existing elements.
        ws_.async_write(asio::buffer(outbox_.front()),
                        [self = shared_from_this()](beast::error_code ec, size_t) {
                            self->writing_ = false;
                            self->outbox_.pop_front();  // the frame just written (Ended keeps it)
                            if (ec) return self->Ended();
                            self->Flush();
                        });
    }

    // Once per connection: the hub lets it leave its channels.
    void Ended() {
        closed_ = true;
        // A write in flight still reads the front frame, and its completion pops it: drop the rest only.
        outbox_.erase(writing_ && !outbox_.empty() ? outbox_.begin() + 1 : outbox_.begin(), outbox_.end());
        // The failing read and a failing write can both arrive here; the flag lets only the first
        // detach.
        if (detached_ || id_.empty()) return;
        detached_ = true;
        asio::post(work_, [self = shared_from_this()] { self->hub_.Detach(self->id_); });
    }

    websocket::stream<beast::tcp_stream> ws_;
    ChatHub& hub_;
    asio::strand<asio::thread_pool::executor_type> work_;
    std::atomic<int>& live_;
    http::request<http::string_body> req_;
    beast::flat_buffer in_;
    std::deque<std::string> outbox_;
    std::string id_;
    bool open_ = false, writing_ = false, closing_ = false, closed_ = false, detached_ = false;
};

// Serves one connection, one request at a time: ReadRequest, OnRead, Dispatch, Answer, then
// ReadRequest again. Each pending handler holds a shared_ptr to the session, so it lives as long
// as some step is outstanding and is destroyed when none follows.
class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket socket, std::shared_ptr<BackendCore> core, ChatHub& hub, asio::thread_pool& workers,
            FaultPlan& faults, std::atomic<int>& liveChats)
        : stream_(std::move(socket)),
          core_(std::move(core)),
          hub_(hub),
          workers_(workers),
          faults_(faults),
          liveChats_(liveChats) {}

    void Start() { ReadRequest(); }

  private:
    void ReadRequest() {
        // A parser handles a single message, so each request gets a new one.
        parser_.emplace();
        parser_->body_limit(api::kMaxBodyBytes);
        stream_.expires_after(kIdleTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec == http::error::body_limit) {
            // The rest of the body is still unread, so the connection cannot serve another request
            // and must drain before closing.
            lingerAfterAnswer_ = true;
            Answer(413, ErrorBody(api::err::kBodyTooLarge, "bodies are at most 1 MiB"), false);
            return;
        }
        // Covers a client that has closed, an expired timeout and malformed HTTP; none of them
        // gets an answer.
        if (ec) return Close();
        req_ = parser_->release();
        keepAlive_ = req_.keep_alive();
        // Must precede the method check, because a WebSocket upgrade is a GET and would be refused
        // with 405.
        if (websocket::is_upgrade(req_)) return Upgrade();
        if (req_.method() != http::verb::post) {
            Answer(405, ErrorBody(api::err::kInvalidRequest, "calls are POSTs"), keepAlive_);
            return;
        }
        std::string target(req_.target());
        // Drops the query: "/a?b=1" becomes "/a". Without a "?" find returns npos and the whole
        // target is kept.
        route_ = target.substr(0, target.find('?'));
        auto fault = faults_.For(route_);
        if (!fault) return Dispatch();
        switch (fault->kind) {
            case Fault::Kind::Drop:
                return Close();
            case Fault::Kind::Lose:
                // Never reset, since the connection closes instead of answering.
                loseAnswer_ = true;
                return Dispatch();
            case Fault::Kind::Fail:
                Answer(fault->status, ErrorBody(api::err::kInternal, "failure injected by the test hook"),
                       keepAlive_);
                return;
            case Fault::Kind::Delay: {
                // The timer is a member so that it outlives this function; destroying it would
                // cancel the wait.
                timer_ = std::make_unique<asio::steady_timer>(stream_.get_executor());
                timer_->expires_after(std::chrono::milliseconds(fault->delayMs));
                timer_->async_wait([self = shared_from_this()](beast::error_code) { self->Dispatch(); });
                return;
            }
        }
    }

    // The chat is the one WebSocket route; its faults act on the upgrade (Lose acts as Drop).
    void Upgrade() {
        std::string target(req_.target());
        route_ = target.substr(0, target.find('?'));
        if (route_ != api::kChat) {
            Answer(404, ErrorBody(api::err::kNotFound, "no such WebSocket route"), false);
            return;
        }
        auto fault = faults_.For(route_);
        if (fault && (fault->kind == Fault::Kind::Drop || fault->kind == Fault::Kind::Lose)) return Close();
        if (fault && fault->kind == Fault::Kind::Fail) {
            Answer(fault->status, ErrorBody(api::err::kInternal, "failure injected by the test hook"), false);
            return;
        }
        // Hands the socket and the request over to a ChatSession. Nothing is pending on this
        // session afterwards, so it ends once the handler lets go of it.
        auto start = [self = shared_from_this()] {
            beast::get_lowest_layer(self->stream_).expires_never();
            std::make_shared<ChatSession>(self->stream_.release_socket(), self->hub_, self->workers_,
                                          self->liveChats_)
                ->Start(std::move(self->req_));
        };
        if (!fault) return start();
        // Only Delay is left here; the other kinds returned above.
        timer_ = std::make_unique<asio::steady_timer>(stream_.get_executor());
        timer_->expires_after(std::chrono::milliseconds(fault->delayMs));
        timer_->async_wait([start](beast::error_code) { start(); });
    }

    // The call may block (database, password hash): it runs on the worker pool, the answer is written
    // back on the connection's own executor.
    void Dispatch() {
        asio::post(workers_, [self = shared_from_this()] {
            // The worker reads route_ and req_ without a lock: no read or write is started on this
            // connection until the answer has been posted back.
            Reply reply = self->core_->Handle(self->route_, BearerTicket(self->req_), self->req_.body());
            asio::post(self->stream_.get_executor(), [self, reply = std::move(reply)]() mutable {
                if (self->loseAnswer_) return self->Close();
                self->Answer(reply.status, std::move(reply.body), self->keepAlive_);
            });
        });
    }

    void Answer(int status, std::string body, bool keepAlive) {
        // Clears the headers and body of the previous answer. The response is a member because
        // async_write needs it until completion.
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
                              // Lingering makes sense only if the refusal was written; after a
                              // failed write the connection just closes.
                              if (!ec && self->lingerAfterAnswer_) return self->Linger();
                              if (ec || !keepAlive) return self->Close();
                              // The next request is read only now, so answers leave in the order
                              // of their requests.
                              self->ReadRequest();
                          });
    }

    // After refusing a body still on its way: stop sending, then read and drop what the client goes on
    // sending for a moment, so that its write does not fail before it has read the answer.
    void Linger() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Renewed for each chunk; lingering ends at the client's end of stream, another read error
        // or two seconds without data.
        stream_.expires_after(std::chrono::seconds(2));
        drain_.resize(64 * 1024);
        stream_.async_read_some(asio::buffer(drain_),
                                [self = shared_from_this()](beast::error_code ec, size_t) {
                                    if (ec) return self->Close();
                                    self->Linger();
                                });
    }

    void Close() {
        // The client may already have gone, in which case shutdown fails and close still releases
        // the socket.
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    // Kept across requests, because a read may already have taken in the beginning of the next
    // one.
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::request<http::string_body> req_;
    http::response<http::string_body> res_;
    std::string route_;
    // What the client asked for in the current request; refusals that must end the connection pass
    // false to Answer instead.
    bool keepAlive_ = false;
    bool lingerAfterAnswer_ = false;
    bool loseAnswer_ = false;  // the Lose fault: the call runs, its answer is not written
    std::vector<char> drain_;
    std::unique_ptr<asio::steady_timer> timer_;
    std::shared_ptr<BackendCore> core_;
    ChatHub& hub_;
    asio::thread_pool& workers_;
    FaultPlan& faults_;
    std::atomic<int>& liveChats_;
};

}  // namespace

// Owns what the sessions refer to: hub, worker pool, fault table and chat counter are passed to
// them by reference and must outlive them. Members are initialized in declaration order, so hub
// reads the member core, which is already set, and not the moved-from parameter.
struct HttpServer::Impl {
    Impl(std::shared_ptr<BackendCore> c, HttpServerOptions o)
        : core(std::move(c)),
          hub(std::make_unique<ChatHub>(core)),
          options(o),
          workers(size_t(std::max(1, o.workerThreads))),
          acceptor(ioc) {}

    void Accept() {
        // Each socket gets its own strand, so the handlers of one connection never run at the same
        // time even with several I/O threads.
        acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
            if (ec) {
                // Ends the loop on shutdown. Other errors, such as a client that vanished before
                // it was accepted, fall through to the next accept.
                if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
            } else {
                std::make_shared<Session>(std::move(socket), core, *hub, workers, faults, liveChats)->Start();
            }
            Accept();
        });
    }

    std::shared_ptr<BackendCore> core;
    std::unique_ptr<ChatHub> hub;
    // Declared before ioc and so destroyed after it: handlers still held by ioc may own the last
    // reference to a ChatSession, whose destructor decrements this.
    std::atomic<int> liveChats{0};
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
    // Takes numeric addresses only, hence the special case for localhost.
    auto address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
    if (ec) {
        if (error) *error = "bad listen address '" + host + "': " + ec.message();
        return false;
    }
    tcp::endpoint ep(address, port);
    auto& a = impl_->acceptor;
    a.open(ep.protocol(), ec);
    // Each step runs only if the one before succeeded. The option must be set before bind, so that
    // a restart can take a port with old connections still in TIME_WAIT.
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(ep, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        if (error) *error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message();
        // Overwrites ec, so the message is built first.
        a.close(ec);
        return false;
    }
    // Asks the socket for the port, because port 0 lets the system choose a free one.
    impl_->port = a.local_endpoint().port();
    // Starts the first accept before the threads, because run returns at once when it finds no
    // work.
    impl_->Accept();
    for (int i = 0; i < std::max(1, impl_->options.ioThreads); ++i) {
        impl_->threads.emplace_back([this] { impl_->ioc.run(); });
    }
    return true;
}

uint16_t HttpServer::port() const {
    return impl_->port;
}

// Repeated calls do nothing, so the destructor can follow an explicit Stop. The order matters:
// stop accepting, let the chats leave while both kinds of threads still run, finish the workers,
// then stop the I/O.
void HttpServer::Stop() {
    if (impl_->stopped) return;
    impl_->stopped = true;
    beast::error_code ec;
    asio::post(impl_->ioc, [this] {
        beast::error_code ignored;
        impl_->acceptor.close(ignored);
    });
    // The chat connections leave their channels and close before the threads stop.
    impl_->hub->CloseAll();
    // Waits at most 200 times 10 ms, about two seconds, so a chat client that does not answer the
    // close cannot hold up the shutdown.
    for (int i = 0; i < 200 && impl_->liveChats > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Lets calls already handed to the pool finish.
    impl_->workers.join();
    // Idle connections still have reads pending, so run would not return by itself yet.
    impl_->ioc.stop();
    for (auto& t : impl_->threads) {
        if (t.joinable()) t.join();
    }
}

FaultPlan& HttpServer::faults() {
    return impl_->faults;
}

}  // namespace legion::server
