// BackendCore: validation, sign-in, sessions and the data, leaderboard and name calls.
#include "server/core/BackendCore.h"

#include <ctime>

#include "server/api/Api.h"
#include "server/core/Names.h"
#include "server/core/Replies.h"

namespace legion::server {

namespace e = api::err;

namespace {

// Carries out the backend's calls: each handler decodes a JSON body, checks it, works through the
// storage and returns a status with a JSON reply. Handle is the entry; it serves the session-free
// routes first, then resolves the ticket to a player id that the remaining handlers receive as the
// caller. Getting a session takes two steps: SignIn checks the password and returns a short-lived
// auth code, and LoginWithAuthCode trades that code for a ticket, creating the player on first
// use. Codes and tickets reach the storage only as digests, so every lookup must hash the token
// the same way.
std::string UpperHex(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'f') c = char(c - 32);
    }
    return s;
}

}  // namespace

// Splits the time into whole seconds for the calendar part and the remainder for the fraction:
// 1500 gives "1970-01-01T00:00:01.500Z".
std::string FormatUtc(int64_t unixMs) {
    std::time_t secs = std::time_t(unixMs / 1000);
    std::tm tm{};
    // gmtime_r fills the caller's own tm. Plain gmtime shares one static buffer, which calls on
    // several worker threads would overwrite.
    gmtime_r(&secs, &tm);
    char buf[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(unixMs % 1000));
    return buf;
}

// hasher_ reads options_, the member, because the parameter has been moved from by then. This
// relies on options_ being declared before hasher_ in the class, since members are initialised in
// declaration order.
BackendCore::BackendCore(std::shared_ptr<Storage> storage, CoreOptions options)
    : storage_(std::move(storage)),
      options_(std::move(options)),
      hasher_(options_.hashCost, options_.maxConcurrentHashes) {
    // Fills in the system clock only when the caller set none, so Now() can call nowMs without a
    // check.
    if (!options_.nowMs) {
        options_.nowMs = [] {
            using namespace std::chrono;
            return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        };
    }
}

int64_t BackendCore::Now() const {
    return options_.nowMs();
}

// The order of checks decides the status: an unknown route gets 404 even without a ticket, and a
// known one gets 401 before its body is looked at. A StorageError from any handler ends as a 500
// reply here, so handlers need no catch of their own.
Reply BackendCore::Handle(std::string_view route, const std::string& ticket, std::string_view body) {
    try {
        // Calls without a session.
        if (route == api::kSignIn) return SignIn(body);
        if (route == api::kLoginWithAuthCode) return LoginWithAuthCode(body);
        if (route == api::kLoginWithCustomId) return LoginWithCustomId(body);
        if (route == api::kGetServerTime) return GetServerTime();
        if (route == api::kStoreConfirm) return StoreConfirm(body);
        if (route == api::kStoreValidate) return StoreValidate(body);
        if (route == api::kStoreFinish) return StoreFinish(body);
        if (route == api::kStorePending) return StoreList(body, true);
        if (route == api::kStoreRestore) return StoreList(body, false);

        // A new call that needs a session must be added both to this list and to the dispatch
        // below. Missing here, it gets 404; missing below, it falls through to the 403 meant for
        // kAddCurrency.
        bool known = route == api::kGetTitleData || route == api::kGetUserData ||
                     route == api::kUpdateUserData || route == api::kUpdateStatistics ||
                     route == api::kGetLeaderboard || route == api::kGetLeaderboardAround ||
                     route == api::kUpdateDisplayName || route == api::kGetInventory ||
                     route == api::kUnlockContainer || route == api::kAddCurrency;
        if (!known) return Error(404, e::kNotFound, "no such call");

        std::optional<std::string> caller;
        // An empty ticket skips the storage and leaves caller unset, which gives the same 401 as
        // an unknown or expired session.
        if (!ticket.empty()) caller = storage_->TouchSession(TokenDigest(ticket), Now(), options_.session);
        if (!caller) return Error(401, e::kNotAuthenticated, "no valid session");

        if (route == api::kGetTitleData) return GetTitleData(body);
        if (route == api::kGetUserData) return GetUserData(*caller, body);
        if (route == api::kUpdateUserData) return UpdateUserData(*caller, body);
        if (route == api::kUpdateStatistics) return UpdateStatistics(*caller, body);
        if (route == api::kGetLeaderboard) return GetLeaderboard(body);
        if (route == api::kGetLeaderboardAround) return GetLeaderboardAround(*caller, ticket, body);
        if (route == api::kUpdateDisplayName) return UpdateDisplayName(*caller, body);
        if (route == api::kGetInventory) return GetInventory(*caller);
        if (route == api::kUnlockContainer) return UnlockContainer(*caller, body);
        // Currency is granted only through validated receipts and gifts, never by the client.
        return Error(403, e::kForbidden, "currency cannot be added by a client");
    } catch (const StorageError& ex) {
        return Error(500, e::kInternal, std::string("storage: ") + ex.what());
    }
}

