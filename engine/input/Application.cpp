// Application event listeners.
#include "engine/input/Application.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

namespace {
// Keeps one process-wide list of listeners for three kinds of event, together with the current
// focus, pause and quit flags. The Add functions append an entry under a fresh id, and the Notify
// functions store the new flag before Raise calls the matching entries, so a listener that queries
// the state sees the new value. Entries whose owner has died are erased only when their event is
// next raised.
enum class Kind { Pause, Focus, Quit };
struct Entry {
    int id;
    Kind kind;
    Application::BoolListener boolFn;
    Application::Listener fn;
    std::weak_ptr<Lifetime> owner;
    // Tells a listener added without an owner from one whose owner is gone, since owner locks to
    // null in both cases.
    bool hasOwner;
};
struct State {
    std::vector<Entry> entries;
    int nextId = 1;
    bool focused = true, paused = false, quitting = false;
};
State g;

int Add(Kind kind, Application::BoolListener b, Application::Listener f, const Object* owner) {
    Entry e{g.nextId++, kind, std::move(b), std::move(f), {}, owner != nullptr};
    if (owner) e.owner = owner->life();
    g.entries.push_back(std::move(e));
    return g.entries.back().id;
}

bool OwnerGone(const Entry& e) {
    if (!e.hasOwner) return false;
    auto life = e.owner.lock();
    // The owner counts as gone if its Lifetime was freed or is still held somewhere but marked
    // dead.
    return !life || !life->alive;
}

// Listeners may add or remove listeners while running: iterate over a snapshot of ids.
void Raise(Kind kind, bool value) {
    std::vector<int> ids;
    for (auto& e : g.entries) {
        if (e.kind == kind) ids.push_back(e.id);
    }
    for (int id : ids) {
        // Each id is looked up afresh because callbacks can shift the entries: one removed
        // meanwhile is not found, and one added meanwhile waits for the next event.
        for (size_t i = 0; i < g.entries.size(); ++i) {
            if (g.entries[i].id != id) continue;
            if (OwnerGone(g.entries[i])) {
                g.entries.erase(g.entries.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
            // The callback may erase its own entry or make the vector reallocate, so a copy keeps
            // the running function alive.
            Entry copy = g.entries[i];
            if (kind == Kind::Quit) {
                if (copy.fn) copy.fn();
            } else if (copy.boolFn) {
                copy.boolFn(value);
            }
            break;
        }
    }
}
}  // namespace

int Application::AddPauseListener(BoolListener fn, const Object* owner) {
    return Add(Kind::Pause, std::move(fn), {}, owner);
}
int Application::AddFocusListener(BoolListener fn, const Object* owner) {
    return Add(Kind::Focus, std::move(fn), {}, owner);
}
int Application::AddQuitListener(Listener fn, const Object* owner) {
    return Add(Kind::Quit, {}, std::move(fn), owner);
}

void Application::RemoveListener(int id) {
    std::erase_if(g.entries, [id](const Entry& e) { return e.id == id; });
}

void Application::NotifyPause(bool paused) {
    g.paused = paused;
    Raise(Kind::Pause, paused);
}

void Application::NotifyFocus(bool focused) {
    g.focused = focused;
    Raise(Kind::Focus, focused);
}

void Application::NotifyQuit() {
    if (g.quitting) return;
    // Set before the listeners run, so one that calls Quit does not start them again.
    g.quitting = true;
    Raise(Kind::Quit, true);
}

void Application::Quit() {
    NotifyQuit();
    if (Engine* e = Engine::Current()) e->RequestQuit();
}

bool Application::isFocused() {
    return g.focused;
}
bool Application::isPaused() {
    return g.paused;
}
bool Application::isQuitting() {
    return g.quitting;
}
void Application::Reset() {
    g = State{};
}

}  // namespace engine
