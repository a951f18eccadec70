// RemoteServices: the three services that the server answers.
#include "engine/services/RemoteServices.h"

#include "engine/services/BackendClock.h"
#include "engine/services/Services.h"

namespace engine {

RemoteServices InstallRemoteServices(std::shared_ptr<BackendTransport> transport) {
    RemoteServices out;
    auto backend = std::make_unique<RemoteBackend>(transport);
    auto signIn = std::make_unique<AccountSignIn>(transport);
    out.backend = backend.get();
    out.signIn = signIn.get();
    Services::SetBackend(std::move(backend));
    Services::SetPlatformSignIn(std::move(signIn));
    Services::SetSecureClock(std::make_unique<BackendClock>(transport));
    return out;
}

}  // namespace engine