Reply BackendCore::SignIn(std::string_view body) {
    api::SignInRequest req;
    // Parse fills bad with the finished error reply when the body does not decode; the other
    // handlers use the same pattern.
    Reply bad;
    if (!Parse(body, req, bad)) return bad;
    if (!IsValidName(req.name)) return Error(400, e::kInvalidName, "account names are 3 to 16 characters");
    if (req.password.size() < options_.minPasswordBytes || req.password.size() > options_.maxPasswordBytes) {
        return Error(400, e::kInvalidPassword, "passwords are 8 to 1024 bytes");
    }
    // Accounts and failure counts are both stored under this key, not under the name as typed,
    // which is kept only for the new account's record.
    const std::string key = NameKey(req.name);
    const int64_t now = Now();
    // With the default limit of 5, five recorded failures inside the window make the sixth attempt
    // a 429, even with the right password. The check stands before the hashing, so blocked
    // attempts cost no hash, and it covers account creation too.
    if (storage_->SignInFailures(key, now, options_.failureWindowMs) >= options_.maxSignInFailures) {
        return Error(429, e::kTooManyAttempts, "too many failed sign-ins; try again later");
    }

    std::string accountId;
    if (req.create) {
        // This early look spares a costly hash for a name already taken. It cannot replace the
        // check on CreateAccount below, because another request may take the name while this one
        // is hashing.
        if (storage_->FindAccount(key)) return Error(409, e::kNameTaken, "that account name is taken");
        auto hash = hasher_.Hash(req.password, options_.hashWait);
        if (!hash) return Error(503, e::kBusy, "the server is busy; try again");
        Account a{key, req.name, *hash, UpperHex(RandomHex(8)), now};
        if (!storage_->CreateAccount(a)) return Error(409, e::kNameTaken, "that account name is taken");
        accountId = a.accountId;
    } else {
        auto account = storage_->FindAccount(key);
        // Three outcomes: true and false are the password's verdict, and empty means no hashing
        // turn came within hashWait. Starting at false sends an unknown account name down the
        // wrong-password path, with the same reply and a recorded failure.
        std::optional<bool> match = false;
        if (account) match = hasher_.Verify(account->passwordHash, req.password, options_.hashWait);
        // Must come before *match is read, and returns without recording a failure, since a busy
        // server says nothing about the password.
        if (!match) return Error(503, e::kBusy, "the server is busy; try again");
        if (!*match) {
            storage_->RecordSignInFailure(key, now, options_.failureWindowMs);
            return Error(401, e::kInvalidCredentials, "wrong account name or password");
        }
        // A successful sign-in resets the count, so earlier typing errors do not add up with later
        // ones.
        storage_->ClearSignInFailures(key);
        accountId = account->accountId;
    }

    api::SignInReply reply;
    // The code goes out in the reply in plain form, while the storage gets only its digest. With
    // the default of 60000 ms the client is told 60 seconds.
    reply.authCode = RandomHex(32);
    reply.expiresInSeconds = int(options_.authCodeTtlMs / 1000);
    storage_->StoreAuthCode(TokenDigest(reply.authCode), accountId, now + options_.authCodeTtlMs);
    return Ok(reply);
}

// Exactly one of the two ids is expected: with no accountId, customId is dereferenced. Returns the
// new player's id, or that of the player who already holds the link, with *created telling which.
// An empty string means neither worked, and both callers turn it into a 500.
std::string BackendCore::NewPlayer(const std::optional<std::string>& accountId,
                                   const std::optional<std::string>& customId, bool* created) {
    *created = false;
    std::string id = UpperHex(RandomHex(8));
    if (storage_->CreatePlayer(id, accountId, customId, Now())) {
        *created = true;
        return id;
    }
    // Another request linked the same account first (or, once in 2^64, the id was taken).
    auto existing =
        accountId ? storage_->FindPlayerByAccount(*accountId) : storage_->FindPlayerByCustomId(*customId);
    return existing.value_or(std::string());
}

