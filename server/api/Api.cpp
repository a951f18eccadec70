// Api: JSON codecs of the wire types over nlohmann::json.
#include "server/api/Api.h"

#include <nlohmann/json.hpp>

namespace legion::api {

using nlohmann::json;

namespace {

// A member present with the wrong type fails the whole decode; an absent one keeps its default.
struct BadShape {
    // The text DecodeWith copies into the caller's *error. The struct does not derive from
    // std::exception, so a handler for std::exception would miss it; the readers below may
    // therefore run only under DecodeWith, which catches it by this exact type.
    std::string what;
};

// Copies one member of j into out. The caller sets out to its default beforehand, because this
// function leaves it alone when there is nothing to read.
template <typename T>
void Read(const json& j, const char* name, T& out) {
    auto it = j.find(name);
    // JSON null counts as absent. {"maxResults": null} keeps the default of 10 instead of failing
    // as a wrong type.
    if (it == j.end() || it->is_null()) return;
    try {
        out = it->get<T>();
    } catch (const json::exception&) {
        // Rethrown as BadShape so that DecodeWith can catch it and the reason names the member,
        // e.g. "member 'keys' has the wrong type". For a member inside a list entry the text names
        // that member, not the list around it.
        throw BadShape{std::string("member '") + name + "' has the wrong type"};
    }
}

// Overload resolution prefers this version for std::optional fields because it is the more
// specialized template. It keeps "no value" apart from an empty one: a missing or null displayName
// leaves out unset, while "" sets it to an empty string.
template <typename T>
void Read(const json& j, const char* name, std::optional<T>& out) {
    auto it = j.find(name);
    // This check cannot be left to the inner Read. That one would return quietly on an absent
    // member, and the default-built v would then be stored as if it had been sent.
    if (it == j.end() || it->is_null()) return;
    T v{};
    Read(j, name, v);
    out = std::move(v);
}

// Reads an object of strings as pairs. nlohmann::json keeps object members sorted by key, so the
// pairs arrive in key order, whatever order the text had. They are appended, which relies on out
// being empty at the start.
void ReadPairs(const json& j, const char* name, std::vector<std::pair<std::string, std::string>>& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_object()) throw BadShape{std::string("member '") + name + "' is not an object"};
    for (auto& [k, v] : it->items()) {
        // Null gets no exemption here: {"data": null} is read as absent, but {"data": {"a": null}}
        // fails the decode.
        if (!v.is_string()) throw BadShape{"value of '" + k + "' is not a string"};
        out.emplace_back(k, v.get<std::string>());
    }
}

// Reads a list of objects, calling each(entry, value) to fill one T per entry in list order. A
// BadShape thrown by the callback passes straight through and fails the whole decode, so one bad
// entry rejects the list instead of being skipped.
template <typename T, typename F>
void ReadList(const json& j, const char* name, std::vector<T>& out, F each) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) throw BadShape{std::string("member '") + name + "' is not a list"};
    for (const json& e : *it) {
        if (!e.is_object()) throw BadShape{std::string("an entry of '") + name + "' is not an object"};
        // A fresh value for every entry, so members an entry leaves out get their defaults and not
        // what the previous entry held.
        T v{};
        each(e, v);
        out.push_back(std::move(v));
    }
}

// The writing side of ReadPairs. Starting from json::object() makes an empty list come out as {}
// and not null. Assigning by key means that of two pairs with the same key the later one wins.
json Pairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
    json o = json::object();
    for (const auto& [k, v] : pairs) o[k] = v;
    return o;
}

// The frame shared by all LEGION_DECODE bodies: parse, check for an object, fill a value, hand it
// over. The error pointer may be null, and *error is written only on failure, so the return value
// is what tells success.
template <typename T, typename F>
bool DecodeWith(std::string_view text, T& out, std::string* error, F fill) {
    // The last argument turns parser exceptions off. Malformed text then yields a discarded value,
    // which the next line tests.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    // Filling a local value keeps out untouched on failure. If the third member is refused, the
    // two already read are dropped along with v.
    T v{};
    try {
        // Only BadShape is turned into a false return, so a body that wants to refuse its input
        // has to throw that type.
        fill(j, v);
    } catch (const BadShape& e) {
        if (error) *error = e.what;
        return false;
    }
    out = std::move(v);
    return true;
}

