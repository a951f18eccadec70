// ChatHub: sessions checked on connect and on every message, channels joined under their limit,
// senders and ranks written by the server, and the events shared between processes.
#include "server/core/ChatHub.h"

#include <nlohmann/json.hpp>

#include "server/core/Crypto.h"
#include "server/core/Names.h"

namespace legion::server {

namespace {

using nlohmann::json;
namespace frame = api::chat_frame;

constexpr int kDefaultMaxSubscribers = 100;

bool IsChannelName(const std::string& name) {
    constexpr std::string_view kPrefix = "Channel";
    if (name.size() <= kPrefix.size() || name.size() > kPrefix.size() + 9 || name.rfind(kPrefix, 0) != 0)
        return false;
    if (name[kPrefix.size()] == '0') return false;
    for (size_t i = kPrefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

// Removes every occurrence of the tag, also ones that a removal joins together.
void RemoveAll(std::string& s, std::string_view tag) {
    for (size_t at = s.find(tag); at != std::string::npos; at = s.find(tag)) s.erase(at, tag.size());
}

}  // namespace

ChatHub::ChatHub(std::shared_ptr<BackendCore> core)
    : core_(std::move(core)), storage_(core_->storage()), serverId_(RandomHex(8)) {
    feed_ = storage_.ListenChat([this](const std::string& payload) { OnFeed(payload); });
    // Without a feed this is the database's one chat server: members left from its last run are gone.
    if (!feed_) storage_.ClearChatMembers();
}

ChatHub::~ChatHub() {
    CloseAll();
    feed_.reset();
}

std::optional<std::string> ChatHub::CleanText(std::string_view text, bool* prefixSent, std::string* error) {
    auto fail = [&](std::string_view code) -> std::optional<std::string> {
        if (error) *error = std::string(code);
        return std::nullopt;
    };
    std::string s(text);
    *prefixSent = false;
    // The prefix as receivers read it: the first start tag up to the first end tag after it; what
    // stands before it is never shown, so it goes with it.
    size_t a = s.find(api::kChatRankStart);
    size_t b = a == std::string::npos ? a : s.find(api::kChatRankEnd, a + api::kChatRankStart.size());
    if (b != std::string::npos) {
        *prefixSent = true;
        s.erase(0, b + api::kChatRankEnd.size());
    }
    // A tag left in the text could make receivers read a rank the server never wrote.
    for (size_t before = std::string::npos; before != s.size();) {
        before = s.size();
        RemoveAll(s, api::kChatRankStart);
        RemoveAll(s, api::kChatRankEnd);
    }
    auto clean = WithoutControlCharacters(s);
    if (!clean) return fail(api::chat_err::kBadText);
    size_t n = CodePoints(*clean).value_or(0);
    if (n == 0) return fail(api::chat_err::kEmpty);
    if (n > size_t(api::kMaxChatCodePoints)) return fail(api::chat_err::kTooLong);
    return clean;
}

std::string ChatHub::Attach(const std::string& ticket, std::shared_ptr<ChatPeer> peer) {
    try {
        return AttachOrThrow(ticket, std::move(peer));
    } catch (const StorageError&) {
        return {};
    }
}

void ChatHub::Receive(const std::string& connectionId, std::string_view text) {
    try {
        ReceiveOrThrow(connectionId, text);
    } catch (const StorageError&) {
        if (auto conn = Find(connectionId))
            Refuse(*conn->peer, api::err::kInternal, "the server could not do it");
    }
}

std::string ChatHub::AttachOrThrow(const std::string& ticket, std::shared_ptr<ChatPeer> peer) {
    if (ticket.empty()) return {};
    const std::string sessionKey = TokenDigest(ticket);
    auto player = storage_.TouchSession(sessionKey, core_->Now(), core_->options().session);
    if (!player) return {};
    auto conn = std::make_shared<Connection>();
    conn->peer = peer;
    conn->sessionKey = sessionKey;
    conn->playerId = *player;
    const std::string id = RandomHex(16);

    // One connection per session: the older ones leave (their members' rows first, so that the
    // channel counts are right at once) and close, here and in the other processes.
    Leaves(storage_.LeaveChatSession(sessionKey, id));
    CloseSessionLocally(sessionKey, id);
    storage_.NotifyChat(
        json{{"origin", serverId_}, {"kind", "kick"}, {"session", sessionKey}, {"keep", id}}.dump());
    {
        std::lock_guard lock(mutex_);
        connections_[id] = conn;
    }
    api::ChatFrame hello;
    hello.type = frame::kConnected;
    hello.user = SenderName(*player);
    for (const ChatChannelRow& c : storage_.ChatChannels())
        hello.channels.push_back({c.name, c.subscribers, c.maxSubscribers});
    peer->Send(api::Encode(hello));
    return id;
}

void ChatHub::ReceiveOrThrow(const std::string& connectionId, std::string_view text) {
    auto conn = Find(connectionId);
    if (!conn) return;
    api::ChatFrame request;
    std::string why;
    if (!api::Decode(text, request, &why)) return Refuse(*conn->peer, api::err::kInvalidRequest, why);
    // A session that ended (expired, or signed in again elsewhere) ends its chat.
    if (!storage_.TouchSession(conn->sessionKey, core_->Now(), core_->options().session)) {
        conn->peer->Close();
        return;
    }
    if (request.type == frame::kSubscribe) return Subscribe(connectionId, request);
    if (request.type == frame::kPublish) return Publish(connectionId, request);
    Refuse(*conn->peer, api::err::kInvalidRequest, "unknown frame type");
}

void ChatHub::Subscribe(const std::string& connectionId, const api::ChatFrame& request) {
    auto conn = Find(connectionId);
    if (!conn) return;
    api::ChatFrame answer;
    answer.type = frame::kSubscribed;
    answer.channel = request.channel;
    if (!IsChannelName(request.channel)) {
        conn->peer->Send(api::Encode(answer));
        return Refuse(*conn->peer, api::chat_err::kBadChannel, "channels are Channel followed by a number");
    }
    const int max = request.maxSubscribers >= 1 && request.maxSubscribers <= kDefaultMaxSubscribers
                        ? request.maxSubscribers
                        : kDefaultMaxSubscribers;
    const std::string user = SenderName(conn->playerId);
    ChatMember member{connectionId, request.channel, conn->sessionKey, user};
    if (storage_.JoinChat(member, max, core_->Now()) == ChatJoinOutcome::Full) {
        conn->peer->Send(api::Encode(answer));
        return Refuse(*conn->peer, api::chat_err::kChannelFull, request.channel + " is full");
    }
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        first = conn->channels.insert(request.channel).second;
    }
    answer.ok = true;
    conn->peer->Send(api::Encode(answer));

    int count = std::clamp(request.history, 0, api::kMaxChatHistory);
    api::ChatFrame history;
    history.type = frame::kMessages;
    history.channel = request.channel;
    for (ChatLine& line : storage_.ChatHistory(request.channel, count)) {
        if (line.id <= request.lastMessageId) continue;
        history.senders.push_back(std::move(line.senderName));
        history.messages.push_back(std::move(line.text));
    }
    if (!history.messages.empty()) conn->peer->Send(api::Encode(history));

    if (!first) return;
    api::ChatFrame joined;
    joined.type = frame::kUserSubscribed;
    joined.channel = request.channel;
    joined.user = user;
    Broadcast(request.channel, api::Encode(joined), connectionId);
}

void ChatHub::Publish(const std::string& connectionId, const api::ChatFrame& request) {
    auto conn = Find(connectionId);
    if (!conn) return;
    bool subscribed = false;
    {
        std::lock_guard lock(mutex_);
        subscribed = conn->channels.count(request.channel) > 0;
    }
    if (!subscribed || !storage_.IsChatMember(connectionId, request.channel))
        return Refuse(*conn->peer, api::chat_err::kNotSubscribed, "not subscribed to " + request.channel);
    bool prefixSent = false;
    std::string code;
    auto text = CleanText(request.message, &prefixSent, &code);
    if (!text) return Refuse(*conn->peer, code, "the message was not sent");

    // The rank is the server's: the sender's own position on the statistic that the session last
    // read the list around itself for, and only when the client asked for a rank.
    if (prefixSent) {
        if (auto statistic = storage_.SessionLadder(conn->sessionKey)) {
            if (auto pos = storage_.LeaderboardPosition(*statistic, conn->playerId)) {
                *text = std::string(api::kChatRankStart) + std::to_string(*pos + 1) +
                        std::string(api::kChatRankEnd) + *text;
            }
        }
    }
    ChatLine line{0, request.channel, conn->playerId, SenderName(conn->playerId), *text, core_->Now()};
    auto stored =
        storage_.PostChatLine(line, api::kChatBurstWindowMs, api::kChatBurstMessages, api::kMaxChatHistory);
    if (!stored) return Refuse(*conn->peer, api::chat_err::kTooFast, "at most 5 messages in 5 seconds");
    api::ChatFrame out;
    out.type = frame::kMessages;
    out.channel = request.channel;
    out.senders = {stored->senderName};
    out.messages = {stored->text};
    Broadcast(request.channel, api::Encode(out), {});
}

void ChatHub::Refuse(ChatPeer& peer, std::string_view code, std::string message) {
    api::ChatFrame f;
    f.type = frame::kRefused;
    f.error = std::string(code);
    f.message = std::move(message);
    peer.Send(api::Encode(f));
}

std::string ChatHub::SenderName(const std::string& playerId) {
    auto name = storage_.PlayerDisplayName(playerId);
    return name && !name->empty() ? *name : playerId;
}

void ChatHub::Broadcast(const std::string& channel, const std::string& frameText, const std::string& except) {
    DeliverLocal(channel, frameText, except);
    storage_.NotifyChat(json{
        {"origin", serverId_},
        {"kind", "frame"},
        {"channel", channel},
        {"frame", frameText},
        {"except", except}}.dump());
}

void ChatHub::DeliverLocal(const std::string& channel, const std::string& frameText,
                           const std::string& except) {
    std::vector<std::shared_ptr<ChatPeer>> to;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, c] : connections_) {
            if (id != except && c->channels.count(channel)) to.push_back(c->peer);
        }
    }
    for (auto& p : to) p->Send(frameText);
}

