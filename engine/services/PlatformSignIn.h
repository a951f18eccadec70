// PlatformSignIn: the platform's player sign-in that yields a server auth code for the backend login,
// and LocalPlatformSignIn, the stand-in that answers "not available".
#pragma once

#include <string>
#include <vector>

#include "engine/services/MainThreadQueue.h"
#include "engine/services/ServiceError.h"

namespace engine {

struct SignInConfig {
    bool requestServerAuthCode = false;
    bool forceRefreshToken = false;
    std::vector<std::string> oauthScopes;
    bool debugLog = false;  // the platform's own diagnostics into the debug log
};

// A signed-in platform user. The server auth code is a secret of one use: never shown or logged.
struct SignInAccount {
    std::string userName;
    std::string userId;
    std::string serverAuthCode;
};

// Main thread only. Initialize once before Authenticate.
class PlatformSignIn {
  public:
    virtual ~PlatformSignIn() = default;

    virtual void Initialize(const SignInConfig& config) = 0;
    // Authenticates the local user: exactly one answer (see ServiceError.h); a refusal or a cancel is
    // the error answer.
    virtual void Authenticate(OnAnswer<SignInAccount> onAnswer, OnError onError) = 0;
};

// No platform sign-in: every Authenticate answers kNotAvailable through `queue`.
class LocalPlatformSignIn final : public PlatformSignIn {
  public:
    explicit LocalPlatformSignIn(MainThreadQueue& queue = MainThreadQueue::Main()) : queue_(queue) {}

    void Initialize(const SignInConfig&) override {}
    void Authenticate(OnAnswer<SignInAccount> onAnswer, OnError onError) override;

  private:
    MainThreadQueue& queue_;
};

}  // namespace engine
