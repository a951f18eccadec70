// Assets: the assets directory of this run.
#include "engine/core/Assets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace engine {
namespace {

// Keeps one directory path for the whole process and reads files through POSIX calls. The path is
// settled at the first use of Current, even when that use is SetDir, which then replaces it.
// SetDir strips trailing slashes but keeps a lone "/". The checks and ReadText use the path they
// are given as it stands, so callers join the directory themselves through Path.
std::string& Current() {
    static std::string dir = [] {
        const char* env = std::getenv(Assets::kEnvVar);
        return std::string(env && *env ? env : LEGION_ASSETS_DIR);
    }();
    return dir;
}

}  // namespace

const std::string& Assets::Dir() {
    return Current();
}

void Assets::SetDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    Current() = std::move(dir);
}

std::string Assets::Path(std::string_view inside) {
    return Current() + "/" + std::string(inside);
}

bool Assets::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool Assets::IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Assets::ReadText(const std::string& path, std::string& out, bool* opened) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (opened) *opened = fd >= 0;
    if (fd < 0) return false;
    struct stat st {};
    // One byte beyond the size, so that the read after the whole file finds its end in the room left.
    size_t room = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0
                      ? static_cast<size_t>(st.st_size) + 1
                      : size_t{1} << 16;
    bool ok = true;
    for (;;) {
        const size_t have = out.size();
        out.resize(have + room);
        const ssize_t n = ::read(fd, out.data() + have, room);
        // A signal interrupted the read before it delivered anything; undo the growth and try
        // again with the same room.
        if (n < 0 && errno == EINTR) {
            out.resize(have);
            continue;
        }
        out.resize(have + (n > 0 ? static_cast<size_t>(n) : 0));
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        room -= static_cast<size_t>(n);
        // For a 10-byte file room starts at 11, falls to 1 after the read, and the next read
        // returns 0. Reaching 0 here means the file gave more than its size promised, so reading
        // goes on in 64 KiB steps.
        if (room == 0) room = size_t{1} << 16;
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

}  // namespace engine
