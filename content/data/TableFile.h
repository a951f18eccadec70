// TableFile: reading a shipped JSON table file whole, with the load's log lines.
#pragma once

#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/WorkerPool.h"
#include "engine/json/Json.h"

namespace legion {

namespace detail {

template <class T>
struct ParsedText {
    std::string text;
    T record;
};

// The texts read and their records, by path (see ReadTableFile); main thread, or a read ahead that
// the main thread waits for before it reads again.
template <class T>
std::map<std::string, ParsedText<T>, std::less<>>& Parsed() {
    static std::map<std::string, ParsedText<T>, std::less<>> parsed;
    return parsed;
}

// A read done on a worker thread: the path and what it found.
template <class T>
struct AheadRead {
    std::string path;
    bool ok = false;
    T record;
};

template <class T>
std::optional<std::future<engine::HeldResult<AheadRead<T>>>>& PendingRead() {
    static std::optional<std::future<engine::HeldResult<AheadRead<T>>>> pending;
    return pending;
}

template <class T>
bool ReadTableFileNow(const std::string& path, std::string_view title, std::string_view kind, T& record,
                      bool keep) {
    std::string text;
    if (!engine::Assets::ReadText(path, text)) {
        engine::Debug::LogError("{} {}: cannot be read", title, path);
        return false;
    }
    auto& parsed = Parsed<T>();
    if (auto it = parsed.find(path); it != parsed.end() && it->second.text == text) {
        record = it->second.record;
        return true;
    }
    engine::json::ReadOptions opts;
    opts.context = path;
    T fresh{};
    if (!engine::json::Read(text, fresh, opts)) {
        engine::Debug::LogError("{} {}: not {}", title, path, kind);
        return false;
    }
    if (!keep) {
        parsed.erase(path);
        record = std::move(fresh);
        return true;
    }
    record = fresh;
    parsed.insert_or_assign(path, ParsedText<T>{std::move(text), std::move(fresh)});
    return true;
}

}  // namespace detail

// Reads the JSON file at `path` into `record` (a default record: it takes the file's record whole).
// False, with an error line, when the file cannot be read ("<title> <path>: cannot be read") or is
// no such table ("<title> <path>: not <kind>"). Scene builds read the same tables again: a text read
// before is not parsed again, the caller gets its own copy of the record made from it (the field
// warnings of the parse are logged the first time only). A table that its reader keeps itself
// (through KeptTable) is read once: with `keep` false its text and record are not kept here too.
// A read ahead of the same path (PreloadTableFile) is taken instead of reading: its log lines are
// written here; one of another path is dropped and leaves nothing kept.
template <class T>
bool ReadTableFile(const std::string& path, std::string_view title, std::string_view kind, T& record,
                   bool keep = true) {
    if (auto& pending = detail::PendingRead<T>()) {
        auto [read, log] = pending->get();
        pending.reset();
        if (read.path == path) {
            engine::Debug::Replay(log);
            if (!keep) detail::Parsed<T>().erase(path);
            if (read.ok) record = std::move(read.record);
            return read.ok;
        }
        detail::Parsed<T>().erase(read.path);
    }
    return detail::ReadTableFileNow(path, title, kind, record, keep);
}

// Starts ReadTableFile's read of `path` on a worker thread, so that a scene build with other work to
// do first finds it read; the text and record are kept as a read on the main thread keeps them.
// Nothing happens when that text is kept already or a read ahead is under way. Main thread.
template <class T>
void PreloadTableFile(const std::string& path, std::string_view title, std::string_view kind) {
    auto& pending = detail::PendingRead<T>();
    if (pending || detail::Parsed<T>().count(path)) return;
    // Without a worker, ReadTableFile reads on its own thread.
    pending = engine::WorkerPool::SubmitHeld([path, title = std::string(title), kind = std::string(kind)] {
        detail::AheadRead<T> read;
        read.path = path;
        read.ok = detail::ReadTableFileNow(path, title, kind, read.record, true);
        return read;
    });
}

namespace detail {

template <class Table>
struct KeptState {
    std::string path;
    Table table;
    std::string pendingPath;
    std::optional<std::future<engine::HeldResult<Table>>> pending;  // a read ahead of pendingPath
};

template <class Table>
KeptState<Table>& Kept() {
    static KeptState<Table> state;
    return state;
}

}  // namespace detail

// The table `load` reads from `path`, kept while the path asked for stays the same and read again
// when it changes (tests point a table's default path elsewhere). One per table type; main thread.
// A read ahead (PreloadKeptTable) of the same path is taken instead of reading: its log lines are
// written here, where the read would have written them; one of another path is dropped unused.
template <class Table>
const Table& KeptTable(const std::string& path, bool (*load)(Table&, const std::string&)) {
    auto& kept = detail::Kept<Table>();
    if (kept.pending) {
        engine::HeldResult<Table> held = kept.pending->get();
        kept.pending.reset();
        if (kept.pendingPath == path && kept.path != path) {
            kept.table = std::move(held.value);
            kept.path = path;
            engine::Debug::Replay(held.log);
        }
    }
    if (kept.path != path) {
        kept.table = {};
        load(kept.table, path);
        kept.path = path;
    }
    return kept.table;
}

// Starts reading the table that KeptTable will ask for at `path` on a worker thread, so that a scene
// build with other work to do first finds it read. Nothing happens when the table of that path is
// kept already or a read ahead is under way. `load` must touch nothing but the file and its own
// statics (KeptTable's load functions read through ReadTableFile with `keep` false). Main thread.
template <class Table>
void PreloadKeptTable(const std::string& path, bool (*load)(Table&, const std::string&)) {
    auto& kept = detail::Kept<Table>();
    if (kept.pending || kept.path == path) return;
    // Without a worker, KeptTable reads on its own thread.
    kept.pending = engine::WorkerPool::SubmitHeld([path, load] {
        Table table;
        load(table, path);
        return table;
    });
    kept.pendingPath = path;
}

}  // namespace legion
