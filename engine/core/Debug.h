// Debug log: leveled messages to stderr and to a log file in the data dir.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Log, Warning, Error };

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
};

}  // namespace engine
