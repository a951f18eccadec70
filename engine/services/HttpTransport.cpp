// HttpTransport: worker threads with kept-alive Beast connections (TLS for https), one job per call.
#include "engine/services/HttpTransport.h"

#include "engine/services/detail/ServerUrl.h"
#include "server/api/Api.h"

// clang-format off
#include <utility>  // std::exchange, used by asio/awaitable.hpp without including it
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
// clang-format on

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using detail::IsLoopback;
using detail::ParseUrl;
using detail::Url;

namespace {

// POSTs JSON bodies to one server from a pool of worker threads. Send registers a request with the
// MainThreadQueue and puts a Job on a shared deque; a worker takes it, runs it through its own
// Connection and hands the matching callback to Complete, so callbacks run in a later Pump and not
// on the worker. One mutex guards the deque and the connection list, and the deadline set in Send
// covers waiting, connecting and the retry. The destructor raises the stop flag, interrupts the
// connections and joins the workers before the shared state goes away.
struct Job {
    RequestId id = 0;
    std::string route, body, ticket;
    Clock::time_point deadline;
    std::function<void(const std::string&)> onBody;
    OnError onError;
};

}  // namespace

namespace {

// One worker's connection; a call on a dropped kept-alive connection is tried once more fresh. Every
// step runs asynchronously on the worker's own io_context until the call's deadline, so that a
// silent server times out and Stop() interrupts a call at once.
class Connection {
  public:
    Connection(const Url& url, ssl::context& tls, std::atomic<bool>& stopping)
        : url_(url), tls_(tls), stopping_(stopping) {}

    // Runs on the destructor's thread while the worker may be inside ioc_; stop() may be called
    // across threads, whereas closing the sockets from here would race with the worker.
    void Interrupt() { ioc_.stop(); }

    // Returns the answer, or sets `error` (kTimeout when the deadline passed).
    std::optional<http::response<http::string_body>> Call(const Job& job, ServiceError& error) {
        http::request<http::string_body> req{http::verb::post, job.route, 11};
        req.set(http::field::host, url_.host);
        req.set(http::field::content_type, "application/json");
        req.set(http::field::user_agent, "legion");
        if (!job.ticket.empty()) req.set(http::field::authorization, "Bearer " + job.ticket);
        req.body() = job.body;
        req.keep_alive(true);
        // Sets Content-Length from the body, so it has to follow the body assignment.
        req.prepare_payload();
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Read before Once, which may open the connection. A failure on a reused connection
            // may just mean that the server dropped it while idle, so it earns a second attempt; a
            // failure on a fresh one ends the call.
            bool fresh = !open_;
            beast::error_code ec;
            auto res = Once(req, job.deadline, ec);
            // Any complete HTTP answer counts here, error statuses included; Work sorts them by
            // status.
            if (res) return res;
            Close();
            if (ec == beast::error::timeout) {
                error = {std::string(service_error::kTimeout), "no answer in time"};
                return std::nullopt;
            }
            error = {std::string(transport_error::kUnreachable), ec.message()};
            if (fresh || stopping_) break;
        }
        return std::nullopt;
    }

  private:
    // Runs one asynchronous step to its end; past the deadline (or on Interrupt) the connection is
    // closed, which ends the step with an error that becomes beast::error::timeout.
    template <class Start>
    void Step(Start start, Clock::time_point deadline, beast::error_code& ec) {
        // The handler writes to done and ec by reference, so this frame must not return until the
        // handler has run, even after a timeout.
        bool done = false;
        start([&](beast::error_code e, auto&&...) {
            ec = e;
            done = true;
        });
        // A context that ran out of work stays stopped and would run nothing more without a
        // restart. The restart can also wipe out an earlier Interrupt, which is why the loop tests
        // stopping_ as well.
        ioc_.restart();
        while (!done && !stopping_ && Clock::now() < deadline && !ioc_.stopped())
            ioc_.run_one_until(deadline);
        if (done) return;
        // Closing the sockets cancels the pending operation but leaves the stream objects in
        // place, as its handler still has to run against them.
        CloseSockets();
        ioc_.restart();
        while (!done) ioc_.run_one();
        ec = beast::error::timeout;
    }

    template <class Stream>
    std::optional<http::response<http::string_body>> Exchange(Stream& s,
                                                              http::request<http::string_body>& req,
                                                              Clock::time_point deadline,
                                                              beast::error_code& ec) {
        // Kept apart from ec: a failed write does not end the exchange, since an answer may still
        // be readable. If the read fails too, the write error is the one reported.
        beast::error_code writeEc;
        Step([&](auto h) { http::async_write(s, req, h); }, deadline, writeEc);
        if (writeEc == beast::error::timeout) {
            ec = writeEc;
            return std::nullopt;
        }
        // A server that refused the request early (413) may have answered before the write failed.
        http::response_parser<http::string_body> parser;
        // Answers over 16 MiB (16,777,216 bytes) fail the read instead of growing in memory.
        parser.body_limit(16 * 1024 * 1024);
        // buffer_ outlives the call because a read may take in bytes beyond this answer; they
        // belong to the next read on the same connection.
        Step([&](auto h) { http::async_read(s, buffer_, parser, h); }, deadline, ec);
        if (ec) {
            if (writeEc) ec = writeEc;
            return std::nullopt;
        }
        auto res = parser.release();
        // Close destroys the stream that s refers to, so nothing may touch s after this; the
        // answer was already moved out of the parser.
        if (!res.keep_alive()) Close();
        return res;
    }