Reply BackendCore::LoginWithAuthCode(std::string_view body) {
    api::LoginWithAuthCodeRequest req;
    Reply bad;
    if (!Parse(body, req, bad)) return bad;
    // Checked before the code is consumed, so a login naming the wrong title does not spend it.
    if (req.titleId != options_.titleId) return Error(400, e::kInvalidTitleId, "unknown title");
    if (req.authCode.empty()) return Error(401, e::kInvalidAuthCode, "no auth code");
    // Consuming looks the code up and spends it in one storage call, so a code serves one login. A
    // later failure, such as the 404 below, does not give it back, and the client has to sign in
    // again.
    auto accountId = storage_->ConsumeAuthCode(TokenDigest(req.authCode), Now());
    if (!accountId) return Error(401, e::kInvalidAuthCode, "the auth code is unknown, used or expired");
    auto player = storage_->FindPlayerByAccount(*accountId);
    bool created = false;
    // The first login of an account finds no player yet and creates one only if the client asked
    // for that.
    if (!player) {
        if (!req.createAccount) return Error(404, e::kNotFound, "no backend account for this sign-in");
        player = NewPlayer(accountId, std::nullopt, &created);
        if (player->empty()) return Error(500, e::kInternal, "could not create the backend account");
    }
    return StartSession(*player, created);
}

Reply BackendCore::LoginWithCustomId(std::string_view body) {
    // Refused before the body is decoded, so with the option off every request gets the same 403.
    if (!options_.allowCustomId) return Error(403, e::kForbidden, "custom ids are a development road");
    api::LoginWithCustomIdRequest req;
    Reply bad;
    if (!Parse(body, req, bad)) return bad;
    if (req.titleId != options_.titleId) return Error(400, e::kInvalidTitleId, "unknown title");
    if (req.customId.empty() || req.customId.size() > 100)
        return Error(400, e::kInvalidRequest, "bad custom id");
    auto player = storage_->FindPlayerByCustomId(req.customId);
    bool created = false;
    if (!player) {
        if (!req.createAccount) return Error(404, e::kNotFound, "no backend account for this id");
        player = NewPlayer(std::nullopt, req.customId, &created);
        if (player->empty()) return Error(500, e::kInternal, "could not create the backend account");
    }
    return StartSession(*player, created);
}

// Last step of both logins. The plain ticket exists only in this reply; the storage gets its
// digest, which Handle computes again from the ticket on each later call.
Reply BackendCore::StartSession(const std::string& playerId, bool newlyCreated) {
    api::LoginReply reply;
    reply.playerId = playerId;
    reply.sessionTicket = RandomHex(32);
    reply.newlyCreated = newlyCreated;
    storage_->CreateSession(TokenDigest(reply.sessionTicket), playerId, Now());
    return Ok(reply);
}

Reply BackendCore::GetTitleData(std::string_view body) {
    api::GetTitleDataRequest req;
    Reply bad;
    if (!Parse(body, req, bad)) return bad;
    api::TitleDataReply reply;
    for (auto& [k, v] : storage_->TitleData()) {
        // An empty key list means everything. Otherwise an entry is sent when some requested key
        // equals it, and requested keys that do not exist are simply absent from the reply.
        bool wanted = req.keys.empty();
        for (const auto& want : req.keys) wanted = wanted || want == k;
        if (wanted) reply.data.emplace_back(k, v);
    }
    return Ok(reply);
}

Reply BackendCore::GetUserData(const std::string& caller, std::string_view body) {
    api::GetUserDataRequest req;
    Reply bad;
    if (!Parse(body, req, bad)) return bad;
    for (const auto& k : req.keys) {
        if (!IsValidDataKey(k)) return Error(400, e::kInvalidKey, "bad key");
    }
    // An empty player id and the caller's own id both mean the caller's data, which is returned
    // without the filter below.
    const bool own = req.playerId.empty() || req.playerId == caller;
    const std::string& target = own ? caller : req.playerId;
    if (!own && !storage_->PlayerExists(target)) return Error(404, e::kNotFound, "no such player");
    PlayerData data = storage_->GetPlayerData(target, req.keys);
    api::UserDataReply reply;
    reply.dataVersion = data.dataVersion;
    for (auto& r : data.records) {
        // Another player's data: only the public record, and only when written public.
        if (!own && (r.key != api::kPublicRecordKey || r.permission != api::kPublic)) continue;
        reply.data.push_back({r.key, std::move(r.value), FormatUtc(r.updatedAtMs), r.permission});
    }
    return Ok(reply);
}

