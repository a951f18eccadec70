// Storage: everything the backend keeps, behind one interface with an SQLite and a PostgreSQL engine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace legion::server {

// Thrown by every operation when the database fails (unreachable, corrupt, out of space); the server
// answers 500 and goes on. Outcomes a caller must handle (a name taken, a version moved on) are
// returned, never thrown.
struct StorageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Account {
    std::string nameKey;  // the case-folded name; unique
    std::string name;     // as typed at creation
    std::string passwordHash;
    std::string accountId;
    int64_t createdAtMs = 0;
};

struct StoredRecord {
    std::string key;
    std::string value;
    std::string permission;
    int64_t updatedAtMs = 0;
};

struct PlayerData {
    std::vector<StoredRecord> records;
    int64_t dataVersion = 0;
};

struct RankedEntry {
    std::string playerId;
    std::optional<std::string> displayName;
    int position = 0;
    int32_t value = 0;
};

enum class UpdateOutcome { Ok, VersionMismatch, TooManyKeys, NoPlayer };

// A gift in a player's inventory: item id "Kind_Amount", put there only by the admin command.
struct Gift {
    std::string itemId;
    std::string instanceId;
    std::string catalogVersion;
    int remainingUses = 0;
};

// Claiming one use of a gift. A claim id is applied once per player: repeating it changes nothing and
// answers AlreadyApplied.
enum class ClaimOutcome { Ok, AlreadyApplied, UsedUp, NotFound };

// One store purchase: issued when the store confirms it, finished when the game has granted it.
struct StoreTransaction {
    std::string transactionId;
    std::string deviceId;  // the digest of the device's store token
    std::string productId;
    bool oneTime = false;
    int64_t createdAtMs = 0;
    bool finished = false;
};

// Chat: channels with their subscriber limit, who is subscribed where (one row per connection and
// channel), and the recent lines of each channel.
struct ChatChannelRow {
    std::string name;
    int subscribers = 0;
    int maxSubscribers = 0;  // 0: no limit
};
struct ChatMember {
    std::string connectionId;  // one WebSocket connection (random, unique across processes)
    std::string channel;
    std::string sessionKey;  // the digest of the connection's session ticket
    std::string userName;    // as stamped when it joined
};
struct ChatLine {
    int64_t id = 0;  // rises with every line of the database
    std::string channel;
    std::string senderId;
    std::string senderName;
    std::string text;  // as delivered (with the rank prefix the server wrote, if any)
    int64_t atMs = 0;
};
enum class ChatJoinOutcome { Ok, Full };

// Events between the server processes of one database (PostgreSQL LISTEN/NOTIFY): alive until
// destroyed; the callback runs on the feed's own thread.
class ChatFeed {
  public:
    virtual ~ChatFeed() = default;
};

struct TimeLimits {
    int64_t sessionIdleMs = 0;
    int64_t sessionMaxMs = 0;
};

// All operations are safe to call from several threads and several processes at once: whatever two
// servers must agree on lives in the database, never in a process's memory. Every value reaches the
// database as a bound parameter.
class Storage {
  public:
    virtual ~Storage() = default;

    // Accounts of the sign-in. False when the name key (or the id) is taken.
    virtual bool CreateAccount(const Account& account) = 0;
    virtual std::optional<Account> FindAccount(const std::string& nameKey) = 0;

    // Failed sign-ins per name key inside a window that starts at the first failure.
    virtual int RecordSignInFailure(const std::string& nameKey, int64_t nowMs, int64_t windowMs) = 0;
    virtual int SignInFailures(const std::string& nameKey, int64_t nowMs, int64_t windowMs) = 0;
    virtual void ClearSignInFailures(const std::string& nameKey) = 0;

    // Single-use auth codes, stored by hash. Consume removes the code whatever its state and returns its
    // account only when it had not expired.
    virtual void StoreAuthCode(const std::string& codeHash, const std::string& accountId,
                               int64_t expiresAtMs) = 0;
    virtual std::optional<std::string> ConsumeAuthCode(const std::string& codeHash, int64_t nowMs) = 0;

    // Backend players, linked to a sign-in account or to a custom id. Create returns false when the
    // link (or the player id) already exists: the caller looks the player up again.
    virtual std::optional<std::string> FindPlayerByAccount(const std::string& accountId) = 0;
    virtual std::optional<std::string> FindPlayerByCustomId(const std::string& customId) = 0;
    virtual bool CreatePlayer(const std::string& playerId, const std::optional<std::string>& accountId,
                              const std::optional<std::string>& customId, int64_t nowMs) = 0;
    virtual bool PlayerExists(const std::string& playerId) = 0;

    // Sessions, stored by ticket hash. Touch returns the player while the session is neither idle past
    // sessionIdleMs nor older than sessionMaxMs, and deletes it once it is either.
    virtual void CreateSession(const std::string& ticketHash, const std::string& playerId, int64_t nowMs) = 0;
    virtual std::optional<std::string> TouchSession(const std::string& ticketHash, int64_t nowMs,
                                                    const TimeLimits& limits) = 0;

    virtual void SetTitleData(const std::string& key, const std::string& value) = 0;
    virtual bool DeleteTitleData(const std::string& key) = 0;
    virtual std::vector<std::pair<std::string, std::string>> TitleData() = 0;  // sorted by key

