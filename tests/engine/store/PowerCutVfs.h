// PowerCutVfs: an SQLite file layer that keeps what a power cut would leave of each file.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/store/PlayerPrefs.h"
#include "tests/engine/TempDirTest.h"

namespace engine::testing {

// While it lives, every database opened goes through the default file layer with one addition: at
// each sync of a file its whole content is kept as that file's last synced image, and a deleted file
// has none. A power cut keeps those images alone (a file never synced is lost whole; writes after a
// file's last sync are lost).
// Every database opened under it must be closed before it ends. One at a time, main thread only.
class PowerCutVfs {
  public:
    PowerCutVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "legion-power-cut";
        vfs_.pNext = nullptr;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &Open;
        vfs_.xDelete = &Delete;
        Current() = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~PowerCutVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        Current() = nullptr;
    }
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    // Writes the synced images of the files in `fromDir` into `toDir` under the same names: the
    // directory as a power cut at this moment would leave it.
    void CutInto(const std::string& fromDir, const std::string& toDir) const {
        namespace fs = std::filesystem;
        const fs::path from = fs::weakly_canonical(fromDir);
        for (const auto& [path, bytes] : synced_) {
            fs::path p = fs::weakly_canonical(path);
            if (p.parent_path() != from) continue;
            std::ofstream(fs::path(toDir) / p.filename(), std::ios::binary) << bytes;
        }
    }

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // the default layer's file, right after this struct
        const char* path;    // SQLite keeps the name valid until the file is closed
    };

    static PowerCutVfs*& Current() {
        static PowerCutVfs* current = nullptr;
        return current;
    }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->path = name;
        file->base.pMethods = nullptr;
        sqlite3_vfs* real = Current()->real_;
        int rc = real->xOpen(real, name, file->real, flags, outFlags);
        if (rc == SQLITE_OK && file->real->pMethods) file->base.pMethods = &kMethods;
        return rc;
    }

    static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
        sqlite3_vfs* real = Current()->real_;
        int rc = real->xDelete(real, name, syncDir);
        if (rc == SQLITE_OK) Current()->synced_.erase(name);
        return rc;
    }

    static int Sync(sqlite3_file* f, int flags) {
        sqlite3_file* real = Real(f);
        int rc = real->pMethods->xSync(real, flags);
        const char* path = reinterpret_cast<File*>(f)->path;
        sqlite3_int64 size = 0;
        if (rc != SQLITE_OK || !path || real->pMethods->xFileSize(real, &size) != SQLITE_OK) return rc;
        std::string bytes(static_cast<size_t>(size), '\0');
        if (size > 0) real->pMethods->xRead(real, bytes.data(), static_cast<int>(size), 0);
        Current()->synced_[path] = std::move(bytes);
        return rc;
    }

    static int Close(sqlite3_file* f) {
        sqlite3_file* real = Real(f);
        return real->pMethods->xClose(real);
    }

    // The rest pass straight through.
    static constexpr sqlite3_io_methods kMethods = {
        3,
        &Close,
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xRead(Real(f), b, n, o);
        },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xWrite(Real(f), b, n, o);
        },
        [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); },
        &Sync,
        [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); },
        [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); },
        [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); },
        [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); },
        [](sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
        [](sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
            return Real(f)->pMethods->xShmMap(Real(f), pg, sz, ext, p);
        },
        [](sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); },
        [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
        [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return Real(f)->pMethods->xFetch(Real(f), o, n, p);
        },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); },
    };

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    std::map<std::string, std::string> synced_;
};

// A TempDirTest whose databases all go through a PowerCutVfs; the settings are closed before it ends.
class PowerCutTest : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        vfs_.emplace();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        vfs_.reset();
        TempDirTest::TearDown();
    }
    // Fresh directories `live` and `cut` in the test's directory, as full paths.
    std::pair<std::string, std::string> LiveAndCut(const std::string& prefix) {
        std::string live = Path(prefix + "live"), cut = Path(prefix + "cut");
        std::filesystem::create_directories(live);
        std::filesystem::create_directories(cut);
        return {live, cut};
    }
    // Writes into `cut` what a power cut now would leave of `live`.
    void CutInto(const std::string& live, const std::string& cut) { vfs_->CutInto(live, cut); }

    std::optional<PowerCutVfs> vfs_;
};

}  // namespace engine::testing
