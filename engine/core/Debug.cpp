// Debug log implementation: one mutex guards the console, the file and the listener.
#include "engine/core/Debug.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    LogLevel consoleLevel = LogLevel::Log;
    Debug::Listener listener;
};

// The capture that takes this thread's lines, if any.
thread_local LogHold* tHold = nullptr;

// Built on the first call, so code that logs during static initialization in another file still
// finds a ready mutex.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}

}  // namespace

void Debug::Write(LogLevel level, std::string_view msg) {
    // The hold is per thread, so this needs no lock. The level is kept with the text because
    // console filtering waits until replay.
    if (tHold) {
        tHold->lines_.push_back({level, std::string(msg)});
        return;
    }
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level >= s.consoleLevel) {
        // The precision bounds the read, since a string_view need not end in a null.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(msg.size()), msg.data());
    }
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", Prefix(level), static_cast<int>(msg.size()), msg.data());
        std::fflush(s.file);
    }
    // Runs with the non-recursive mutex held: a listener must not log or change log settings from
    // here.
    if (s.listener) s.listener(level, msg);
}

bool Debug::SetLogFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file closes first, so a failed open leaves no log file at all.
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Debug::SetConsoleLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

void Debug::SetListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

// Inside an outer hold on this thread, the lines move into that hold.
void Debug::Replay(const std::vector<LogLine>& lines) {
    for (const LogLine& line : lines) Write(line.level, line.text);
}

LogHold::LogHold() : outer_(tHold) {
    tHold = this;
}

// Lines not taken by now are dropped.
LogHold::~LogHold() {
    tHold = outer_;
}

}  // namespace engine
