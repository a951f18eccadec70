// RemoteBackend: the Backend over a transport to the game's own server (legion-server).
#pragma once

#include <memory>
#include <string>

#include "engine/services/Backend.h"
#include "engine/services/BackendTransport.h"

namespace engine {

// The session of the backend's latest login; the chat connects with it. Main thread only.
struct BackendSession {
    std::string playerId;
    std::string ticket;  // empty without a login; never logged
};

// Decodes every answer and turns one that does not decode into a transport_error::kBadAnswer error,
// so callers see only well-formed replies. A successful login keeps the session (player id and
// ticket); later calls carry the ticket. Answers that arrive after the backend is gone run nothing.
class RemoteBackend final : public Backend {
  public:
    explicit RemoteBackend(std::shared_ptr<BackendTransport> transport);

    bool IsClientLoggedIn() const override { return !session_->ticket.empty(); }
    std::string PlayerId() const override { return session_->playerId; }
    // The live session record (it changes with every login), for the services that share it.
    std::shared_ptr<const BackendSession> Session() const { return session_; }
    // Takes a session as a successful login would (scripted tests).
    void AdoptSession(std::string playerId, std::string ticket);

    void LoginWithAuthCode(const legion::api::LoginWithAuthCodeRequest& request,
                           OnAnswer<legion::api::LoginReply> onAnswer, OnError onError) override;
    void LoginWithCustomId(const legion::api::LoginWithCustomIdRequest& request,
                           OnAnswer<legion::api::LoginReply> onAnswer, OnError onError) override;
    void GetTitleData(const legion::api::GetTitleDataRequest& request,
                      OnAnswer<legion::api::TitleDataReply> onAnswer, OnError onError) override;
    void GetUserData(const legion::api::GetUserDataRequest& request,
                     OnAnswer<legion::api::UserDataReply> onAnswer, OnError onError) override;
    void UpdateUserData(const legion::api::UpdateUserDataRequest& request,
                        OnAnswer<legion::api::UpdateUserDataReply> onAnswer, OnError onError) override;
    void UpdateStatistics(const legion::api::UpdateStatisticsRequest& request,
                          OnAnswer<legion::api::EmptyReply> onAnswer, OnError onError) override;
    void GetLeaderboard(const legion::api::GetLeaderboardRequest& request,
                        OnAnswer<legion::api::LeaderboardReply> onAnswer, OnError onError) override;
    void GetLeaderboardAround(const legion::api::GetLeaderboardAroundRequest& request,
                              OnAnswer<legion::api::LeaderboardReply> onAnswer, OnError onError) override;
    void UpdateDisplayName(const legion::api::UpdateDisplayNameRequest& request,
                           OnAnswer<legion::api::DisplayNameReply> onAnswer, OnError onError) override;
    void GetInventory(OnAnswer<legion::api::InventoryReply> onAnswer, OnError onError) override;
    // The server has no container unlock yet (the gift mailbox brings it): it refuses the route.
    void UnlockContainer(const UnlockContainerRequest& request, OnAnswer<UnlockContainerReply> onAnswer,
                         OnError onError) override;
    // The server grants currency only through receipts and gifts: it refuses this call.
    void AddCurrency(const legion::api::AddCurrencyRequest& request, OnAnswer<AddCurrencyReply> onAnswer,
                     OnError onError) override;

  private:
    template <class Reply>
    void Call(std::string_view route, std::string body, OnAnswer<Reply> onAnswer, OnError onError,
              std::function<void(const Reply&)> first = {});

    std::shared_ptr<BackendTransport> transport_;
    std::shared_ptr<BackendSession> session_ = std::make_shared<BackendSession>();
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace engine
