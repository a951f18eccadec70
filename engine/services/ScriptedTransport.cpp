// ScriptedTransport: the recorded calls and their answers through the queue.
#include "engine/services/ScriptedTransport.h"

namespace engine {

// Plays the backend by recording what Send is given and running the stored callbacks later, when
// Answer or Fail hands one to the queue. calls_, onBody_ and onError_ grow together in Send and
// nothing here shrinks them, so one index names the same call in all three. A standing answer
// takes the same path through Answer or Fail, from within Send itself. A null queue selects
// MainThreadQueue::Main().
ScriptedTransport::ScriptedTransport(MainThreadQueue* queue)
    : queue_(queue ? queue : &MainThreadQueue::Main()) {}

size_t ScriptedTransport::Count(std::string_view route) const {
    size_t n = 0;
    for (const auto& c : calls_) n += c.route == route;
    return n;
}

std::vector<size_t> ScriptedTransport::Pending(std::string_view route) const {
    std::vector<size_t> out;
    for (size_t i = 0; i < calls_.size(); ++i) {
        if (!calls_[i].answered && (route.empty() || calls_[i].route == route)) out.push_back(i);
    }
    return out;
}

std::optional<size_t> ScriptedTransport::Last(std::string_view route) const {
    // The test compares before it decrements, so the unsigned index runs from size() - 1 down to 0
    // and an empty list skips the loop.
    for (size_t i = calls_.size(); i-- > 0;) {
        if (calls_[i].route == route) return i;
    }
    return std::nullopt;
}

bool ScriptedTransport::Answer(size_t index, std::string body) {
    if (index >= calls_.size() || calls_[index].answered) return false;
    // Marked before the completion is queued, so a second Answer or Fail for this index is refused
    // from here on.
    calls_[index].answered = true;
    return queue_->Complete(calls_[index].request,
                            [cb = onBody_[index], body = std::move(body)] { cb(body); });
}

bool ScriptedTransport::Fail(size_t index, ServiceError error) {
    if (index >= calls_.size() || calls_[index].answered) return false;
    calls_[index].answered = true;
    return queue_->Complete(calls_[index].request, [cb = onError_[index], error] { cb(error); });
}

void ScriptedTransport::AnswerAlways(std::string_view route, std::string body) {
    standing_.push_back({std::string(route), std::move(body), {}});
}

void ScriptedTransport::FailAlways(std::string_view route, ServiceError error) {
    standing_.push_back({std::string(route), std::nullopt, std::move(error)});
}

void ScriptedTransport::ClearStanding() {
    standing_.clear();
}

void ScriptedTransport::Send(std::string_view route, std::string body, const std::string& ticket,
                             std::function<void(const std::string&)> onBody, OnError onError) {
    SentCall call;
    call.route = std::string(route);
    call.body = std::move(body);
    call.ticket = ticket;
    call.request = queue_->Begin(MainThreadQueue::kNoTimeout, nullptr);
    calls_.push_back(std::move(call));
    // Both callbacks must be stored before the standing answers are searched, because Answer and
    // Fail read them by index.
    onBody_.push_back(std::move(onBody));
    onError_.push_back(std::move(onError));
    size_t index = calls_.size() - 1;
    // The latest standing answer for the route wins.
    for (size_t i = standing_.size(); i-- > 0;) {
        if (standing_[i].route != route) continue;
        if (standing_[i].body) {
            Answer(index, *standing_[i].body);
        } else {
            Fail(index, standing_[i].error);
        }
        break;
    }
}

}  // namespace engine
