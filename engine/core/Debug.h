// Debug log: leveled messages to stderr and to a log file in the data dir.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Log, Warning, Error };

// One line held back by a LogHold.
struct LogLine {
    LogLevel level = LogLevel::Log;
    std::string text;
};

class Debug {
  public:
    // Plain messages; thread-safe. Each call writes one line.
    static void Log(std::string_view msg) { Write(LogLevel::Log, msg); }
    static void LogWarning(std::string_view msg) { Write(LogLevel::Warning, msg); }
    static void LogError(std::string_view msg) { Write(LogLevel::Error, msg); }

    // fmt-style overloads: Debug::Log("stage {} won", n).
    template <typename... A>
    static void Log(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Log, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void LogWarning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void LogError(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    static void Write(LogLevel level, std::string_view msg);

    // Opens (appends to) a log file; an empty path closes it. Returns false when it cannot be opened.
    static bool SetLogFile(const std::string& path);
    // Messages below this level are not written to stderr (the file always gets them).
    static void SetConsoleLevel(LogLevel level);
    // Observer for tests: receives every message; pass nullptr to remove.
    using Listener = std::function<void(LogLevel, std::string_view)>;
    static void SetListener(Listener listener);

    // Writes held-back lines in their order, as Write would have written them.
    static void Replay(const std::vector<LogLine>& lines);
};

// Holds back every line the constructing thread writes while it lives, in order, instead of writing
// it. Work done on a worker thread keeps its lines so that whoever takes its result replays them at
// the point where the work used to be done: the log reads the same whichever thread did it. Holds
// nest; the innermost one on a thread takes the lines. Not movable: it lives on the worker's stack.
class LogHold {
  public:
    LogHold();
    ~LogHold();
    LogHold(const LogHold&) = delete;
    LogHold& operator=(const LogHold&) = delete;

    // The lines held so far (the capture goes on holding later ones).
    std::vector<LogLine> Take() { return std::move(lines_); }

  private:
    friend class Debug;
    std::vector<LogLine> lines_;
    LogHold* outer_;
};

}  // namespace engine
