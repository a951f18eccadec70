// Api: the backend's wire format, shared by legion-server and the game's HTTP client.
#pragma once

// Every call is an HTTP POST of a JSON object to one of the routes below, answered with a JSON object.
// Calls made for a player carry the session ticket as "Authorization: Bearer <ticket>". A refusal is
// a non-2xx status with an ErrorReply body. Strings are UTF-8; numbers are 32-bit integers except the
// data versions. Only this header set is shared between the server and the engine, so it depends on
// nothing but the standard library; the JSON codecs live in Api.cpp.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace legion::api {

// Routes.
inline constexpr std::string_view kSignIn = "/v1/account/signin";             // SignInRequest -> SignInReply
inline constexpr std::string_view kLoginWithAuthCode = "/v1/login/authcode";  // -> LoginReply
inline constexpr std::string_view kLoginWithCustomId = "/v1/login/customid";  // -> LoginReply
inline constexpr std::string_view kGetTitleData = "/v1/title/get";            // -> TitleDataReply
inline constexpr std::string_view kGetUserData = "/v1/data/get";              // -> UserDataReply
inline constexpr std::string_view kUpdateUserData = "/v1/data/update";        // -> UpdateUserDataReply
inline constexpr std::string_view kUpdateStatistics = "/v1/statistics/update";       // -> EmptyReply
inline constexpr std::string_view kGetLeaderboard = "/v1/leaderboard/top";           // -> LeaderboardReply
inline constexpr std::string_view kGetLeaderboardAround = "/v1/leaderboard/around";  // -> LeaderboardReply
inline constexpr std::string_view kUpdateDisplayName = "/v1/profile/displayname";    // -> DisplayNameReply
inline constexpr std::string_view kGetServerTime = "/v1/time";                       // {} -> ServerTimeReply
inline constexpr std::string_view kGetInventory = "/v1/inventory/get";               // {} -> InventoryReply
inline constexpr std::string_view kAddCurrency = "/v1/inventory/addcurrency";        // always refused (403)
inline constexpr std::string_view kUnlockContainer =
    "/v1/inventory/unlock";  // UnlockContainerRequest -> Reply
// The store. Calls carry the device's store token instead of a session, so guests buy too. Confirm is
// the sandbox store's own side (what a platform store's servers do: charge, issue a receipt); the
// other calls are the game's: a receipt is trusted only once the server has checked it.
inline constexpr std::string_view kStoreConfirm =
    "/v1/store/confirm";  // StoreConfirmRequest -> StorePurchase
inline constexpr std::string_view kStoreValidate = "/v1/store/validate";  // -> StoreValidateReply
inline constexpr std::string_view kStoreFinish = "/v1/store/finish";      // StoreFinishRequest -> EmptyReply
inline constexpr std::string_view kStorePending =
    "/v1/store/pending";  // StoreDeviceRequest -> StorePurchases
inline constexpr std::string_view kStoreRestore =
    "/v1/store/restore";  // StoreDeviceRequest -> StorePurchases

// Limits the server enforces.
inline constexpr size_t kMaxBodyBytes = 1024 * 1024;  // larger bodies get 413
inline constexpr size_t kMaxValueBytes = 512 * 1024;  // one player-data value
inline constexpr int kMaxKeysPerPlayer = 16;
inline constexpr size_t kMaxKeyLength = 64;  // keys are [A-Za-z0-9_]{1,64}
inline constexpr int kMaxLeaderboardEntries = 100;
inline constexpr int kMinNameCodePoints = 3;
inline constexpr int kMaxNameCodePoints = 16;
// The one key other players may read, and only when it was written with kPublic; it must hold a JSON
// object.
inline constexpr std::string_view kPublicRecordKey = "general_savedata";
inline constexpr std::string_view kPublic = "Public";
inline constexpr std::string_view kPrivate = "Private";

