// WebSocketChat: Beast WebSocket links (plain on loopback, TLS beyond) on one I/O thread, and clients
// that hand their events to the listener inside Service.
#include "engine/services/WebSocketChat.h"

#include "engine/services/detail/ServerUrl.h"
#include "server/api/Api.h"

// clang-format off
#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
// clang-format on

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
namespace api = legion::api;
using tcp = asio::ip::tcp;

// Runs chat connections on one I/O thread and brings their results to the thread that calls
// Service. A client's Connect creates an Inbox and a Link; the Link goes through resolve, connect,
// TLS where the URL asks for it, and the WebSocket handshake, then reads frames and pushes events.
// Service takes those events and Handle turns them into listener calls. Io is shared by the
// service and its clients, so the thread runs until the last of them lets go.
struct WebSocketChatService::Io {
    ssl::context tls{ssl::context::tls_client};  // before ioc: the links' TLS streams use it to the end
    asio::io_context ioc;
    // Keeps run() from returning while there is no work; without it the thread would end before
    // the first Connect.
    asio::executor_work_guard<asio::io_context::executor_type> guard = asio::make_work_guard(ioc);
    detail::Url url;
    WebSocketChatOptions options;
    std::thread thread;

    // The certificate chain is checked against the system's default paths; the host name is
    // checked per link, in Secure.
    Io() {
        tls.set_default_verify_paths();
        tls.set_verify_mode(ssl::verify_peer);
    }
    // stop() makes run() return even with operations pending. The join has to come before the
    // members are destroyed, since the thread uses ioc until run() returns and a joinable
    // std::thread may not be destroyed.
    ~Io() {
        guard.reset();
        ioc.stop();
        if (thread.joinable()) thread.join();
    }
};

namespace {

// What the I/O thread tells the client; taken in order by Service.
struct Event {
    enum class Kind { Frame, Closed, Warning } kind = Kind::Frame;
    api::ChatFrame frame;
    std::string text;  // Closed, Warning: why
};

// The events of one connection attempt. Thread-safe.
class Inbox {
  public:
    void Push(Event e) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(e));
    }
    // Swaps the whole queue out under the lock, so listener calls run without holding it. Events
    // pushed meanwhile wait for the next Take.
    std::deque<Event> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(events_, {});
    }

  private:
    std::mutex mutex_;
    std::deque<Event> events_;
};

// Hides the stream type, so the client holds a TLS or a plain link through the same pointer.
class LinkBase {
  public:
    virtual ~LinkBase() = default;
    virtual void Send(std::string frame) = 0;
    // Ends the connection; a link that is closed pushes nothing more.
    virtual void Close() = 0;
};

// One connection attempt, never reopened. The handlers capture shared_from_this, so the link lives
// until its last pending operation has finished, even after the client dropped its pointer. The
// public methods post to the stream's executor, which is a strand, so the link's state needs no
// lock.
template <class Stream>
class Link final : public LinkBase, public std::enable_shared_from_this<Link<Stream>> {
  public:
    // args build the stream: the strand, and for TLS the context too. resolver_ takes its executor
    // from ws_, so ws_ must stay declared before it. timeout is in seconds and is cut to whole
    // milliseconds: 2.5 gives 2500.
    template <class... Args>
    Link(std::shared_ptr<Inbox> inbox, const detail::Url& url, double timeout, Args&&... args)
        : ws_(std::forward<Args>(args)...),
          resolver_(ws_.get_executor()),
          inbox_(std::move(inbox)),
          url_(url),
          timeout_(std::chrono::milliseconds(int64_t(timeout * 1000))) {}

    void Open(std::string ticket) {
        asio::post(ws_.get_executor(),
                   [self = this->shared_from_this(), ticket = std::move(ticket)]() mutable {
                       self->Resolve(std::move(ticket));
                   });
    }

    // A frame sent before the handshake is done waits in outbox_; one sent after the link has
    // ended is dropped.
    void Send(std::string frame) override {
        asio::post(ws_.get_executor(), [self = this->shared_from_this(), frame = std::move(frame)]() mutable {
            if (self->done_) return;
            self->outbox_.push_back(std::move(frame));
            self->Flush();
        });
    }

    // Silences the link first, so its end is not reported. Before the handshake is done, Fail
    // drops the socket at once; afterwards closing_ lets Flush write the queued frames before the
    // close frame.
    void Close() override {
        asio::post(ws_.get_executor(), [self = this->shared_from_this()] {
            if (self->done_) return;
            self->silent_ = true;
            if (!self->open_) return self->Fail("closed");
            self->closing_ = true;
            self->Flush();
        });
    }

