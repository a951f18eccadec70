// Fuzz target: the local record load and the next save, on a save file holding any rows under any key.
//
// Input: one row per line, "key<TAB>type<TAB>class<TAB>value": type is the store's type name (any
// text), class the SQLite storage class of the value: i integer, r real, t text, b blob, n null. The
// seeds are rows of real saves; the mutations reach every save key with any type and class.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/SaveStore.h"
#include "game/data/SaveManager.h"
#include "game/flow/SpawnManager.h"
#include "tests/fuzz/FuzzScene.h"

using namespace legion;

namespace {

namespace fs = std::filesystem;

struct Row {
    std::string_view key, type, cls, value;
};

// Splits a line into its four fields; false when it has fewer.
bool ParseRow(std::string_view line, Row& row) {
    std::string_view* fields[] = {&row.key, &row.type, &row.cls, &row.value};
    for (int i = 0; i < 3; ++i) {
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return false;
        *fields[i] = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    row.value = line;
    return true;
}

// Writes the rows into a fresh save file, as a crash, a disk or a hand edit could have left it.
void WriteSave(const std::string& path, std::string_view input) {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE save(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO save(key, type, value) VALUES(?, ?, ?)", -1, &st, nullptr);
    while (!input.empty()) {
        size_t eol = input.find('\n');
        std::string_view line = input.substr(0, eol);
        input.remove_prefix(eol == std::string_view::npos ? input.size() : eol + 1);
        Row row;
        if (!ParseRow(line, row)) continue;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, row.type.data(), static_cast<int>(row.type.size()), SQLITE_TRANSIENT);
        const std::string value(row.value);
        const char cls = row.cls.empty() ? 't' : row.cls[0];
        if (cls == 'i') {
            sqlite3_bind_int64(st, 3, std::strtoll(value.c_str(), nullptr, 10));
        } else if (cls == 'r') {
            sqlite3_bind_double(st, 3, std::strtod(value.c_str(), nullptr));
        } else if (cls == 'b') {
            sqlite3_bind_blob(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        } else if (cls == 'n') {
            sqlite3_bind_null(st, 3);
        } else {
            sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The dir of this process's save files, removed when the process ends.
struct TempDir {
    fs::path path;
    TempDir() {
        // On tmpfs when there is one: every input writes a fresh file, whose syncs would dominate.
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = base / ("legion-fuzz-record-" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& Dir() {
    static const TempDir dir;
    return dir.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::GameScene();
    const std::string path = (Dir() / "save.db").string();
    WriteSave(path, std::string_view(reinterpret_cast<const char*>(data), size));

    SaveManager* save = SaveManager::instance;
    auto store = std::make_shared<engine::SaveStore>();
    store->Open(path);
    save->store = store;
    // The start-up's local road, the army of the loaded stage, then a full save over what was read.
    save->LoadGuestData();
    save->AfterLoad();
    if (SpawnManager::instance) SpawnManager::instance->MakeSpawnGroup(save->severData.curStage);
    save->SaveData(false);
    fuzz::Frame();
    save->store.reset();
    store.reset();
    // The copies of damaged saves, one per input.
    for (const auto& e : fs::directory_iterator(Dir())) {
        if (e.path().filename() != "save.db") fs::remove(e.path());
    }
    return 0;
}