    // Player data. Empty keys: every record (sorted by key); otherwise the asked keys that exist, in the
    // asked order.
    virtual PlayerData GetPlayerData(const std::string& playerId, const std::vector<std::string>& keys) = 0;
    // Writes every record (one permission for all) when the player's version is baseVersion and the
    // player would hold at most maxKeys keys afterwards; raises the version by one. All or nothing.
    virtual UpdateOutcome UpdatePlayerData(const std::string& playerId, int64_t baseVersion,
                                           const std::vector<std::pair<std::string, std::string>>& records,
                                           const std::string& permission, int64_t nowMs, int maxKeys,
                                           int64_t* newVersion) = 0;

    // Statistics: one value per player and statistic. A changed value counts as a new submission for
    // the order of equal values; the same value keeps its place.
    virtual void SubmitStatistic(const std::string& statistic, const std::string& playerId,
                                 int32_t value) = 0;
    virtual std::vector<RankedEntry> LeaderboardTop(const std::string& statistic, int start, int max) = 0;
    // The window of at most max entries holding the player; without a value the player stands as 0
    // after every entry of 0 or more.
    virtual std::vector<RankedEntry> LeaderboardAround(const std::string& statistic,
                                                       const std::string& playerId, int max) = 0;

    // False when another player holds the same name key.
    virtual bool SetDisplayName(const std::string& playerId, const std::string& name,
                                const std::string& nameKey) = 0;

    // Gifts. Add is false when the instance id is taken. Gifts lists the gifts with uses left, oldest
    // first. Claim spends one use of the player's own gift (catalog version and instance id) under a
    // claim id, in one transaction; *after gets the gift as it stands afterwards.
    virtual bool AddGift(const std::string& playerId, const Gift& gift, int64_t nowMs) = 0;
    virtual std::vector<Gift> Gifts(const std::string& playerId) = 0;
    virtual ClaimOutcome ClaimGift(const std::string& playerId, const std::string& catalogVersion,
                                   const std::string& instanceId, const std::string& claimId, int64_t nowMs,
                                   Gift* after) = 0;

    // The store: the receipt signing key (kept in the database so that every server process signs
    // alike: `fresh` becomes the key when none exists yet), and the purchases per device.
    virtual std::string ReceiptKey(const std::string& fresh) = 0;
    // False when the transaction id is taken, or when a one-time product is already owned by the
    // device (then nothing is written).
    virtual bool CreateTransaction(const StoreTransaction& transaction) = 0;
    virtual std::optional<StoreTransaction> FindTransaction(const std::string& transactionId) = 0;
    // False when it was already finished or is unknown.
    virtual bool FinishTransaction(const std::string& transactionId) = 0;
    // The device's purchases in the order they were made: the unfinished ones, or the one-time ones.
    virtual std::vector<StoreTransaction> DeviceTransactions(const std::string& deviceId,
                                                             bool unfinishedOnly) = 0;

    // The leaderboard position (from 0) of the player on the statistic; none without an entry.
    virtual std::optional<int> LeaderboardPosition(const std::string& statistic,
                                                   const std::string& playerId) = 0;
    // The player's display name, none when never set (or no such player).
    virtual std::optional<std::string> PlayerDisplayName(const std::string& playerId) = 0;
    // The statistic of the session's latest read of the list around its own player (the rank a chat
    // message carries); none before the first.
    virtual void SetSessionLadder(const std::string& ticketHash, const std::string& statistic) = 0;
    virtual std::optional<std::string> SessionLadder(const std::string& ticketHash) = 0;

    // Chat channels in the order of their number ("Channel" + n), each with its subscriber count.
    virtual std::vector<ChatChannelRow> ChatChannels() = 0;
    // Subscribes the connection, creating the channel with maxIfNew when it does not exist; Full
    // (nothing written) when the channel holds its maximum already. Joining twice keeps one row.
    virtual ChatJoinOutcome JoinChat(const ChatMember& member, int maxIfNew, int64_t nowMs) = 0;
    // Removes the connection's rows (every channel); returns them.
    virtual std::vector<ChatMember> LeaveChat(const std::string& connectionId) = 0;
    // Removes the rows of the session's other connections (one connection per session); returns them.
    virtual std::vector<ChatMember> LeaveChatSession(const std::string& sessionKey,
                                                     const std::string& keepConnectionId) = 0;
    // Removes every member row (a server of one process starting: rows of its last run are stale).
    virtual void ClearChatMembers() = 0;
    virtual bool IsChatMember(const std::string& connectionId, const std::string& channel) = 0;
    // Stores a line unless its sender has stored maxInWindow lines in the windowMs before it (then
    // none); keeps the newest kept lines per channel (older ones go once they are a minute old).
    virtual std::optional<ChatLine> PostChatLine(const ChatLine& line, int64_t windowMs, int maxInWindow,
                                                 int kept) = 0;
    // The channel's last `count` lines, oldest first.
    virtual std::vector<ChatLine> ChatHistory(const std::string& channel, int count) = 0;
    // Sends a text to every process's feed (itself included); nothing on an engine of one process.
    virtual void NotifyChat(const std::string& payload) = 0;
    // Null on an engine of one process (SQLite): then there is nobody else to hear.
    virtual std::unique_ptr<ChatFeed> ListenChat(std::function<void(const std::string& payload)> onEvent) = 0;

    // Removes expired sessions, auth codes and stale failure windows; returns the rows removed.
    virtual int PurgeExpired(int64_t nowMs, const TimeLimits& limits, int64_t failureWindowMs) = 0;
};

// Opens "sqlite:PATH" or "postgresql://..." (also "postgres://"), creating the schema when missing.
// Null with a reason in *error for another form or a database that cannot be opened.
std::unique_ptr<Storage> OpenStorage(const std::string& url, std::string* error);

}  // namespace legion::server