  private:
    void Resolve(std::string ticket) {
        if (done_) return;
        // Set once and not renewed, so the connect and the TLS handshake share this deadline. It
        // does not bound the name lookup, which is not an operation of the stream; the client's
        // own deadline in Service covers that.
        beast::get_lowest_layer(ws_).expires_after(timeout_);
        resolver_.async_resolve(url_.host, url_.port,
                                [self = this->shared_from_this(), ticket = std::move(ticket)](
                                    beast::error_code ec, tcp::resolver::results_type results) mutable {
                                    // Completions still arrive after Fail has closed the socket
                                    // and cancelled the resolver; this test, repeated in the later
                                    // handlers, stops them from starting the next step.
                                    if (self->done_) return;
                                    if (ec) return self->Fail("cannot resolve the server: " + ec.message());
                                    self->Connect(results, std::move(ticket));
                                });
    }

    void Connect(const tcp::resolver::results_type& results, std::string ticket) {
        beast::get_lowest_layer(ws_).async_connect(
            results, [self = this->shared_from_this(), ticket = std::move(ticket)](
                         beast::error_code ec, const tcp::endpoint&) mutable {
                if (self->done_) return;
                if (ec) return self->Fail("cannot reach the server: " + ec.message());
                self->Secure(std::move(ticket));
            });
    }

    void Secure(std::string ticket) {
        // Chosen at compile time, because a plain stream has no TLS layer to call these functions
        // on.
        if constexpr (std::is_same_v<Stream, beast::ssl_stream<beast::tcp_stream>>) {
            auto& tls = ws_.next_layer();
            // SNI, then the certificate must name this host.
            if (!SSL_set_tlsext_host_name(tls.native_handle(), url_.host.c_str()))
                return Fail("cannot set the TLS host name");
            tls.set_verify_callback(ssl::host_name_verification(url_.host));
            tls.async_handshake(
                ssl::stream_base::client,
                [self = this->shared_from_this(), ticket = std::move(ticket)](beast::error_code ec) mutable {
                    if (self->done_) return;
                    if (ec) return self->Fail("TLS: " + ec.message());
                    self->Handshake(std::move(ticket));
                });
        } else {
            Handshake(std::move(ticket));
        }
    }

    void Handshake(std::string ticket) {
        // The WebSocket stream has timeouts of its own, set below. The connect deadline, left
        // running, would cut off an open chat when it ran out.
        beast::get_lowest_layer(ws_).expires_never();
        // The handshake keeps the connect deadline; once open, pings keep an idle link alive.
        websocket::stream_base::timeout t =
            websocket::stream_base::timeout::suggested(beast::role_type::client);
        t.handshake_timeout = timeout_;
        ws_.set_option(t);
        // The ticket goes in the upgrade request, so the server can refuse the session before any
        // chat frame is exchanged.
        ws_.set_option(websocket::stream_base::decorator([ticket](websocket::request_type& req) {
            req.set(http::field::authorization, "Bearer " + ticket);
            req.set(http::field::user_agent, "legion");
        }));
        // A longer incoming message fails the read, which ends the link.
        ws_.read_message_max(api::kMaxChatFrameBytes);
        ws_.text(true);
        ws_.async_handshake(url_.host, std::string(api::kChat),
                            [self = this->shared_from_this()](beast::error_code ec) {
                                if (self->done_) return;
                                if (ec == websocket::error::upgrade_declined)
                                    return self->Fail("the server refused the chat (no valid session)");
                                if (ec) return self->Fail("chat handshake: " + ec.message());
                                // Must be set before Flush, which returns at once while the link
                                // is not open.
                                self->open_ = true;
                                self->Flush();
                                self->Read();
                            });
    }

    // Each completion starts the next read, so there is one read at a time and frames reach the
    // inbox in the order they came. A frame that does not decode costs a warning, while a read
    // error ends the link. A silenced link keeps reading but throws the frames away.
    void Read() {
        ws_.async_read(in_, [self = this->shared_from_this()](beast::error_code ec, size_t) {
            if (self->done_) return;
            if (ec) return self->Fail(ec == websocket::error::closed ? "closed by the server" : ec.message());
            Event e;
            std::string text = beast::buffers_to_string(self->in_.data());
            // The text has been copied out; without this the next message would be appended to the
            // old one.
            self->in_.consume(self->in_.size());
            std::string why;
            if (api::Decode(text, e.frame, &why)) {
                if (!self->silent_) self->inbox_->Push(std::move(e));
            } else if (!self->silent_) {
                self->inbox_->Push({Event::Kind::Warning, {}, "a chat frame that does not decode: " + why});
            }
            self->Read();
        });
    }

