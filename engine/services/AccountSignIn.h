// AccountSignIn: the platform sign-in served by the game's own server: an account name and password,
// checked by the server, yield a single-use short-lived auth code for the backend login.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/BackendTransport.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/PlatformSignIn.h"

namespace engine {

class AccountSignIn final : public PlatformSignIn {
  public:
    struct Credentials {
        std::string name;
        std::string password;
        bool create = false;  // make the account when the name is free
    };
    // Asks the player (the account form): exactly one of `give` or `cancel`, at any later time.
    using CredentialsSource =
        std::function<void(std::function<void(const Credentials&)> give, std::function<void()> cancel)>;

    AccountSignIn(std::shared_ptr<BackendTransport> transport,
                  MainThreadQueue& queue = MainThreadQueue::Main());

    void SetCredentialsSource(CredentialsSource source) { source_ = std::move(source); }
    bool HasCredentialsSource() const { return bool(source_); }

    void Initialize(const SignInConfig&) override {}
    // Asks the source, then the server. The account's userName is the name typed, its serverAuthCode
    // the server's code; a cancel, a refusal (wrong name or password, a name taken) or no source is the
    // error answer. The password goes to the server only and is never kept.
    void Authenticate(OnAnswer<SignInAccount> onAnswer, OnError onError) override;

  private:
    std::shared_ptr<BackendTransport> transport_;
    MainThreadQueue& queue_;
    CredentialsSource source_;
};

}  // namespace engine
