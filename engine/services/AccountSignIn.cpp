// AccountSignIn: the credentials from the form, the sign-in call, the account from its answer.
#include "engine/services/AccountSignIn.h"

#include "server/api/Api.h"

namespace engine {

namespace api = legion::api;

// Signs a player in by taking a name and password from the credentials source and sending them to
// the server. Authenticate is a chain of callbacks: the source answers, the transport carries the
// request, and the decoded reply becomes a SignInAccount. A missing source or a cancel is answered
// through queue_, everything later from the transport's own callbacks.
AccountSignIn::AccountSignIn(std::shared_ptr<BackendTransport> transport, MainThreadQueue& queue)
    : transport_(std::move(transport)), queue_(queue) {}

void AccountSignIn::Authenticate(OnAnswer<SignInAccount> onAnswer, OnError onError) {
    auto refuse = [this](OnError onError, std::string code, std::string message) {
        if (onError)
            queue_.Post([onError, e = ServiceError{std::move(code), std::move(message)}] { onError(e); });
    };
    if (!source_) {
        refuse(std::move(onError), std::string(service_error::kNotAvailable), "no account form");
        return;
    }
    // The shared copy keeps the transport alive until the form answers, however late that is.
    auto transport = transport_;
    source_(
        [transport, onAnswer, onError](const Credentials& c) {
            // The reply comes after `c` may be gone, so the name is copied for it; the password is
            // not captured.
            std::string name = c.name;
            transport->Send(
                api::kSignIn, api::Encode(api::SignInRequest{c.name, c.password, c.create}), std::string(),
                [onAnswer, onError, name](const std::string& body) {
                    api::SignInReply reply;
                    if (!api::Decode(body, reply) || reply.authCode.empty()) {
                        if (onError)
                            onError({std::string(transport_error::kBadAnswer), "sign-in: no auth code"});
                        return;
                    }
                    if (onAnswer) onAnswer(SignInAccount{name, name, reply.authCode});
                },
                onError);
        },
        [refuse, onError] { refuse(onError, "Cancelled", "the player cancelled the sign-in"); });
}

}  // namespace engine