// Error codes (ErrorReply::error), by HTTP status.
namespace err {
inline constexpr std::string_view kInvalidRequest = "InvalidRequest";          // 400 bad JSON or fields
inline constexpr std::string_view kInvalidTitleId = "InvalidTitleId";          // 400
inline constexpr std::string_view kInvalidName = "InvalidName";                // 400 length or characters
inline constexpr std::string_view kInvalidPassword = "InvalidPassword";        // 400 too short or long
inline constexpr std::string_view kInvalidKey = "InvalidKey";                  // 400 key syntax or count
inline constexpr std::string_view kInvalidValue = "InvalidValue";              // 400 too large, not an object
inline constexpr std::string_view kNotAuthenticated = "NotAuthenticated";      // 401 no or expired session
inline constexpr std::string_view kInvalidCredentials = "InvalidCredentials";  // 401 name or password
inline constexpr std::string_view kInvalidAuthCode = "InvalidAuthCode";        // 401 unknown, used, expired
inline constexpr std::string_view kForbidden = "Forbidden";                    // 403
inline constexpr std::string_view kNotFound = "NotFound";                      // 404 route or account
inline constexpr std::string_view kNameTaken = "NameTaken";                    // 409
inline constexpr std::string_view kDataVersionMismatch = "DataVersionMismatch";  // 409
inline constexpr std::string_view kGiftUsedUp = "GiftUsedUp";                    // 409 no use left
inline constexpr std::string_view kAlreadyOwned = "AlreadyOwned";                // 409 a one-time product
inline constexpr std::string_view kInvalidReceipt = "InvalidReceipt";            // 400 forged or mismatched
inline constexpr std::string_view kTransactionFinished = "TransactionFinished";  // 409 already granted
inline constexpr std::string_view kBodyTooLarge = "BodyTooLarge";                // 413
inline constexpr std::string_view kTooManyAttempts = "TooManyAttempts";          // 429
inline constexpr std::string_view kInternal = "Internal";                        // 500
inline constexpr std::string_view kBusy = "Busy";                                // 503
}  // namespace err

struct ErrorReply {
    std::string error;    // one of err::
    std::string message;  // for logs; never holds a password, code or ticket
};

struct EmptyReply {};

// The platform sign-in: the server's own accounts. A correct name and password (or a new account when
// `create` is set and the name is free) yields a single-use auth code that lives for a short time.
struct SignInRequest {
    std::string name;
    std::string password;
    bool create = false;
};
struct SignInReply {
    std::string authCode;
    int expiresInSeconds = 0;
};

struct LoginWithAuthCodeRequest {
    std::string titleId;
    std::string authCode;
    bool createAccount = false;
};
// Refused (403) unless the server runs with its development flag.
struct LoginWithCustomIdRequest {
    std::string titleId;
    std::string customId;
    bool createAccount = false;
};
struct LoginReply {
    std::string playerId;
    std::string sessionTicket;
    bool newlyCreated = false;
};

// Empty keys: every title data entry.
struct GetTitleDataRequest {
    std::vector<std::string> keys;
};
struct TitleDataReply {
    std::vector<std::pair<std::string, std::string>> data;  // sorted by key
};

// Empty playerId: the caller's own data. Another player's data yields only kPublicRecordKey, and only
// when it is public. Empty keys: every readable key.
struct GetUserDataRequest {
    std::string playerId;
    std::vector<std::string> keys;
};
struct UserDataRecord {
    std::string key;
    std::string value;
    std::string lastUpdated;  // UTC, "yyyy-MM-ddTHH:mm:ss.fffZ"
    std::string permission;   // kPublic or kPrivate
};
struct UserDataReply {
    std::vector<UserDataRecord> data;  // in the order the keys were asked for (sorted when none were)
    int64_t dataVersion = 0;           // the player's data version; 0 before the first update
};

// An update names the data version it was built on; a different current version is refused (409)
// and nothing is written. Accepted updates raise the version by one.
struct UpdateUserDataRequest {
    std::vector<std::pair<std::string, std::string>> data;
    std::string permission = std::string(kPrivate);
    int64_t baseVersion = 0;
};
struct UpdateUserDataReply {
    int64_t dataVersion = 0;
};

struct StatisticUpdate {
    std::string name;
    int32_t value = 0;
};
struct UpdateStatisticsRequest {
    std::vector<StatisticUpdate> statistics;
};

