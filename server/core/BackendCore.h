// BackendCore: the backend's rules over a Storage, independent of the transport.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/core/Crypto.h"
#include "server/storage/Storage.h"

namespace legion::server {

// The game's products: the speed package and chest packages 1 to 5 (one-time), gem packs 1 to 6 and
// ticket packs 1 to 3 (consumable) and the subscription (one-time: it renews, it is not bought again).
std::vector<std::pair<std::string, bool>> DefaultStoreProducts();

struct CoreOptions {
    std::string titleId = "legion";
    // Login with a custom id is a development road: refused (403) unless set.
    bool allowCustomId = false;
    PasswordHasher::Cost hashCost = PasswordHasher::Cost::Interactive;
    int maxConcurrentHashes = 2;
    std::chrono::milliseconds hashWait{5000};  // then Busy (503)
    int maxSignInFailures = 5;                 // per name inside the window, then TooManyAttempts (429)
    int64_t failureWindowMs = 15 * 60 * 1000;
    int64_t authCodeTtlMs = 60 * 1000;
    TimeLimits session{24LL * 3600 * 1000, 30LL * 24 * 3600 * 1000};
    size_t minPasswordBytes = 8;
    size_t maxPasswordBytes = 1024;
    // The store's catalogue (what a platform store's console holds): the products a purchase may
    // name and whether each is one-time (owned once per device) rather than consumable.
    std::vector<std::pair<std::string, bool>> storeProducts = DefaultStoreProducts();
    // Unix time in milliseconds; tests set their own clock.
    std::function<int64_t()> nowMs;
};

struct Reply {
    int status = 200;
    std::string body;  // a JSON object
};

// Thread-safe: every call reads and writes through the storage only.
class BackendCore {
  public:
    BackendCore(std::shared_ptr<Storage> storage, CoreOptions options);

    // One call: the route, the bearer ticket ("" when none) and the JSON body. Unknown routes get 404;
    // bodies that do not decode 400; calls that need a session and have none (or an expired one) 401.
    Reply Handle(std::string_view route, const std::string& ticket, std::string_view body);

    Storage& storage() { return *storage_; }
    const CoreOptions& options() const { return options_; }
    int64_t Now() const;

  private:
    Reply SignIn(std::string_view body);
    Reply LoginWithAuthCode(std::string_view body);
    Reply LoginWithCustomId(std::string_view body);
    Reply GetTitleData(std::string_view body);
    Reply GetUserData(const std::string& caller, std::string_view body);
    Reply UpdateUserData(const std::string& caller, std::string_view body);
    Reply UpdateStatistics(const std::string& caller, std::string_view body);
    Reply GetLeaderboard(std::string_view body);
    Reply GetLeaderboardAround(const std::string& caller, const std::string& ticket, std::string_view body);
    Reply UpdateDisplayName(const std::string& caller, std::string_view body);
    Reply GetServerTime();
    Reply GetInventory(const std::string& caller);
    Reply UnlockContainer(const std::string& caller, std::string_view body);
    Reply StoreConfirm(std::string_view body);
    Reply StoreValidate(std::string_view body);
    Reply StoreFinish(std::string_view body);
    Reply StoreList(std::string_view body, bool unfinishedOnly);

    Reply StartSession(const std::string& playerId, bool newlyCreated);
    std::string NewPlayer(const std::optional<std::string>& accountId,
                          const std::optional<std::string>& customId, bool* created);

    std::shared_ptr<Storage> storage_;
    CoreOptions options_;
    PasswordHasher hasher_;
};

// UTC "yyyy-MM-ddTHH:mm:ss.fffZ" of a Unix time in milliseconds.
std::string FormatUtc(int64_t unixMs);

}  // namespace legion::server
