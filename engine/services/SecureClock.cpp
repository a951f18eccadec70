// LocalSecureClock: no trusted time source here.
#include "engine/services/SecureClock.h"

#include "engine/services/detail/NotAvailable.h"

namespace engine {

void LocalSecureClock::RequestTime(OnAnswer<DateTime>, OnError onError) {
    detail::PostNotAvailable(queue_, std::move(onError), "SecureClock", "RequestTime");
}

}  // namespace engine