std::string Dump(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

// Defines Decode for T, with body running in a lambda that captures nothing and so sees just j and
// v. The preprocessor splits arguments at commas, and only parentheses protect them: a bare comma
// inside braces, square brackets or angle brackets would break the call. Lists of template
// arguments or multiple declarators in a body need care for that reason.
#define LEGION_DECODE(T, body)                                                  \
    bool Decode(std::string_view text, T& out, std::string* error) {            \
        return DecodeWith(text, out, error, [](const json& j, T& v) { body; }); \
    }

std::string Encode(const ErrorReply& v) {
    // The nested braces become a JSON object because each inner pair starts with a string;
    // nlohmann::json would otherwise build an array. The same form is used throughout the
    // encoders.
    return Dump({{"error", v.error}, {"message", v.message}});
}
LEGION_DECODE(ErrorReply, Read(j, "error", v.error); Read(j, "message", v.message))

std::string Encode(const EmptyReply&) {
    return "{}";
}
// The casts silence unused-parameter warnings. DecodeWith still requires an object, so "{}" and
// {"x": 1} pass while "[]" fails.
LEGION_DECODE(EmptyReply, (void)j; (void)v)

std::string Encode(const SignInRequest& v) {
    // Members come out sorted by name, not in the order written here: create, name, password.
    // Readers look members up by name, so the order carries no meaning.
    return Dump({{"name", v.name}, {"password", v.password}, {"create", v.create}});
}
LEGION_DECODE(SignInRequest, Read(j, "name", v.name); Read(j, "password", v.password);
              Read(j, "create", v.create))

std::string Encode(const SignInReply& v) {
    return Dump({{"authCode", v.authCode}, {"expiresInSeconds", v.expiresInSeconds}});
}
LEGION_DECODE(SignInReply, Read(j, "authCode", v.authCode); Read(j, "expiresInSeconds", v.expiresInSeconds))

std::string Encode(const LoginWithAuthCodeRequest& v) {
    return Dump({{"titleId", v.titleId}, {"authCode", v.authCode}, {"createAccount", v.createAccount}});
}
LEGION_DECODE(LoginWithAuthCodeRequest, Read(j, "titleId", v.titleId); Read(j, "authCode", v.authCode);
              Read(j, "createAccount", v.createAccount))

std::string Encode(const LoginWithCustomIdRequest& v) {
    return Dump({{"titleId", v.titleId}, {"customId", v.customId}, {"createAccount", v.createAccount}});
}
LEGION_DECODE(LoginWithCustomIdRequest, Read(j, "titleId", v.titleId); Read(j, "customId", v.customId);
              Read(j, "createAccount", v.createAccount))

std::string Encode(const LoginReply& v) {
    return Dump(
        {{"playerId", v.playerId}, {"sessionTicket", v.sessionTicket}, {"newlyCreated", v.newlyCreated}});
}
LEGION_DECODE(LoginReply, Read(j, "playerId", v.playerId); Read(j, "sessionTicket", v.sessionTicket);
              Read(j, "newlyCreated", v.newlyCreated))

std::string Encode(const GetTitleDataRequest& v) {
    return Dump({{"keys", v.keys}});
}
// The conversion covers the whole vector, so a single key that is not a string fails the decode.
// An absent list and [] both leave keys empty, which the request defines as asking for everything.
LEGION_DECODE(GetTitleDataRequest, Read(j, "keys", v.keys))

std::string Encode(const TitleDataReply& v) {
    return Dump({{"data", Pairs(v.data)}});
}
LEGION_DECODE(TitleDataReply, ReadPairs(j, "data", v.data))

std::string Encode(const GetUserDataRequest& v) {
    return Dump({{"playerId", v.playerId}, {"keys", v.keys}});
}
LEGION_DECODE(GetUserDataRequest, Read(j, "playerId", v.playerId); Read(j, "keys", v.keys))

// The records travel as a list so that the order of the asked keys survives.
std::string Encode(const UserDataReply& v) {
    // Built as an explicit array, so a player without records gets [] and not null.
    json list = json::array();
    for (const auto& r : v.data) {
        list.push_back({{"key", r.key},
                        {"value", r.value},
                        {"lastUpdated", r.lastUpdated},
                        {"permission", r.permission}});
    }
    return Dump({{"data", list}, {"dataVersion", v.dataVersion}});
}
LEGION_DECODE(UserDataReply, ReadList(j, "data", v.data,
                                      [](const json& e, UserDataRecord& r) {
                                          Read(e, "key", r.key);
                                          Read(e, "value", r.value);
                                          Read(e, "lastUpdated", r.lastUpdated);
                                          Read(e, "permission", r.permission);
                                      });
              Read(j, "dataVersion", v.dataVersion))

// The update's data is a list of pairs too: a JSON object would not keep the writer's key order.
std::string Encode(const UpdateUserDataRequest& v) {
    json list = json::array();
    // Two pairs with the same key both stay in the list, where an object would have merged them.
    for (const auto& [k, val] : v.data) list.push_back({{"key", k}, {"value", val}});
    return Dump({{"data", list}, {"permission", v.permission}, {"baseVersion", v.baseVersion}});
}
// ReadList needs a type with named fields, so UserDataRecord serves as a carrier for key and value
// before both are moved into pairs; its other two fields stay unused. With permission absent the
// update stays kPrivate, and with baseVersion absent it claims version 0, the state before a
// player's first update.
LEGION_DECODE(UpdateUserDataRequest, std::vector<UserDataRecord> recs;
              ReadList(j, "data", recs,
                       [](const json& e, UserDataRecord& r) {
                           Read(e, "key", r.key);
                           Read(e, "value", r.value);
                       });
              for (auto& r
                   : recs) v.data.emplace_back(std::move(r.key), std::move(r.value));
              Read(j, "permission", v.permission); Read(j, "baseVersion", v.baseVersion))

std::string Encode(const UpdateUserDataReply& v) {
    return Dump({{"dataVersion", v.dataVersion}});
}
LEGION_DECODE(UpdateUserDataReply, Read(j, "dataVersion", v.dataVersion))

std::string Encode(const UpdateStatisticsRequest& v) {
    json list = json::array();
    for (const auto& s : v.statistics) list.push_back({{"name", s.name}, {"value", s.value}});
    return Dump({{"statistics", list}});
}
LEGION_DECODE(UpdateStatisticsRequest,
              ReadList(j, "statistics", v.statistics, [](const json& e, StatisticUpdate& s) {
                  Read(e, "name", s.name);
                  Read(e, "value", s.value);
              }))

std::string Encode(const GetLeaderboardRequest& v) {
    return Dump(
        {{"statistic", v.statistic}, {"startPosition", v.startPosition}, {"maxResults", v.maxResults}});
}
// Types are checked here, ranges are not: a startPosition of -1 or a maxResults of 5000 decodes as
// sent, and whoever uses the request has to apply kMaxLeaderboardEntries.
LEGION_DECODE(GetLeaderboardRequest, Read(j, "statistic", v.statistic);
              Read(j, "startPosition", v.startPosition); Read(j, "maxResults", v.maxResults))

std::string Encode(const GetLeaderboardAroundRequest& v) {
    return Dump({{"statistic", v.statistic}, {"playerId", v.playerId}, {"maxResults", v.maxResults}});
}
LEGION_DECODE(GetLeaderboardAroundRequest, Read(j, "statistic", v.statistic); Read(j, "playerId", v.playerId);
              Read(j, "maxResults", v.maxResults))

std::string Encode(const LeaderboardReply& v) {
    json list = json::array();
    for (const auto& e : v.entries) {
        json o = {{"playerId", e.playerId}, {"position", e.position}, {"value", e.value}};
        // Written only when set, so a player without a name has no such member and the optional
        // Read on the other side leaves it unset.
        if (e.displayName) o["displayName"] = *e.displayName;
        list.push_back(std::move(o));
    }
    return Dump({{"entries", list}, {"version", v.version}});
}
LEGION_DECODE(LeaderboardReply, ReadList(j, "entries", v.entries,
                                         [](const json& e, LeaderboardEntry& r) {
                                             Read(e, "playerId", r.playerId);
                                             Read(e, "displayName", r.displayName);
                                             Read(e, "position", r.position);
                                             Read(e, "value", r.value);
                                         });
              Read(j, "version", v.version))

std::string Encode(const UpdateDisplayNameRequest& v) {
    return Dump({{"displayName", v.displayName}});
}
LEGION_DECODE(UpdateDisplayNameRequest, Read(j, "displayName", v.displayName))

std::string Encode(const DisplayNameReply& v) {
    return Dump({{"displayName", v.displayName}});
}
LEGION_DECODE(DisplayNameReply, Read(j, "displayName", v.displayName))

std::string Encode(const ServerTimeReply& v) {
    return Dump({{"time", v.time}});
}
LEGION_DECODE(ServerTimeReply, Read(j, "time", v.time))

namespace {
// Shared by the inventory list and the unlock reply, so an item has the same shape in both. A
// change here needs the matching change in ReadItem.
json ItemJson(const InventoryItem& i) {
    json o = {
        {"itemId", i.itemId}, {"itemInstanceId", i.itemInstanceId}, {"catalogVersion", i.catalogVersion}};
    // The test is for presence, not for zero: a count of 0 is written as 0, and an item without a
    // count has no member at all.
    if (i.remainingUses) o["remainingUses"] = *i.remainingUses;
    return o;
}
// The (entry, value) signature lets ReadList take this function directly as its callback, and the
// unlock reply calls it on its single item.
void ReadItem(const json& e, InventoryItem& i) {
    Read(e, "itemId", i.itemId);
    Read(e, "itemInstanceId", i.itemInstanceId);
    Read(e, "catalogVersion", i.catalogVersion);
    Read(e, "remainingUses", i.remainingUses);
}
}  // namespace

std::string Encode(const InventoryReply& v) {
    json items = json::array();
    for (const auto& i : v.inventory) items.push_back(ItemJson(i));
    json currency = json::object();
    // An object keyed by currency code, so decoding returns the currencies sorted by code and a
    // repeated code keeps its last amount.
    for (const auto& [code, amount] : v.virtualCurrency) currency[code] = amount;
    return Dump({{"inventory", items}, {"virtualCurrency", currency}});
}
LEGION_DECODE(
    InventoryReply, ReadList(j, "inventory", v.inventory, ReadItem);
    if (auto it = j.find("virtualCurrency"); it != j.end() && it->is_object()) {
        // ReadPairs does not fit here because it demands string values, while these are integers.
        for (auto& [code, amount] : it->items()) {
            // Tested before the conversion because get<int32_t> would accept a fraction and cut it
            // off; 1.5, "5" and null are refused by this check.
            if (!amount.is_number_integer()) throw BadShape{"currency '" + code + "' is not a number"};
            v.virtualCurrency.emplace_back(code, amount.get<int32_t>());
        }
    })

std::string Encode(const UnlockContainerRequest& v) {
    return Dump(
        {{"catalogVersion", v.catalogVersion}, {"itemInstanceId", v.itemInstanceId}, {"claimId", v.claimId}});
}
LEGION_DECODE(UnlockContainerRequest, Read(j, "catalogVersion", v.catalogVersion);
              Read(j, "itemInstanceId", v.itemInstanceId); Read(j, "claimId", v.claimId))

std::string Encode(const UnlockContainerReply& v) {
    return Dump({{"item", ItemJson(v.item)}, {"alreadyApplied", v.alreadyApplied}});
}
// The item is a nested object, so ReadItem is given *it and not j. The check against end() has to
// come before that dereference; with no item in the text, v.item keeps its defaults.
LEGION_DECODE(UnlockContainerReply,
              if (auto it = j.find("item"); it != j.end() && it->is_object()) ReadItem(*it, v.item);
              Read(j, "alreadyApplied", v.alreadyApplied))

std::string Encode(const AddCurrencyRequest& v) {
    return Dump({{"virtualCurrency", v.virtualCurrency}, {"amount", v.amount}});
}
LEGION_DECODE(AddCurrencyRequest, Read(j, "virtualCurrency", v.virtualCurrency); Read(j, "amount", v.amount))

std::string Encode(const StoreConfirmRequest& v) {
    return Dump({{"deviceToken", v.deviceToken}, {"productId", v.productId}});
}
LEGION_DECODE(StoreConfirmRequest, Read(j, "deviceToken", v.deviceToken); Read(j, "productId", v.productId))

namespace {
// One shape for a purchase, whether sent alone as the confirm answer or inside the StorePurchases
// list; ReadPurchase is its counterpart for both.
json PurchaseJson(const StorePurchase& v) {
    return {{"productId", v.productId}, {"transactionId", v.transactionId}, {"receipt", v.receipt}};
}
void ReadPurchase(const json& j, StorePurchase& v) {
    Read(j, "productId", v.productId);
    Read(j, "transactionId", v.transactionId);
    Read(j, "receipt", v.receipt);
}
}  // namespace

std::string Encode(const StorePurchase& v) {
    return Dump(PurchaseJson(v));
}
LEGION_DECODE(StorePurchase, ReadPurchase(j, v))

std::string Encode(const StoreValidateRequest& v) {
    return Dump({{"deviceToken", v.deviceToken}, {"productId", v.productId}, {"receipt", v.receipt}});
}
LEGION_DECODE(StoreValidateRequest, Read(j, "deviceToken", v.deviceToken); Read(j, "productId", v.productId);
              Read(j, "receipt", v.receipt))

std::string Encode(const StoreValidateReply& v) {
    return Dump({{"productId", v.productId},
                 {"transactionId", v.transactionId},
                 {"oneTime", v.oneTime},
                 {"finished", v.finished}});
}
LEGION_DECODE(StoreValidateReply, Read(j, "productId", v.productId);
              Read(j, "transactionId", v.transactionId); Read(j, "oneTime", v.oneTime);
              Read(j, "finished", v.finished))

std::string Encode(const StoreFinishRequest& v) {
    return Dump({{"deviceToken", v.deviceToken}, {"transactionId", v.transactionId}});
}
LEGION_DECODE(StoreFinishRequest, Read(j, "deviceToken", v.deviceToken);
              Read(j, "transactionId", v.transactionId))

std::string Encode(const StoreDeviceRequest& v) {
    return Dump({{"deviceToken", v.deviceToken}});
}
LEGION_DECODE(StoreDeviceRequest, Read(j, "deviceToken", v.deviceToken))

std::string Encode(const StorePurchases& v) {
    json list = json::array();
    // Appending to an array keeps the order of the purchases, which StorePurchases promises.
    for (const auto& p : v.purchases) list.push_back(PurchaseJson(p));
    return Dump({{"purchases", list}});
}
LEGION_DECODE(StorePurchases, ReadList(j, "purchases", v.purchases, ReadPurchase))

std::string Encode(const ChatFrame& v) {
    // Only the members a frame of its type uses are written.
    json j = {{"type", v.type}};
    // Channel and user depend on being non-empty, not on the frame's type, so any frame that sets
    // them carries them.
    if (!v.channel.empty()) j["channel"] = v.channel;
    if (!v.user.empty()) j["user"] = v.user;
    // The type decides here, not the content: a "connected" frame with no channels still carries
    // an empty list.
    if (v.type == chat_frame::kConnected) {
        json list = json::array();
        for (const auto& c : v.channels)
            list.push_back(
                {{"name", c.name}, {"subscribers", c.subscribers}, {"maxSubscribers", c.maxSubscribers}});
        j["channels"] = list;
    }
    if (v.type == chat_frame::kMessages) {
        j["senders"] = v.senders;
        j["messages"] = v.messages;
    }
    if (v.type == chat_frame::kSubscribe) {
        // Zeros are written out too, so a "subscribe" frame shows all three numbers even when they
        // equal the defaults.
        j["history"] = v.history;
        j["lastMessageId"] = v.lastMessageId;
        j["maxSubscribers"] = v.maxSubscribers;
    }
    // Written for false as well, so a failed subscription is explicit. On other frames the member
    // is missing and decodes as false.
    if (v.type == chat_frame::kSubscribed) j["ok"] = v.ok;
    if (v.type == chat_frame::kPublish) j["message"] = v.message;
    // Keyed on the error text and not on the "refused" type. A refusal must therefore set error,
    // or its message is left out as well.
    if (!v.error.empty()) {
        j["error"] = v.error;
        j["message"] = v.message;
    }
    return Dump(j);
}
// Reads every member whatever the type says, and does not check type itself: an unknown or missing
// one still decodes. The receiver has to branch on type and treat members foreign to it as
// defaults. A member of the wrong JSON type fails the frame even if its type has no use for it.
LEGION_DECODE(ChatFrame, Read(j, "type", v.type); Read(j, "channel", v.channel); Read(j, "user", v.user);
              ReadList(j, "channels", v.channels,
                       [](const json& e, ChatChannelState& c) {
                           Read(e, "name", c.name);
                           Read(e, "subscribers", c.subscribers);
                           Read(e, "maxSubscribers", c.maxSubscribers);
                       });
              Read(j, "senders", v.senders); Read(j, "messages", v.messages); Read(j, "history", v.history);
              Read(j, "lastMessageId", v.lastMessageId); Read(j, "maxSubscribers", v.maxSubscribers);
              Read(j, "ok", v.ok); Read(j, "error", v.error); Read(j, "message", v.message))

bool IsJsonObject(std::string_view text) {
    // The whole text has to parse, so "{}" passes while "[]", an empty text and an object followed
    // by further characters do not. The parsed value is discarded; callers that need the members
    // have to parse again.
    json j = json::parse(text, nullptr, false);
    return !j.is_discarded() && j.is_object();
}

}  // namespace legion::api