    // Keeps a single write in flight, as the stream requires, and is called again by each
    // completion. With A and B queued, A is written and popped, then B, and only the empty outbox
    // lets a requested close go out.
    void Flush() {
        if (!open_ || writing_ || done_) return;
        if (outbox_.empty()) {
            if (!closing_) return;
            // Cleared first, so another Flush on an empty outbox does not start a second close.
            closing_ = false;
            ws_.async_close(websocket::close_code::normal,
                            [self = this->shared_from_this()](beast::error_code) { self->Fail("closed"); });
            return;
        }
        writing_ = true;
        // The buffer only points at the front string, which therefore stays in the deque until the
        // completion pops it. A push_back on a deque leaves existing elements where they are.
        ws_.async_write(asio::buffer(outbox_.front()),
                        [self = this->shared_from_this()](beast::error_code ec, size_t) {
                            self->writing_ = false;
                            self->outbox_.pop_front();
                            if (ec) return self->Fail("chat write: " + ec.message());
                            self->Flush();
                        });
    }

    // The one end of the link: the client hears it once (unless it closed the link itself).
    void Fail(const std::string& why) {
        if (done_) return;
        // Set before the socket is closed and the resolver cancelled, so the handlers which that
        // wakes find the link already ended.
        done_ = true;
        // A write in flight still reads the front frame, and its completion pops it: drop the rest only.
        outbox_.erase(writing_ && !outbox_.empty() ? outbox_.begin() + 1 : outbox_.begin(), outbox_.end());
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
        resolver_.cancel();
        if (!silent_) inbox_->Push({Event::Kind::Closed, {}, why});
    }

    websocket::stream<Stream> ws_;
    tcp::resolver resolver_;
    std::shared_ptr<Inbox> inbox_;
    detail::Url url_;
    std::chrono::milliseconds timeout_;
    beast::flat_buffer in_;
    std::deque<std::string> outbox_;
    // open_: the handshake succeeded. writing_: a write is using the front of outbox_. closing_:
    // start the close once the outbox is empty. done_: Fail has run; it is never cleared.
    bool open_ = false, writing_ = false, closing_ = false, done_ = false;
    bool silent_ = false;  // closed by the client: nothing more is pushed
};

// The caller's side of a connection. state_ changes at once, but the listener hears of it only
// from Service. Each attempt has its own Inbox, so whatever an old link still pushes lands in a
// queue that is no longer read.
class WebSocketChatClient final : public ChatClient {
  public:
    WebSocketChatClient(std::shared_ptr<WebSocketChatService::Io> io, ChatListener& listener)
        : io_(std::move(io)), listener_(listener) {}
    ~WebSocketChatClient() override {
        if (link_) link_->Close();
    }