    std::optional<http::response<http::string_body>> Once(http::request<http::string_body>& req,
                                                          Clock::time_point deadline, beast::error_code& ec) {
        // Connects lazily, on the first call and after each Close, so the connecting time comes
        // out of the same deadline as the exchange.
        if (!open_ && !Open(deadline, ec)) return std::nullopt;
        if (url_.tls) return Exchange(*tlsStream_, req, deadline, ec);
        return Exchange(*plain_, req, deadline, ec);
    }

    bool Open(Clock::time_point deadline, beast::error_code& ec) {
        tcp::resolver resolver(ioc_);
        tcp::resolver::results_type endpoints;
        Step(
            [&](auto h) {
                resolver.async_resolve(url_.host, url_.port,
                                       [&endpoints, h](beast::error_code e, auto results) mutable {
                                           endpoints = results;
                                           h(e);
                                       });
            },
            deadline, ec);
        if (ec) return false;
        // Bytes left over from an earlier connection must not be parsed as the start of an answer
        // on this one.
        buffer_.clear();
        if (url_.tls) {
            // A TLS stream cannot be reused for a second session, so each connection builds a new
            // one.
            tlsStream_.emplace(ioc_, tls_);
            auto& low = beast::get_lowest_layer(*tlsStream_);
            Step([&](auto h) { low.async_connect(endpoints, h); }, deadline, ec);
            if (ec) return false;
            // SNI, then the certificate must name this host.
            if (!SSL_set_tlsext_host_name(tlsStream_->native_handle(), url_.host.c_str())) {
                ec = beast::error_code(int(::ERR_get_error()), asio::error::get_ssl_category());
                return false;
            }
            // Must be set before the handshake, which is when the certificate is checked.
            tlsStream_->set_verify_callback(ssl::host_name_verification(url_.host));
            Step([&](auto h) { tlsStream_->async_handshake(ssl::stream_base::client, h); }, deadline, ec);
            if (ec) return false;
        } else {
            plain_.emplace(ioc_);
            Step([&](auto h) { plain_->async_connect(endpoints, h); }, deadline, ec);
            if (ec) return false;
        }
        // Set after the last step only, so a half-opened connection is never reused; Call cleans
        // up after a failure.
        open_ = true;
        return true;
    }

    void CloseSockets() {
        beast::error_code ignored;
        if (plain_) plain_->socket().close(ignored);
        if (tlsStream_) beast::get_lowest_layer(*tlsStream_).socket().close(ignored);
    }

    void Close() {
        open_ = false;
        CloseSockets();
        // Lets handlers cancelled by the close run while their streams still exist; the streams
        // are destroyed after that.
        ioc_.restart();
        ioc_.poll();
        plain_.reset();
        tlsStream_.reset();
        buffer_.clear();
    }

    const Url& url_;
    ssl::context& tls_;
    std::atomic<bool>& stopping_;
    // Declared before the streams so that it is destroyed after them, as they are bound to it.
    asio::io_context ioc_;
    std::optional<beast::tcp_stream> plain_;
    std::optional<beast::ssl_stream<beast::tcp_stream>> tlsStream_;
    beast::flat_buffer buffer_;
    bool open_ = false;
};

// The server's error body, or a plain description when it has none.
ServiceError ErrorFrom(const http::response<http::string_body>& res) {
    ServiceError e;
    int status = int(res.result_int());
    legion::api::ErrorReply body;
    // A body that does not decode leaves the code empty, as does a reply without one. A 502 with
    // an HTML page thus becomes code "Http502", its message holding just the status.
    if (legion::api::Decode(res.body(), body)) {
        e.code = body.error;
        e.message = body.message;
    }
    if (e.code.empty()) e.code = "Http" + std::to_string(status);
    e.message += " (HTTP " + std::to_string(status) + ")";
    return e;
}

}  // namespace

struct HttpTransport::Impl {
    Url url;
    double timeout = 15;
    // Must outlive the transport: workers complete requests on it and the destructor cancels the
    // unstarted ones.
    MainThreadQueue* queue = nullptr;
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<Job> jobs;
    std::atomic<bool> stopping{false};
    std::vector<std::thread> workers;
    std::vector<Connection*> connections;  // guarded by mutex; interrupted on stop
    ssl::context tls{ssl::context::tls_client};

    void Work();
};

