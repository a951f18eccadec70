// RemoteServices: installs the services of the game's own server over one transport.
#pragma once

#include <memory>

#include "engine/services/AccountSignIn.h"
#include "engine/services/BackendTransport.h"
#include "engine/services/RemoteBackend.h"

namespace engine {

// What InstallRemoteServices put in place; the pointers live until the next Services::Set or Reset.
struct RemoteServices {
    RemoteBackend* backend = nullptr;
    AccountSignIn* signIn = nullptr;
};

// The backend, the account sign-in and the server clock of Services, all over `transport`.
RemoteServices InstallRemoteServices(std::shared_ptr<BackendTransport> transport);

}  // namespace engine
