// ChatHub: the public chat's rules (sessions, channels, stamped senders, ranks, limits) over the
// Storage, independent of the WebSocket that carries its frames.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "server/api/Api.h"
#include "server/core/BackendCore.h"

namespace legion::server {

// One connection as the hub sees it. Both calls are thread-safe and return at once: Send queues one
// text frame, Close ends the connection (after the frames queued before it).
class ChatPeer {
  public:
    virtual ~ChatPeer() = default;
    virtual void Send(std::string frame) = 0;
    virtual void Close() = 0;
};

// Membership and history live in the storage, so every server process of one database sees the same
// channels; each process delivers to its own connections, and on PostgreSQL hears the others' events
// through the storage's feed. Thread-safe; the calls block on the storage (run them off the I/O
// threads).
class ChatHub {
  public:
    explicit ChatHub(std::shared_ptr<BackendCore> core);
    ~ChatHub();
    ChatHub(const ChatHub&) = delete;
    ChatHub& operator=(const ChatHub&) = delete;

    // A database failure never escapes these calls: a connect is refused, a frame answered with a
    // refusal (Internal), a leave left to the session's next connection.
    //
    // A new connection of the session `ticket`: empty (the connection is refused) without a valid
    // session. Closes the session's older connections (in every process) and sends the peer its
    // "connected" frame. Returns the connection id.
    std::string Attach(const std::string& ticket, std::shared_ptr<ChatPeer> peer);
    // One frame the client sent.
    void Receive(const std::string& connectionId, std::string_view frame);
    // The connection ended: it leaves its channels.
    void Detach(const std::string& connectionId);
    // Every connection of this process leaves and is closed (server shutdown).
    void CloseAll();

    // What the server sends in place of a typed text: any rank prefix the client wrote and every
    // other tag of the prefix removed, control characters dropped. Nullopt with the refusal's code in
    // *error (api::chat_err) when it is not UTF-8, empty or too long. *prefixSent: the client wrote one.
    static std::optional<std::string> CleanText(std::string_view text, bool* prefixSent, std::string* error);

  private:
    std::string AttachOrThrow(const std::string& ticket, std::shared_ptr<ChatPeer> peer);
    void ReceiveOrThrow(const std::string& connectionId, std::string_view frame);

    struct Connection {
        std::shared_ptr<ChatPeer> peer;
        std::string sessionKey;
        std::string playerId;
        std::set<std::string> channels;
    };

    void Subscribe(const std::string& connectionId, const api::ChatFrame& request);
    void Publish(const std::string& connectionId, const api::ChatFrame& request);
    void Refuse(ChatPeer& peer, std::string_view code, std::string message);
    // The name others see: the player's display name, else the player id.
    std::string SenderName(const std::string& playerId);
    // Sends the frame to this process's subscribers of the channel (but `except`) and tells the other
    // processes to do the same with theirs.
    void Broadcast(const std::string& channel, const std::string& frame, const std::string& except);
    void DeliverLocal(const std::string& channel, const std::string& frame, const std::string& except);
    void Leaves(const std::vector<ChatMember>& rows);
    void CloseSessionLocally(const std::string& sessionKey, const std::string& keep);
    void OnFeed(const std::string& payload);
    std::shared_ptr<Connection> Find(const std::string& connectionId);

    std::shared_ptr<BackendCore> core_;
    Storage& storage_;
    const std::string serverId_;  // tells this process's events from the others' on the feed
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Connection>> connections_;
    std::set<std::string> closed_;    // closed by a newer connection of their session, not yet detached
    std::unique_ptr<ChatFeed> feed_;  // last: it calls OnFeed until destroyed
};

}  // namespace legion::server