    // The three arguments are unused: the ticket identifies the user. False means a connection is
    // already up or being made; true means only that an outcome will come through Service.
    bool Connect(const std::string&, const std::string&, const std::string&) override {
        if (state_ == ChatState::ConnectingToFrontEnd || state_ == ChatState::ConnectedToFrontEnd)
            return false;
        if (link_) link_->Close();
        ++generation_;
        inbox_ = std::make_shared<Inbox>();
        channels_.clear();
        subscribed_.clear();
        asked_.clear();
        state_ = ChatState::ConnectingToFrontEnd;
        std::string ticket = io_->options.ticket ? io_->options.ticket() : std::string();
        // Without a ticket no link is opened. The queued Closed event makes Service report it the
        // way it reports a failed connection.
        if (ticket.empty()) {
            link_.reset();
            inbox_->Push({Event::Kind::Closed, {}, "no session: a guest has no chat"});
            return true;
        }
        // The link's handlers never overlap on this strand, however many threads run ioc.
        auto strand = asio::make_strand(io_->ioc);
        const double timeout = io_->options.connectTimeoutSeconds;
        if (io_->url.tls) {
            // Open is a separate call because shared_from_this works only once a shared_ptr owns
            // the link.
            auto link = std::make_shared<Link<beast::ssl_stream<beast::tcp_stream>>>(
                inbox_, io_->url, timeout, strand, io_->tls);
            link->Open(std::move(ticket));
            link_ = link;
        } else {
            auto link = std::make_shared<Link<beast::tcp_stream>>(inbox_, io_->url, timeout, strand);
            link->Open(std::move(ticket));
            link_ = link;
        }
        // Spans the whole attempt up to the server's connected frame, so a server that accepts the
        // socket and then says nothing is also given up.
        connectDeadline_ =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(timeout * 1000));
        pendingState_ = true;
        return true;
    }

    void Disconnect() override {
        if (state_ != ChatState::ConnectingToFrontEnd && state_ != ChatState::ConnectedToFrontEnd) return;
        // Events of this connection not yet handed out are dropped; the one OnDisconnected follows
        // at the next Service.
        state_ = ChatState::Disconnecting;
        pendingState_ = true;
        // Service ends the link later; CanChat is false already, so no further frame is sent on
        // it.
        closeRequested_ = true;
        ++generation_;
    }

    // The order matters: after a Disconnect, one call reports Disconnecting, lets EndLink replace
    // the inbox with one holding only Closed, then hands that event out, which ends in
    // OnDisconnected.
    void Service() override {
        if (pendingState_) {
            pendingState_ = false;
            listener_.OnChatStateChange(state_);
        }
        if (closeRequested_) {
            closeRequested_ = false;
            EndLink("disconnected");
        }
        // A connect that found no answer in time ends like any other failure.
        if (state_ == ChatState::ConnectingToFrontEnd && link_ &&
            std::chrono::steady_clock::now() > connectDeadline_)
            EndLink("no answer from the chat server in time");
        // There is no inbox before the first Connect, nor after a Closed event was handled.
        if (!inbox_) return;
        std::deque<Event> events = inbox_->Take();
        const int generation = generation_;
        for (Event& e : events) {
            if (generation != generation_) break;  // a listener call disconnected or reconnected it
            Handle(e);
        }
    }

    ChatState State() const override { return state_; }
    bool CanChat() const override { return state_ == ChatState::ConnectedToFrontEnd; }
    std::vector<ChatChannelInfo> PublicChannels() const override { return channels_; }

    // True means the frame was handed to the link; the server's answer arrives later as
    // OnSubscribed.
    bool Subscribe(const std::string& channel, int lastMessageId, int messagesFromHistory,
                   const ChatChannelCreationOptions& creationOptions) override {
        if (!CanChat() || !link_) return false;
        api::ChatFrame f;
        f.type = api::chat_frame::kSubscribe;
        f.channel = channel;
        f.history = messagesFromHistory;
        f.lastMessageId = lastMessageId;
        f.maxSubscribers = creationOptions.maxSubscribers;
        link_->Send(api::Encode(f));
        // A count, not a flag: two subscribes sent before any answer make 2, and the channel stays
        // asked for until both are answered.
        ++asked_[channel];
        return true;
    }

    bool PublishMessage(const std::string& channel, const std::string& message) override {
        // A subscribe still unanswered will do: the server takes a connection's frames in order, so
        // the message follows the join (and is refused, with a warning, if the join fails).
        if (!CanChat() || !link_ || (!subscribed_.count(channel) && !asked_.count(channel))) return false;
        api::ChatFrame f;
        f.type = api::chat_frame::kPublish;
        f.channel = channel;
        f.message = message;
        link_->Send(api::Encode(f));
        return true;
    }

  private:
    // The connection is over (a failure, the server's close, a timeout or Disconnect): one answer.
    void EndLink(const std::string& why) {
        if (link_) link_->Close();
        link_.reset();
        // The fresh inbox discards the old link's untaken events and leaves exactly one Closed to
        // hand out.
        inbox_ = std::make_shared<Inbox>();
        inbox_->Push({Event::Kind::Closed, {}, why});
    }

    void Handle(Event& e) {
        namespace cf = api::chat_frame;
        switch (e.kind) {
            case Event::Kind::Warning:
                listener_.DebugReturn(ChatDebugLevel::Warning, e.text);
                return;
            case Event::Kind::Closed:
                // All state is settled before the listener is called, so a Connect made from
                // OnDisconnected is accepted and its new link and inbox are not overwritten here.
                link_.reset();
                inbox_.reset();
                state_ = ChatState::Disconnected;
                listener_.DebugReturn(ChatDebugLevel::Info, "chat: " + e.text);
                listener_.OnChatStateChange(state_);
                listener_.OnDisconnected();
                return;
            case Event::Kind::Frame:
                break;
        }
        api::ChatFrame& f = e.frame;
        if (f.type == cf::kConnected) {
            // A repeated connected frame is ignored, so OnConnected runs once per connection.
            if (state_ != ChatState::ConnectingToFrontEnd) return;
            channels_.clear();
            for (const auto& c : f.channels) channels_.push_back({c.name, c.subscribers, c.maxSubscribers});
            state_ = ChatState::ConnectedToFrontEnd;
            listener_.OnChatStateChange(state_);
            listener_.OnConnected();
        } else if (f.type == cf::kSubscribed) {
            // Success or not, an answer takes one off the count. The entry has to go at zero,
            // because PublishMessage looks only for the key.
            if (auto asked = asked_.find(f.channel); asked != asked_.end() && --asked->second == 0)
                asked_.erase(asked);
            if (f.ok) {
                subscribed_.insert(f.channel);
                auto known = std::find_if(channels_.begin(), channels_.end(),
                                          [&](const ChatChannelInfo& c) { return c.name == f.channel; });
                // A joined channel missing from the server's list is added with this client as its
                // one subscriber.
                if (known == channels_.end()) channels_.push_back({f.channel, 1, 0});
            }
            listener_.OnSubscribed({f.channel}, {f.ok});
        } else if (f.type == cf::kMessages) {
            if (f.senders.size() != f.messages.size()) {
                listener_.DebugReturn(ChatDebugLevel::Warning,
                                      "chat: a message list whose senders do not match");
                // The listener is given lists of equal length: 3 senders and 2 messages are cut to
                // 2 of each.
                size_t n = std::min(f.senders.size(), f.messages.size());
                f.senders.resize(n);
                f.messages.resize(n);
            }
            listener_.OnGetMessages(f.channel, f.senders, f.messages);
        } else if (f.type == cf::kUserSubscribed) {
            listener_.OnUserSubscribed(f.channel, f.user);
        } else if (f.type == cf::kUserUnsubscribed) {
            listener_.OnUserUnsubscribed(f.channel, f.user);
        } else if (f.type == cf::kRefused) {
            listener_.DebugReturn(ChatDebugLevel::Warning,
                                  "chat: the server refused: " + f.error + " " + f.message);
        } else {
            listener_.DebugReturn(ChatDebugLevel::Warning, "chat: an unknown frame type '" + f.type + "'");
        }
    }

    std::shared_ptr<WebSocketChatService::Io> io_;
    ChatListener& listener_;
    std::shared_ptr<LinkBase> link_;
    std::shared_ptr<Inbox> inbox_;
    ChatState state_ = ChatState::Uninitialized;
    // state_ was changed outside Service and the listener has not been told yet.
    bool pendingState_ = false;
    bool closeRequested_ = false;
    // Raised by Connect and Disconnect; Service compares it to notice that the batch it is handing
    // out has gone stale.
    int generation_ = 0;
    std::chrono::steady_clock::time_point connectDeadline_{};
    std::vector<ChatChannelInfo> channels_;
    std::set<std::string> subscribed_;
    std::map<std::string, int> asked_;  // subscribes sent on this connection and not yet answered
};

}  // namespace