// Worker loop. The connection lives on this thread's stack and is listed in connections for as
// long as the loop runs, so that the destructor can interrupt it.
void HttpTransport::Impl::Work() {
    Connection conn(url, tls, stopping);
    {
        std::lock_guard lock(mutex);
        connections.push_back(&conn);
    }
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            cv.wait(lock, [&] { return stopping || !jobs.empty(); });
            // Stopping wins over waiting jobs: those are left for the destructor to cancel.
            if (stopping) break;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        ServiceError error;
        std::optional<http::response<http::string_body>> res;
        // Time spent in the deque counts. With one connection and a 15 second timeout, a job
        // queued behind a call that uses all 15 seconds fails here without touching the network.
        if (Clock::now() >= job.deadline) {
            error = {std::string(service_error::kTimeout), "no answer in time"};
        } else {
            res = conn.Call(job, error);
        }
        // Complete drops the answer when the request was cancelled meanwhile.
        if (res && res->result_int() / 100 == 2) {
            // Integer division accepts 200 to 299: 204 / 100 is 2, while 304 / 100 is 3 and goes
            // to the error branch.
            queue->Complete(
                job.id, [onBody = std::move(job.onBody), body = std::move(res->body())] { onBody(body); });
        } else {
            // Without an answer, error was already filled in by Call or by the deadline check
            // above.
            if (res) error = ErrorFrom(*res);
            queue->Complete(job.id, [onError = std::move(job.onError), error] { onError(error); });
        }
    }
    std::lock_guard lock(mutex);
    // Unlisted under the mutex before conn is destroyed, so the destructor cannot interrupt a dead
    // connection.
    connections.erase(std::find(connections.begin(), connections.end(), &conn));
}

bool HttpTransport::IsAllowedUrl(const std::string& url, std::string* error) {
    Url u;
    if (!ParseUrl(url, u, error)) return false;
    if (!u.tls && !IsLoopback(u.host)) {
        if (error) *error = "plain http is allowed on loopback only; use https:// for " + u.host;
        return false;
    }
    return true;
}

std::shared_ptr<HttpTransport> HttpTransport::Create(const HttpTransportOptions& options,
                                                     std::string* error) {
    if (!IsAllowedUrl(options.url, error)) return nullptr;
    auto impl = std::make_unique<Impl>();
    // Parsed again because IsAllowedUrl keeps its result to itself; the URL has already passed, so
    // the return value is not needed.
    ParseUrl(options.url, impl->url, nullptr);
    impl->timeout = options.timeoutSeconds;
    impl->queue = options.queue ? options.queue : &MainThreadQueue::Main();
    impl->tls.set_default_verify_paths();
    // Without verify_peer a client handshake would go on despite a bad certificate chain. Both TLS
    // settings are made before the workers start sharing the context.
    impl->tls.set_verify_mode(ssl::verify_peer);
    // Stays valid after impl is moved into the transport, since only ownership moves and not the
    // object.
    Impl* raw = impl.get();
    // Zero or a negative count still starts one worker, otherwise queued jobs would never run.
    for (int i = 0; i < std::max(1, options.connections); ++i)
        raw->workers.emplace_back([raw] { raw->Work(); });
    return std::shared_ptr<HttpTransport>(new HttpTransport(std::move(impl)));
}

HttpTransport::HttpTransport(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

HttpTransport::~HttpTransport() {
    std::deque<Job> left;
    {
        std::lock_guard lock(impl_->mutex);
        // Set under the mutex so that a worker between its predicate check and its wait cannot
        // miss the notify below.
        impl_->stopping = true;
        left.swap(impl_->jobs);
        for (Connection* c : impl_->connections) c->Interrupt();
    }
    impl_->cv.notify_all();
    // Workers use Impl through a raw pointer, so all must have ended before impl_ is destroyed.
    for (auto& t : impl_->workers) t.join();
    for (auto& j : left) impl_->queue->Cancel(j.id);
}

void HttpTransport::Send(std::string_view route, std::string body, const std::string& ticket,
                         std::function<void(const std::string&)> onBody, OnError onError) {
    Job job;
    // The wall clock runs the timeout here: the queue only carries the answer.
    job.id = impl_->queue->Begin(MainThreadQueue::kNoTimeout, nullptr);
    // Copied because the worker reads the route after Send has returned, when the caller's view
    // may be gone.
    job.route = std::string(route);
    job.body = std::move(body);
    job.ticket = ticket;
    // Converted through microseconds to keep fractions: 0.25 seconds becomes 250000.
    job.deadline = Clock::now() + std::chrono::microseconds(int64_t(impl_->timeout * 1e6));
    job.onBody = std::move(onBody);
    job.onError = std::move(onError);
    {
        std::lock_guard lock(impl_->mutex);
        // The request was begun before the job becomes visible here, so even a very fast worker
        // finds its id pending.
        impl_->jobs.push_back(std::move(job));
    }
    impl_->cv.notify_one();
}

}  // namespace engine
