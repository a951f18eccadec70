// ScriptedTransport: a backend transport for tests: every call waits until the test answers it, in any order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/BackendTransport.h"
#include "engine/services/MainThreadQueue.h"
#include "server/api/Api.h"

namespace engine {

// Calls are recorded in order; each is answered (or failed) once, by index or by a standing answer
// for its route, and the answer arrives through the queue's next Pump like a real one. Answering a
// call twice is refused.
class ScriptedTransport final : public BackendTransport {
  public:
    explicit ScriptedTransport(MainThreadQueue* queue = nullptr);

    struct SentCall {
        std::string route, body, ticket;
        bool answered = false;
        RequestId request = 0;
    };
    const std::vector<SentCall>& calls() const { return calls_; }
    size_t Count(std::string_view route) const;
    // Indices of the unanswered calls (of one route when given), oldest first.
    std::vector<size_t> Pending(std::string_view route = {}) const;
    std::optional<size_t> Last(std::string_view route) const;

    // Delivers a 2xx body; false when the call was answered already.
    bool Answer(size_t index, std::string body);
    template <class T>
    bool Reply(size_t index, const T& reply) {
        return Answer(index, legion::api::Encode(reply));
    }
    bool Fail(size_t index, ServiceError error);
    bool Fail(size_t index, std::string_view code) {
        return Fail(index, ServiceError{std::string(code), "scripted"});
    }
    // Every later call of the route gets this answer (cleared by ClearStanding).
    void AnswerAlways(std::string_view route, std::string body);
    void FailAlways(std::string_view route, ServiceError error);
    void ClearStanding();

    // The body of call `index` decoded as T (a test reads what was sent); nullopt when it does not decode.
    template <class T>
    std::optional<T> Request(size_t index) const {
        T out;
        if (index >= calls_.size() || !legion::api::Decode(calls_[index].body, out)) return std::nullopt;
        return out;
    }

    void Send(std::string_view route, std::string body, const std::string& ticket,
              std::function<void(const std::string& body)> onBody, OnError onError) override;

  private:
    struct Standing {
        std::string route;
        std::optional<std::string> body;
        ServiceError error;
    };
    MainThreadQueue* queue_;
    std::vector<SentCall> calls_;
    std::vector<std::function<void(const std::string&)>> onBody_;
    std::vector<OnError> onError_;
    std::vector<Standing> standing_;
};

}  // namespace engine