// Positions count from 0: higher values first, equal values in the order they were first submitted.
struct GetLeaderboardRequest {
    std::string statistic;
    int startPosition = 0;
    int maxResults = 10;
};
// The window of at most maxResults entries that holds the player (empty playerId: the caller); a
// player without a value stands as 0, after every earlier 0.
struct GetLeaderboardAroundRequest {
    std::string statistic;
    std::string playerId;
    int maxResults = 10;
};
struct LeaderboardEntry {
    std::string playerId;
    std::optional<std::string> displayName;
    int position = 0;
    int32_t value = 0;
};
struct LeaderboardReply {
    std::vector<LeaderboardEntry> entries;
    int version = 0;  // statistics are never reset, so always 0
};

// Names are unique ignoring case, 3 to 16 code points, without control characters.
struct UpdateDisplayNameRequest {
    std::string displayName;
};
struct DisplayNameReply {
    std::string displayName;
};

struct ServerTimeReply {
    std::string time;  // UTC, "yyyy-MM-ddTHH:mm:ss.fffZ"
};

struct InventoryItem {
    std::string itemId;
    std::string itemInstanceId;
    std::string catalogVersion;
    std::optional<int> remainingUses;
};
struct InventoryReply {
    std::vector<InventoryItem> inventory;
    std::vector<std::pair<std::string, int32_t>> virtualCurrency;
};

// Gift ids are "Kind_Amount"; claimId ([A-Za-z0-9_-]{1,64}, chosen by the client) is applied once per
// player, so a claim re-sent after a lost answer spends nothing more and answers alreadyApplied. Only
// the caller's own gifts can be claimed (another's: NotFound); no use left: GiftUsedUp.
struct UnlockContainerRequest {
    std::string catalogVersion;
    std::string itemInstanceId;
    std::string claimId;
};
struct UnlockContainerReply {
    InventoryItem item;  // as it stands after the claim
    bool alreadyApplied = false;
};

// Store tokens are the device's random secret (hex, 32 to 128 characters); the server keeps only
// their digest, the device id that receipts name.
inline constexpr size_t kMinStoreTokenLength = 32;
inline constexpr size_t kMaxStoreTokenLength = 128;

struct StoreConfirmRequest {
    std::string deviceToken;
    std::string productId;
};
// A confirmed purchase: the receipt is the server-signed record of product, device and time.
struct StorePurchase {
    std::string productId;
    std::string transactionId;
    std::string receipt;
};
struct StoreValidateRequest {
    std::string deviceToken;
    std::string productId;
    std::string receipt;
};
// A valid receipt of this device and product. A finished one is answered only for a one-time
// product (a restore or a replay: its flag, never its goods); a finished consumable is refused.
struct StoreValidateReply {
    std::string productId;
    std::string transactionId;
    bool oneTime = false;
    bool finished = false;
};
struct StoreFinishRequest {
    std::string deviceToken;
    std::string transactionId;
};
struct StoreDeviceRequest {
    std::string deviceToken;
};
struct StorePurchases {
    std::vector<StorePurchase> purchases;  // in the order they were made
};

struct AddCurrencyRequest {
    std::string virtualCurrency;
    int32_t amount = 0;
};

// The chat: a WebSocket upgrade (GET) of kChat carrying the session ticket as "Authorization: Bearer
// <ticket>"; a guest has no session and no chat. Frames are JSON text, one ChatFrame each, told apart
// by `type`. The server keeps one connection per session: a newer one closes the older.
//   server -> client: "connected" (user: the name others see, channels: every channel with its
//     count), "subscribed" (channel, ok; then its history as one "messages" frame), "messages"
//     (channel, senders, messages), "userSubscribed" / "userUnsubscribed" (channel, user; never about
//     oneself), "refused" (error, message: a publish the server did not take).
//   client -> server: "subscribe" (channel, history, lastMessageId, maxSubscribers: the limit of a
//     channel this subscription creates), "publish" (channel, message).
inline constexpr std::string_view kChat = "/v1/chat";
inline constexpr int kMaxChatCodePoints = 256;   // a typed text, without the rank prefix
inline constexpr int kMaxChatHistory = 100;      // lines kept per channel and asked on subscribe
inline constexpr int kChatBurstMessages = 5;     // at most this many messages per player ...
inline constexpr int kChatBurstWindowMs = 5000;  // ... inside this window
inline constexpr size_t kMaxChatFrameBytes = 16 * 1024;
// The rank prefix of a chat text: start tag, the sender's leaderboard position + 1, end tag. Only the
// server writes it: it strips one a client sent and writes the true rank in its place.
inline constexpr std::string_view kChatRankStart = "<zrRankingStart>";
inline constexpr std::string_view kChatRankEnd = "<zrRankingEnd>";

