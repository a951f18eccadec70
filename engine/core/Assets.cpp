// Assets: the assets directory of this run.
#include "engine/core/Assets.h"

#include <sys/stat.h>

#include <cstdlib>

namespace engine {
namespace {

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

}  // namespace engine
