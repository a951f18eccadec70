// LocalBackend: every request answers "not available" through the main-thread queue.
#include "engine/services/Backend.h"

#include "engine/services/detail/NotAvailable.h"

namespace engine {

namespace api = legion::api;

// Turns every request into an error answer. Each method hands its error handler and its own name
// to Refuse, which passes both on with queue_ to one shared helper. Requests are left unread and
// no state changes, so the calls may come in any order and repeat with the same result.
void LocalBackend::Refuse(OnError onError, const char* call) {
    // `call` is a bare pointer; the callers here pass string literals, which stay valid for the
    // whole run.
    detail::PostNotAvailable(queue_, std::move(onError), "Backend", call);
}

// The answer handler is unnamed and dropped without a call, and a login attempt leaves
// IsClientLoggedIn false.
void LocalBackend::LoginWithAuthCode(const api::LoginWithAuthCodeRequest&, OnAnswer<api::LoginReply>,
                                     OnError onError) {
    Refuse(std::move(onError), "LoginWithAuthCode");
}
void LocalBackend::LoginWithCustomId(const api::LoginWithCustomIdRequest&, OnAnswer<api::LoginReply>,
                                     OnError onError) {
    Refuse(std::move(onError), "LoginWithCustomId");
}
void LocalBackend::GetTitleData(const api::GetTitleDataRequest&, OnAnswer<api::TitleDataReply>,
                                OnError onError) {
    Refuse(std::move(onError), "GetTitleData");
}
// The request's player id is not looked at, so the caller's own data and another player's are
// refused alike.
void LocalBackend::GetUserData(const api::GetUserDataRequest&, OnAnswer<api::UserDataReply>,
                               OnError onError) {
    Refuse(std::move(onError), "GetUserData");
}
// Nothing is stored, so a caller must not treat the data as saved.
void LocalBackend::UpdateUserData(const api::UpdateUserDataRequest&, OnAnswer<api::UpdateUserDataReply>,
                                  OnError onError) {
    Refuse(std::move(onError), "UpdateUserData");
}
void LocalBackend::UpdateStatistics(const api::UpdateStatisticsRequest&, OnAnswer<api::EmptyReply>,
                                    OnError onError) {
    Refuse(std::move(onError), "UpdateStatistics");
}
void LocalBackend::GetLeaderboard(const api::GetLeaderboardRequest&, OnAnswer<api::LeaderboardReply>,
                                  OnError onError) {
    Refuse(std::move(onError), "GetLeaderboard");
}
void LocalBackend::GetLeaderboardAround(const api::GetLeaderboardAroundRequest&,
                                        OnAnswer<api::LeaderboardReply>, OnError onError) {
    Refuse(std::move(onError), "GetLeaderboardAround");
}
void LocalBackend::UpdateDisplayName(const api::UpdateDisplayNameRequest&, OnAnswer<api::DisplayNameReply>,
                                     OnError onError) {
    Refuse(std::move(onError), "UpdateDisplayName");
}
void LocalBackend::GetInventory(OnAnswer<api::InventoryReply>, OnError onError) {
    Refuse(std::move(onError), "GetInventory");
}
// The claim id is not read: no use is spent and no claim is recorded.
void LocalBackend::UnlockContainer(const UnlockContainerRequest&, OnAnswer<UnlockContainerReply>,
                                   OnError onError) {
    Refuse(std::move(onError), "UnlockContainer");
}
// No balance is kept here, so no AddCurrencyReply is ever built.
void LocalBackend::AddCurrency(const api::AddCurrencyRequest&, OnAnswer<AddCurrencyReply>, OnError onError) {
    Refuse(std::move(onError), "AddCurrency");
}

}  // namespace engine
