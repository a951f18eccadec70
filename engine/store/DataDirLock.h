// DataDirLock: one process per data dir, held through an exclusive lock on a file in the dir.
#pragma once

#include <string>

namespace engine::store {

// Holds an exclusive flock(2) on "<dir>/legion.lock" from Acquire until destruction (or the
// process's end, whatever way it ends: the kernel drops the lock with the descriptor). The lock file
// holds the holder's process id, for the message of a second process. Main thread only.
class DataDirLock {
  public:
    enum class Result {
        Held,         // this object holds the lock
        Busy,         // another process (or another DataDirLock) holds it
        Unavailable,  // no lock file can be made or opened (a dir that cannot be written): not held
    };

    static constexpr const char* kFileName = "legion.lock";

    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Tries once, without waiting. On Busy, *holder gets the holder's process id as the file states
    // it ("" when unknown); on Unavailable, *holder gets the reason.
    Result Acquire(const std::string& dir, std::string* holder = nullptr);
    void Release();
    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace engine::store
