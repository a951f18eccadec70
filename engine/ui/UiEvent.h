// UiEvent: an ordered list of listeners that widgets invoke (click, value changed, end edit).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A copy (a cloned widget) starts without listeners: listeners capture the objects they were added
// for, so each copy binds its own.
template <class... Args>
class UiEvent {
  public:
    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    using Fn = std::function<void(Args...)>;

    // Listeners run in the order added. Returns an id for RemoveListener.
    int AddListener(Fn fn) {
        int id = nextId_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Listeners added or removed by a listener take effect from the next Invoke.
    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = listeners_;
        for (auto& e : snapshot) {
            if (e.fn) e.fn(args...);
        }
    }

  private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

// One listener on a UiEvent, removed on Disconnect or when this goes; a copy (a cloned component)
// starts unconnected. The event must outlive the connection.
template <class... Args>
class UiEventConnection {
  public:
    UiEventConnection() = default;
    UiEventConnection(const UiEventConnection&) {}
    UiEventConnection& operator=(const UiEventConnection&) {
        Disconnect();
        return *this;
    }
    ~UiEventConnection() { Disconnect(); }

    void Connect(UiEvent<Args...>& event, typename UiEvent<Args...>::Fn fn) {
        Disconnect();
        event_ = &event;
        id_ = event.AddListener(std::move(fn));
    }
    void Disconnect() {
        if (event_) event_->RemoveListener(id_);
        event_ = nullptr;
    }
    bool connected() const { return event_ != nullptr; }

  private:
    UiEvent<Args...>* event_ = nullptr;
    int id_ = 0;
};

}  // namespace engine
