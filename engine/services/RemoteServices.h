// RemoteServices: installs the services of the game's own server over one transport.
#pragma once

#include <memory>
#include <string>

#include "engine/services/AccountSignIn.h"
#include "engine/services/BackendTransport.h"
#include "engine/services/RemoteBackend.h"

namespace engine {

// What InstallRemoteServices put in place; the pointers live until the next Services::Set or Reset.
struct RemoteServices {
    RemoteBackend* backend = nullptr;
    AccountSignIn* signIn = nullptr;
};

// The backend, the account sign-in and the server clock of Services, all over `transport`; with the
// server's URL also its chat, which connects with the backend's session.
RemoteServices InstallRemoteServices(std::shared_ptr<BackendTransport> transport,
                                     const std::string& chatUrl = {});

}  // namespace engine
