// RemoteBackend: the typed calls, their decoding and the session.
#include "engine/services/RemoteBackend.h"

namespace engine {

namespace api = legion::api;

// Turns typed requests into encoded bodies and decodes the answers, with the public methods
// funnelled through the Call template. Call sends the current session ticket and routes each
// answer to the caller's callbacks, unless this object is gone by then. The two logins add a hook
// that stores the new player id and ticket, which later calls send. A login therefore has to be
// answered before calls that need its session are made.
RemoteBackend::RemoteBackend(std::shared_ptr<BackendTransport> transport)
    : transport_(std::move(transport)) {}

// Replaces id and ticket together, so a second login leaves no mix of two sessions. Calls already
// sent keep the ticket they were given.
void RemoteBackend::AdoptSession(std::string playerId, std::string ticket) {
    session_->playerId = std::move(playerId);
    session_->ticket = std::move(ticket);
}

// Sends one request and decodes its answer as Reply. `first` is an optional internal hook that
// runs on a decoded reply before the caller's onAnswer; a transport error or an undecodable body
// skips it and goes to onError.
template <class Reply>
void RemoteBackend::Call(std::string_view route, std::string body, OnAnswer<Reply> onAnswer, OnError onError,
                         std::function<void(const Reply&)> first) {
    // Owned copy for the error message, as the answer arrives after the caller's view may have
    // ended.
    std::string name(route);
    // A weak reference does not keep the backend alive; it lets a late answer notice that the
    // backend is gone and drop both callbacks.
    std::weak_ptr<char> alive = alive_;
    transport_->Send(
        route, std::move(body), session_->ticket,
        [onAnswer = std::move(onAnswer), onError, first = std::move(first), name,
         alive](const std::string& text) {
            if (alive.expired()) return;
            Reply reply;
            std::string why;
            // A successful status is not enough: a body that does not fit Reply is reported as
            // kBadAnswer with the route and the decoder's reason.
            if (!api::Decode(text, reply, &why)) {
                if (onError) onError({std::string(transport_error::kBadAnswer), name + ": " + why});
                return;
            }
            // Runs ahead of onAnswer so that a login callback can make its next call with the new
            // ticket already in place.
            if (first) first(reply);
            if (onAnswer) onAnswer(reply);
        },
        [onError, alive](const ServiceError& e) {
            if (!alive.expired() && onError) onError(e);
        });
}

void RemoteBackend::LoginWithAuthCode(const api::LoginWithAuthCodeRequest& request,
                                      OnAnswer<api::LoginReply> onAnswer, OnError onError) {
    // Capturing this is sound because Call tests the alive token before it runs the hook. A failed
    // login never reaches the hook and leaves the earlier session as it was.
    Call<api::LoginReply>(api::kLoginWithAuthCode, api::Encode(request), std::move(onAnswer),
                          std::move(onError),
                          [this](const api::LoginReply& r) { AdoptSession(r.playerId, r.sessionTicket); });
}

void RemoteBackend::LoginWithCustomId(const api::LoginWithCustomIdRequest& request,
                                      OnAnswer<api::LoginReply> onAnswer, OnError onError) {
    Call<api::LoginReply>(api::kLoginWithCustomId, api::Encode(request), std::move(onAnswer),
                          std::move(onError),
                          [this](const api::LoginReply& r) { AdoptSession(r.playerId, r.sessionTicket); });
}

void RemoteBackend::GetTitleData(const api::GetTitleDataRequest& request,
                                 OnAnswer<api::TitleDataReply> onAnswer, OnError onError) {
    Call<api::TitleDataReply>(api::kGetTitleData, api::Encode(request), std::move(onAnswer),
                              std::move(onError));
}

void RemoteBackend::GetUserData(const api::GetUserDataRequest& request, OnAnswer<api::UserDataReply> onAnswer,
                                OnError onError) {
    Call<api::UserDataReply>(api::kGetUserData, api::Encode(request), std::move(onAnswer),
                             std::move(onError));
}

void RemoteBackend::UpdateUserData(const api::UpdateUserDataRequest& request,
                                   OnAnswer<api::UpdateUserDataReply> onAnswer, OnError onError) {
    Call<api::UpdateUserDataReply>(api::kUpdateUserData, api::Encode(request), std::move(onAnswer),
                                   std::move(onError));
}

void RemoteBackend::UpdateStatistics(const api::UpdateStatisticsRequest& request,
                                     OnAnswer<api::EmptyReply> onAnswer, OnError onError) {
    Call<api::EmptyReply>(api::kUpdateStatistics, api::Encode(request), std::move(onAnswer),
                          std::move(onError));
}

void RemoteBackend::GetLeaderboard(const api::GetLeaderboardRequest& request,
                                   OnAnswer<api::LeaderboardReply> onAnswer, OnError onError) {
    Call<api::LeaderboardReply>(api::kGetLeaderboard, api::Encode(request), std::move(onAnswer),
                                std::move(onError));
}

void RemoteBackend::GetLeaderboardAround(const api::GetLeaderboardAroundRequest& request,
                                         OnAnswer<api::LeaderboardReply> onAnswer, OnError onError) {
    Call<api::LeaderboardReply>(api::kGetLeaderboardAround, api::Encode(request), std::move(onAnswer),
                                std::move(onError));
}

void RemoteBackend::UpdateDisplayName(const api::UpdateDisplayNameRequest& request,
                                      OnAnswer<api::DisplayNameReply> onAnswer, OnError onError) {
    Call<api::DisplayNameReply>(api::kUpdateDisplayName, api::Encode(request), std::move(onAnswer),
                                std::move(onError));
}

void RemoteBackend::GetInventory(OnAnswer<api::InventoryReply> onAnswer, OnError onError) {
    // There are no parameters to encode, so the body is an empty JSON object.
    Call<api::InventoryReply>(api::kGetInventory, "{}", std::move(onAnswer), std::move(onError));
}

void RemoteBackend::UnlockContainer(const UnlockContainerRequest& request,
                                    OnAnswer<UnlockContainerReply> onAnswer, OnError onError) {
    Call<UnlockContainerReply>(api::kUnlockContainer, api::Encode(request), std::move(onAnswer),
                               std::move(onError));
}

// Expects the server to refuse, so the success callback is left unnamed and is never called. A
// refusal reaches onError as the transport reported it, and an accepted request is turned into a
// kBadAnswer error too.
void RemoteBackend::AddCurrency(const api::AddCurrencyRequest& request, OnAnswer<AddCurrencyReply>,
                                OnError onError) {
    // onError is copied into the lambda and also passed on, since either path may have to report.
    Call<api::EmptyReply>(
        api::kAddCurrency, api::Encode(request),
        [onError](const api::EmptyReply&) {
            if (onError)
                onError(
                    {std::string(transport_error::kBadAnswer), "the server granted currency to a client"});
        },
        onError);
}

}  // namespace engine