std::unique_ptr<WebSocketChatService> WebSocketChatService::Create(WebSocketChatOptions options,
                                                                   std::string* error) {
    auto io = std::make_shared<Io>();
    if (!detail::ParseUrl(options.url, io->url, error)) return nullptr;
    // Keeps the ticket from crossing a network unencrypted: a URL without TLS is accepted only for
    // this machine.
    if (!io->url.tls && !detail::IsLoopback(io->url.host)) {
        if (error) *error = "plain http is allowed on loopback only; use https:// for " + io->url.host;
        return nullptr;
    }
    // Options and URL are in place before the thread or a client exists, and nothing here changes
    // them afterwards.
    io->options = std::move(options);
    // The thread gets a raw pointer on purpose: a shared_ptr in its closure would keep Io alive
    // while run() lasts, and ~Io, which stops run(), would never be reached.
    Io* raw = io.get();
    io->thread = std::thread([raw] { raw->ioc.run(); });
    return std::unique_ptr<WebSocketChatService>(new WebSocketChatService(std::move(io)));
}

WebSocketChatService::WebSocketChatService(std::shared_ptr<Io> io) : io_(std::move(io)) {}

// Gives up only this share of Io; clients made earlier keep the thread and their links running.
WebSocketChatService::~WebSocketChatService() = default;

std::unique_ptr<ChatClient> WebSocketChatService::CreateClient(ChatListener& listener, ChatProtocol) {
    return std::make_unique<WebSocketChatClient>(io_, listener);
}

}  // namespace engine