// Checks every entry before the single storage call, so one bad entry refuses the whole update and
// nothing is written.
Reply BackendCore::UpdateUserData(const std::string& caller, std::string_view body) {
    api::UpdateUserDataRequest req;
    Reply bad;
    if (!Parse(body, req, bad)) return bad;
    if (req.data.empty()) return Error(400, e::kInvalidRequest, "nothing to update");
    if (req.permission != api::kPublic && req.permission != api::kPrivate) {
        return Error(400, e::kInvalidRequest, "permission is Public or Private");
    }
    // Also bounds the pairwise duplicate search below, which compares each key with all those
    // before it.
    if (req.data.size() > size_t(api::kMaxKeysPerPlayer)) return Error(400, e::kInvalidKey, "too many keys");
    for (size_t i = 0; i < req.data.size(); ++i) {
        const auto& [k, v] = req.data[i];
        if (!IsValidDataKey(k)) return Error(400, e::kInvalidKey, "keys are [A-Za-z0-9_]{1,64}");
        for (size_t j = 0; j < i; ++j) {
            if (req.data[j].first == k) return Error(400, e::kInvalidKey, "key " + k + " given twice");
        }
        if (v.size() > api::kMaxValueBytes)
            return Error(400, e::kInvalidValue, "value of " + k + " over 512 KiB");
        if (v.find('\0') != std::string::npos)
            return Error(400, e::kInvalidValue, "value of " + k + " holds NUL");
        if (k == api::kPublicRecordKey && !api::IsJsonObject(v)) {
            return Error(400, e::kInvalidValue, "general_savedata must be a JSON object");
        }
    }
    int64_t version = 0;
    // The storage has the last word on what the request alone cannot show: whether baseVersion
    // still fits, and whether the new keys together with the stored ones stay within the limit.
    // version is sent back only on Ok, as the client's next base.
    switch (storage_->UpdatePlayerData(caller, req.baseVersion, req.data, req.permission, Now(),
                                       api::kMaxKeysPerPlayer, &version)) {
        case UpdateOutcome::Ok:
            return Ok(api::UpdateUserDataReply{version});
        case UpdateOutcome::VersionMismatch:
            return Error(409, e::kDataVersionMismatch, "the data changed since the given base version");
        case UpdateOutcome::TooManyKeys:
            return Error(400, e::kInvalidKey, "a player holds at most 16 keys");
        case UpdateOutcome::NoPlayer:
            break;
    }
    return Error(404, e::kNotFound, "no such player");
}

namespace {
// Statistic names follow the same rule as data keys.
bool IsValidStatisticName(const std::string& s) {
    return IsValidDataKey(s);
}

// Takes the rows by value so that their strings can be moved into the reply. Both leaderboard
// calls share it, and an empty result is a normal reply with no entries.
Reply Board(std::vector<RankedEntry> rows) {
    api::LeaderboardReply reply;
    for (auto& r : rows)
        reply.entries.push_back({std::move(r.playerId), std::move(r.displayName), r.position, r.value});
    return Ok(reply);
}
}  // namespace

Reply BackendCore::UpdateStatistics(const std::string& caller, std::string_view body) {
    api::UpdateStatisticsRequest req;
    Reply bad;
    if (!Parse(body, req, bad)) return bad;
    if (req.statistics.empty() || req.statistics.size() > 16) {
        return Error(400, e::kInvalidRequest, "1 to 16 statistics per update");
    }
    // All names are checked before the first one is submitted; in a single loop, a bad third name
    // would leave the first two already stored.
    for (const auto& s : req.statistics) {
        if (!IsValidStatisticName(s.name)) return Error(400, e::kInvalidRequest, "bad statistic name");
    }
    for (const auto& s : req.statistics) storage_->SubmitStatistic(s.name, caller, s.value);
    return Ok(api::EmptyReply{});
}

Reply BackendCore::GetLeaderboard(std::string_view body) {
    api::GetLeaderboardRequest req;
    Reply bad;
    if (!Parse(body, req, bad)) return bad;
    // startPosition counts from 0, the top of the board.
    if (!IsValidStatisticName(req.statistic) || req.startPosition < 0 || req.maxResults < 1 ||
        req.maxResults > api::kMaxLeaderboardEntries) {
        return Error(400, e::kInvalidRequest, "bad statistic, start or count");
    }
    return Board(storage_->LeaderboardTop(req.statistic, req.startPosition, req.maxResults));
}

