// ReadOnlyDir: makes a directory unwritable for the test's process, and writable again afterwards.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace engine::testing {

// Permission bits for a normal user; for root, whom permission bits do not stop, the immutable
// attribute (nothing can be created, renamed or removed in the dir). Apply is false when neither is
// possible here (the test then skips).
class ReadOnlyDir {
  public:
    ReadOnlyDir() = default;
    ReadOnlyDir(const ReadOnlyDir&) = delete;
    ReadOnlyDir& operator=(const ReadOnlyDir&) = delete;
    ~ReadOnlyDir() { Restore(); }

    bool Apply(const std::string& dir) {
        dir_ = dir;
        if (::geteuid() != 0) {
            struct stat st {};
            if (::stat(dir.c_str(), &st) != 0) return false;
            mode_ = st.st_mode & 07777;
            chmodded_ = ::chmod(dir.c_str(), 0555) == 0;
            return chmodded_;
        }
        int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            int immutable = flags | FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &immutable) == 0;
        }
        ::close(fd);
        return immutable_;
    }

    void Restore() {
        if (chmodded_) ::chmod(dir_.c_str(), mode_);
        chmodded_ = false;
        if (!immutable_) return;
        int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) ::close(fd);
        immutable_ = false;
    }

  private:
    std::string dir_;
    mode_t mode_ = 0755;
    bool chmodded_ = false;
    bool immutable_ = false;
};

}  // namespace engine::testing
