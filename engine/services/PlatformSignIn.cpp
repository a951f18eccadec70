// LocalPlatformSignIn: a sign-in that is never available here.
#include "engine/services/PlatformSignIn.h"

#include "engine/services/detail/NotAvailable.h"

namespace engine {

void LocalPlatformSignIn::Authenticate(OnAnswer<SignInAccount>, OnError onError) {
    detail::PostNotAvailable(queue_, std::move(onError), "PlatformSignIn", "Authenticate");
}

}  // namespace engine
