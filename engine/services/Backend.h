// Backend: the client of the game's backend service (sessions, title and player data, leaderboards,
// display names, inventory), and LocalBackend, the stand-in that answers "not available".
#pragma once

#include <string>
#include <vector>

#include "engine/services/MainThreadQueue.h"
#include "engine/services/ServiceError.h"
#include "server/api/Api.h"

namespace engine {

// Unlocking a container item of the player's inventory (a gift): one use is spent under the request's
// claim id, which the backend applies once (a re-sent claim answers alreadyApplied).
using UnlockContainerRequest = legion::api::UnlockContainerRequest;
using UnlockContainerReply = legion::api::UnlockContainerReply;
struct AddCurrencyReply {
    std::string virtualCurrency;
    int32_t balance = 0;
    int32_t balanceChange = 0;
};

// Requests and answers are the wire records of server/api/Api.h. Every request answers exactly once
// (see ServiceError.h); a request made without a session answers with the backend's
// "NotAuthenticated". The server's time is read through SecureClock. Main thread only.
class Backend {
  public:
    virtual ~Backend() = default;

    // True from a successful login for the rest of the run (nothing signs out).
    virtual bool IsClientLoggedIn() const = 0;
    // The player id of the session; empty before a login.
    virtual std::string PlayerId() const = 0;

    virtual void LoginWithAuthCode(const legion::api::LoginWithAuthCodeRequest& request,
                                   OnAnswer<legion::api::LoginReply> onAnswer, OnError onError) = 0;
    virtual void LoginWithCustomId(const legion::api::LoginWithCustomIdRequest& request,
                                   OnAnswer<legion::api::LoginReply> onAnswer, OnError onError) = 0;
    virtual void GetTitleData(const legion::api::GetTitleDataRequest& request,
                              OnAnswer<legion::api::TitleDataReply> onAnswer, OnError onError) = 0;
    // The caller's own data (empty playerId) or another player's public record.
    virtual void GetUserData(const legion::api::GetUserDataRequest& request,
                             OnAnswer<legion::api::UserDataReply> onAnswer, OnError onError) = 0;
    virtual void UpdateUserData(const legion::api::UpdateUserDataRequest& request,
                                OnAnswer<legion::api::UpdateUserDataReply> onAnswer, OnError onError) = 0;
    virtual void UpdateStatistics(const legion::api::UpdateStatisticsRequest& request,
                                  OnAnswer<legion::api::EmptyReply> onAnswer, OnError onError) = 0;
    virtual void GetLeaderboard(const legion::api::GetLeaderboardRequest& request,
                                OnAnswer<legion::api::LeaderboardReply> onAnswer, OnError onError) = 0;
    virtual void GetLeaderboardAround(const legion::api::GetLeaderboardAroundRequest& request,
                                      OnAnswer<legion::api::LeaderboardReply> onAnswer, OnError onError) = 0;
    virtual void UpdateDisplayName(const legion::api::UpdateDisplayNameRequest& request,
                                   OnAnswer<legion::api::DisplayNameReply> onAnswer, OnError onError) = 0;
    virtual void GetInventory(OnAnswer<legion::api::InventoryReply> onAnswer, OnError onError) = 0;
    virtual void UnlockContainer(const UnlockContainerRequest& request,
                                 OnAnswer<UnlockContainerReply> onAnswer, OnError onError) = 0;
    virtual void AddCurrency(const legion::api::AddCurrencyRequest& request,
                             OnAnswer<AddCurrencyReply> onAnswer, OnError onError) = 0;
};

// No backend: never logged in; every request answers kNotAvailable through `queue`.
class LocalBackend final : public Backend {
  public:
    explicit LocalBackend(MainThreadQueue& queue = MainThreadQueue::Main()) : queue_(queue) {}

    bool IsClientLoggedIn() const override { return false; }
    std::string PlayerId() const override { return {}; }

    void LoginWithAuthCode(const legion::api::LoginWithAuthCodeRequest&, OnAnswer<legion::api::LoginReply>,
                           OnError onError) override;
    void LoginWithCustomId(const legion::api::LoginWithCustomIdRequest&, OnAnswer<legion::api::LoginReply>,
                           OnError onError) override;
    void GetTitleData(const legion::api::GetTitleDataRequest&, OnAnswer<legion::api::TitleDataReply>,
                      OnError onError) override;
    void GetUserData(const legion::api::GetUserDataRequest&, OnAnswer<legion::api::UserDataReply>,
                     OnError onError) override;
    void UpdateUserData(const legion::api::UpdateUserDataRequest&, OnAnswer<legion::api::UpdateUserDataReply>,
                        OnError onError) override;
    void UpdateStatistics(const legion::api::UpdateStatisticsRequest&, OnAnswer<legion::api::EmptyReply>,
                          OnError onError) override;
    void GetLeaderboard(const legion::api::GetLeaderboardRequest&, OnAnswer<legion::api::LeaderboardReply>,
                        OnError onError) override;
    void GetLeaderboardAround(const legion::api::GetLeaderboardAroundRequest&,
                              OnAnswer<legion::api::LeaderboardReply>, OnError onError) override;
    void UpdateDisplayName(const legion::api::UpdateDisplayNameRequest&,
                           OnAnswer<legion::api::DisplayNameReply>, OnError onError) override;
    void GetInventory(OnAnswer<legion::api::InventoryReply>, OnError onError) override;
    void UnlockContainer(const UnlockContainerRequest&, OnAnswer<UnlockContainerReply>,
                         OnError onError) override;
    void AddCurrency(const legion::api::AddCurrencyRequest&, OnAnswer<AddCurrencyReply>,
                     OnError onError) override;

  private:
    void Refuse(OnError onError, const char* call);
    MainThreadQueue& queue_;
};

}  // namespace engine