namespace chat_frame {
inline constexpr std::string_view kConnected = "connected";
inline constexpr std::string_view kSubscribed = "subscribed";
inline constexpr std::string_view kMessages = "messages";
inline constexpr std::string_view kUserSubscribed = "userSubscribed";
inline constexpr std::string_view kUserUnsubscribed = "userUnsubscribed";
inline constexpr std::string_view kRefused = "refused";
inline constexpr std::string_view kSubscribe = "subscribe";
inline constexpr std::string_view kPublish = "publish";
}  // namespace chat_frame

// Refusals of a publish ("refused" frames).
namespace chat_err {
inline constexpr std::string_view kTooLong = "TooLong";  // over kMaxChatCodePoints
inline constexpr std::string_view kEmpty = "Empty";      // nothing left to send
inline constexpr std::string_view kBadText = "BadText";  // not UTF-8
inline constexpr std::string_view kTooFast = "TooFast";  // over the burst limit
inline constexpr std::string_view kNotSubscribed = "NotSubscribed";
inline constexpr std::string_view kChannelFull = "ChannelFull";
inline constexpr std::string_view kBadChannel = "BadChannel";  // not "Channel" + a number
}  // namespace chat_err

struct ChatChannelState {
    std::string name;
    int subscribers = 0;
    int maxSubscribers = 0;  // 0: no limit
};
struct ChatFrame {
    std::string type;
    std::string channel;
    std::string user;
    std::vector<ChatChannelState> channels;
    std::vector<std::string> senders;
    std::vector<std::string> messages;
    int history = 0;
    int lastMessageId = 0;
    int maxSubscribers = 0;
    bool ok = false;
    std::string error;
    std::string message;
};

// Codecs. Encode never fails; Decode returns false (with a reason in *error when given) for text that
// is not a JSON object of the expected shape; unknown members are ignored, absent ones keep defaults.
#define LEGION_API_CODEC(T)         \
    std::string Encode(const T& v); \
    bool Decode(std::string_view text, T& out, std::string* error = nullptr);
LEGION_API_CODEC(ErrorReply)
LEGION_API_CODEC(EmptyReply)
LEGION_API_CODEC(SignInRequest)
LEGION_API_CODEC(SignInReply)
LEGION_API_CODEC(LoginWithAuthCodeRequest)
LEGION_API_CODEC(LoginWithCustomIdRequest)
LEGION_API_CODEC(LoginReply)
LEGION_API_CODEC(GetTitleDataRequest)
LEGION_API_CODEC(TitleDataReply)
LEGION_API_CODEC(GetUserDataRequest)
LEGION_API_CODEC(UserDataReply)
LEGION_API_CODEC(UpdateUserDataRequest)
LEGION_API_CODEC(UpdateUserDataReply)
LEGION_API_CODEC(UpdateStatisticsRequest)
LEGION_API_CODEC(GetLeaderboardRequest)
LEGION_API_CODEC(GetLeaderboardAroundRequest)
LEGION_API_CODEC(LeaderboardReply)
LEGION_API_CODEC(UpdateDisplayNameRequest)
LEGION_API_CODEC(DisplayNameReply)
LEGION_API_CODEC(ServerTimeReply)
LEGION_API_CODEC(InventoryReply)
LEGION_API_CODEC(UnlockContainerRequest)
LEGION_API_CODEC(UnlockContainerReply)
LEGION_API_CODEC(AddCurrencyRequest)
LEGION_API_CODEC(StoreConfirmRequest)
LEGION_API_CODEC(StorePurchase)
LEGION_API_CODEC(StoreValidateRequest)
LEGION_API_CODEC(StoreValidateReply)
LEGION_API_CODEC(StoreFinishRequest)
LEGION_API_CODEC(StoreDeviceRequest)
LEGION_API_CODEC(StorePurchases)
LEGION_API_CODEC(ChatFrame)
#undef LEGION_API_CODEC

// True for a JSON object text (the rule for kPublicRecordKey).
bool IsJsonObject(std::string_view text);

}  // namespace legion::api