Reply BackendCore::GetLeaderboardAround(const std::string& caller, const std::string& ticket,
                                        std::string_view body) {
    api::GetLeaderboardAroundRequest req;
    Reply bad;
    if (!Parse(body, req, bad)) return bad;
    if (!IsValidStatisticName(req.statistic) || req.maxResults < 1 ||
        req.maxResults > api::kMaxLeaderboardEntries) {
        return Error(400, e::kInvalidRequest, "bad statistic or count");
    }
    std::string target = req.playerId.empty() ? caller : req.playerId;
    if (target != caller && !storage_->PlayerExists(target))
        return Error(404, e::kNotFound, "no such player");
    // The list around oneself is where the game takes its chat rank from: the chat's rank follows it.
    if (target == caller) storage_->SetSessionLadder(TokenDigest(ticket), req.statistic);
    return Board(storage_->LeaderboardAround(req.statistic, target, req.maxResults));
}

Reply BackendCore::UpdateDisplayName(const std::string& caller, std::string_view body) {
    api::UpdateDisplayNameRequest req;
    Reply bad;
    if (!Parse(body, req, bad)) return bad;
    if (!IsValidName(req.displayName)) {
        return Error(400, e::kInvalidName, "names are 3 to 16 characters without control characters");
    }
    // The name is stored as typed, with its NameKey beside it for the comparison with other names;
    // false is reported as a name already taken.
    if (!storage_->SetDisplayName(caller, req.displayName, NameKey(req.displayName))) {
        return Error(409, e::kNameTaken, "that name is taken");
    }
    return Ok(api::DisplayNameReply{req.displayName});
}

// Needs no session, so a client can read the server's clock before it logs in.
Reply BackendCore::GetServerTime() {
    return Ok(api::ServerTimeReply{FormatUtc(Now())});
}

namespace {
api::InventoryItem WireItem(const Gift& g) {
    // Filled by position, so this order has to follow the field order of InventoryItem.
    return {g.itemId, g.instanceId, g.catalogVersion, g.remainingUses};
}
// Accepts 1 to 64 ASCII letters, digits, '_' or '-'. The ranges are spelled out so that the result
// does not depend on the locale, as isalnum would.
bool IsValidClaimId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char ch : id) {
        bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                  ch == '_' || ch == '-';
        if (!ok) return false;
    }
    return true;
}
}  // namespace

// The caller's gifts with uses left; currency lives in the player record, not here.
Reply BackendCore::GetInventory(const std::string& caller) {
    api::InventoryReply reply;
    for (const Gift& g : storage_->Gifts(caller)) reply.inventory.push_back(WireItem(g));
    return Ok(reply);
}

// One use of the caller's own gift. The client grants the goods before it asks (its save holds the
// claim id), so a lost answer is re-sent with the same id and must spend nothing more.
Reply BackendCore::UnlockContainer(const std::string& caller, std::string_view body) {
    api::UnlockContainerRequest req;
    Reply bad;
    if (!Parse(body, req, bad)) return bad;
    // The claim id is required, because without it a repeated request could not be told from a
    // second claim.
    if (req.itemInstanceId.empty() || req.itemInstanceId.size() > 64 || req.catalogVersion.size() > 64 ||
        !IsValidClaimId(req.claimId)) {
        return Error(400, e::kInvalidRequest, "bad instance id, catalog version or claim id");
    }
    Gift after;
    // after receives the gift's state for the reply in both successful cases. For a gift with 3
    // uses, a first claim leaves 2; the same claim id sent again is AlreadyApplied, still a
    // success, with the flag set to true and no further use spent.
    switch (storage_->ClaimGift(caller, req.catalogVersion, req.itemInstanceId, req.claimId, Now(), &after)) {
        case ClaimOutcome::Ok:
            return Ok(api::UnlockContainerReply{WireItem(after), false});
        case ClaimOutcome::AlreadyApplied:
            return Ok(api::UnlockContainerReply{WireItem(after), true});
        case ClaimOutcome::UsedUp:
            return Error(409, e::kGiftUsedUp, "no use of that gift is left");
        // Leaves the switch for the 404 below, which also gives the function a return value on
        // every path.
        case ClaimOutcome::NotFound:
            break;
    }
    return Error(404, e::kNotFound, "no such gift");
}

}  // namespace legion::server
