// DataDirLock: flock on the data dir's lock file.
#include "engine/store/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::store {

DataDirLock::~DataDirLock() {
    Release();
}

void DataDirLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the descriptor drops the lock
    fd_ = -1;
}

DataDirLock::Result DataDirLock::Acquire(const std::string& dir, std::string* holder) {
    Release();
    std::string path = dir + "/" + kFileName;
    bool writable = true;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // In a dir that cannot be written an existing lock file is still locked (flock needs no
        // write access), so that a read-only run does not read a record another process writes.
        writable = false;
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        if (holder) *holder = path + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        if (holder) {
            holder->clear();
            char buf[32] = {};
            ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
            for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) holder->push_back(buf[i]);
        }
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::Busy;
        if (holder) *holder = path + ": " + std::strerror(err);
        return Result::Unavailable;
    }
    // The id is only for the message of a second process; the lock holds without it.
    if (writable && ::ftruncate(fd, 0) == 0) {
        std::string pid = std::to_string(::getpid()) + "\n";
        ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)written;
    }
    fd_ = fd;
    return Result::Held;
}

}  // namespace engine::store
