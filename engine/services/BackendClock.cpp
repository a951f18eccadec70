// BackendClock: the time call and its "yyyy-MM-ddTHH:mm:ss.fffZ" answer.
#include "engine/services/BackendClock.h"

#include "server/api/Api.h"

namespace engine {

// Asks the transport for the server's time, with no session ticket, and turns the reply's text
// into a DateTime; nothing is cached between calls.
void BackendClock::RequestTime(OnAnswer<DateTime> onAnswer, OnError onError) {
    transport_->Send(
        legion::api::kGetServerTime, "{}", std::string(),
        [onAnswer, onError](const std::string& body) {
            legion::api::ServerTimeReply reply;
            std::optional<DateTime> t;
            if (legion::api::Decode(body, reply))
                t = DateTime::ParseExact(reply.time, "yyyy-MM-ddTHH:mm:ss.fffZ");
            // `t` stays empty both when the body does not decode and when the time text does not
            // fit the format, so one check covers both.
            if (!t) {
                if (onError)
                    onError({std::string(transport_error::kBadAnswer), "server time: " + reply.time});
                return;
            }
            if (onAnswer) onAnswer(*t);
        },
        onError);
}

}  // namespace engine
