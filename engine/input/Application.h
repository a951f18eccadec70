// Application: the app's pause, focus and quit events (the game's save points hook them) and the
// request to quit, which stops the loop of the current engine.
#pragma once

#include <functional>

namespace engine {

class Object;

class Application {
  public:
    using BoolListener = std::function<void(bool)>;
    using Listener = std::function<void()>;

    // Listeners run in the order added. With an owner, a listener whose owner is destroyed is
    // skipped and dropped. Returns an id for RemoveListener.
    static int AddPauseListener(BoolListener fn, const Object* owner = nullptr);
    static int AddFocusListener(BoolListener fn, const Object* owner = nullptr);
    static int AddQuitListener(Listener fn, const Object* owner = nullptr);
    static void RemoveListener(int id);

    // Raised by the front end (window minimised/restored, focus changes) or by tests.
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    // Runs the quit listeners once (later calls do nothing until Reset).
    static void NotifyQuit();
    // Runs the quit listeners, then asks the current engine's loop to stop.
    static void Quit();

    static bool isFocused();
    static bool isPaused();
    static bool isQuitting();
    // Drops every listener and state (tests).
    static void Reset();
};

}  // namespace engine