void ChatHub::Leaves(const std::vector<ChatMember>& rows) {
    for (const ChatMember& m : rows) {
        api::ChatFrame left;
        left.type = frame::kUserUnsubscribed;
        left.channel = m.channel;
        left.user = m.userName;
        Broadcast(m.channel, api::Encode(left), m.connectionId);
    }
}

void ChatHub::CloseSessionLocally(const std::string& sessionKey, const std::string& keep) {
    std::vector<std::shared_ptr<ChatPeer>> closing;
    {
        std::lock_guard lock(mutex_);
        for (auto it = connections_.begin(); it != connections_.end();) {
            if (it->first != keep && it->second->sessionKey == sessionKey) {
                closing.push_back(it->second->peer);
                closed_.insert(it->first);
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& p : closing) p->Close();
}

void ChatHub::Detach(const std::string& connectionId) {
    {
        std::lock_guard lock(mutex_);
        // A connection closed by its session's newer one still leaves: a subscribe it was handling
        // when the newer one swept the session's rows may have joined after that sweep.
        if (!connections_.erase(connectionId) && !closed_.erase(connectionId)) return;
    }
    try {
        Leaves(storage_.LeaveChat(connectionId));
    } catch (const StorageError&) {
        // The rows stay until the session's next connection removes them.
    }
}

void ChatHub::CloseAll() {
    std::map<std::string, std::shared_ptr<Connection>> all;
    std::set<std::string> closed;
    {
        std::lock_guard lock(mutex_);
        all.swap(connections_);
        closed.swap(closed_);
    }
    auto leave = [this](const std::string& id) {
        try {
            Leaves(storage_.LeaveChat(id));
        } catch (const StorageError&) {
            // The database is gone too: the rows stay until the session's next connection.
        }
    };
    for (const std::string& id : closed) leave(id);
    for (auto& [id, c] : all) {
        leave(id);
        c->peer->Close();
    }
}

void ChatHub::OnFeed(const std::string& payload) {
    json j = json::parse(payload, nullptr, false);
    if (!j.is_object() || j.value("origin", "") == serverId_) return;
    const std::string kind = j.value("kind", "");
    if (kind == "frame") {
        DeliverLocal(j.value("channel", ""), j.value("frame", ""), j.value("except", ""));
    } else if (kind == "kick") {
        CloseSessionLocally(j.value("session", ""), j.value("keep", ""));
    }
}

std::shared_ptr<ChatHub::Connection> ChatHub::Find(const std::string& connectionId) {
    std::lock_guard lock(mutex_);
    auto it = connections_.find(connectionId);
    return it == connections_.end() ? nullptr : it->second;
}

}  // namespace legion::server
