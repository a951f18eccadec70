// Device: id kept in the settings, version from the build, URL opener via fork/exec.
#include "engine/services/Device.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <random>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/store/PlayerPrefs.h"

namespace engine {
namespace {

// Gives the game its device id and version, and opens web links in the player's browser. The id is
// 32 hex digits, checked here each time it is read back; it lives in PlayerPrefs once those are
// open and in a static string before that. OpenURL goes through its checks in order, URL, desktop,
// then opener program, and starts a process only when all three pass.
bool IsDeviceId(std::string_view s) {
    if (s.size() != 32) return false;
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Four words of eight hex digits give the 32 characters that IsDeviceId demands; change both
// together.
std::string NewDeviceId() {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {  // 4 x 32 random bits
        uint32_t word = rd();
        // Bytes are taken lowest first: the word 0x12345678 is written as "78563412".
        for (int n = 0; n < 8; n += 2) {
            uint8_t byte = static_cast<uint8_t>(word >> (n * 4));
            id += kHex[byte >> 4];
            id += kHex[byte & 15];
        }
    }
    return id;
}

// Full path of an executable found on PATH, or "" when none.
std::string FindOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // In PATH an empty entry means the current directory; here it would turn into a path under
        // "/", so it is skipped.
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

bool HasDesktop() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(var);
        // A variable that is set but empty counts as unset.
        if (v && *v) return true;
    }
    return false;
}

}  // namespace

std::string Device::DeviceUniqueIdentifier() {
    static std::string processId;  // used until settings are open
    if (PlayerPrefs::IsOpen()) {
        std::string stored = PlayerPrefs::GetString(kDeviceIdKey);
        if (IsDeviceId(stored)) return stored;
        if (!stored.empty()) Debug::LogWarning("Device: stored device id is malformed; a new one is made");
        // An id already handed out in this run is the one stored, so callers from before and after
        // the settings opened see the same value.
        std::string id = IsDeviceId(processId) ? processId : NewDeviceId();
        PlayerPrefs::SetString(kDeviceIdKey, id);
        PlayerPrefs::Save();
        return id;
    }
    if (!IsDeviceId(processId)) {
        processId = NewDeviceId();
        Debug::LogWarning("Device: settings are not open; the device id lasts for this run only");
    }
    return processId;
}

std::string Device::AppVersion() {
    return LEGION_VERSION;
}

bool Device::IsOpenableURL(std::string_view url) {
    if (url.size() > 2048) return false;
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t start;
    if (lower.rfind("https://", 0) == 0)
        start = 8;
    else if (lower.rfind("http://", 0) == 0)
        start = 7;
    else
        return false;
    for (char c : url) {
        // Bytes above 127 fail either way: they are negative where char is signed and above '~'
        // where it is not.
        if (c <= ' ' || c > '~') return false;  // control, space, DEL, non-ASCII
    }
    size_t hostEnd = url.find_first_of("/?#", start);
    std::string_view host =
        url.substr(start, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - start);
    return !host.empty() && host[0] != '-' && host[0] != '@' && host[0] != ':';
}

bool Device::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Debug::LogError("Device.OpenURL: refused \"{}\" (only plain http/https URLs)", url.substr(0, 200));
        return false;
    }
    if (!HasDesktop()) {
        Debug::LogWarning("Device.OpenURL: no desktop (DISPLAY / WAYLAND_DISPLAY unset); not opening {}",
                          url);
        return false;
    }
    std::string opener = FindOnPath("xdg-open");
    if (opener.empty()) {
        Debug::LogWarning("Device.OpenURL: xdg-open is not installed; not opening {}", url);
        return false;
    }
    // Double fork so that the browser opener is never left as a zombie of the game; the URL is one
    // argv entry, never seen by a shell.
    pid_t child = fork();
    if (child < 0) {
        Debug::LogError("Device.OpenURL: fork failed");
        return false;
    }
    if (child == 0) {
        if (fork() == 0) {
            int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, 0);
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
            execv(opener.c_str(), argv);
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers
            // copied from the game.
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    // The middle process exits at once, so this wait is short; true means the launch was handed
    // over, not that a page opened.
    waitpid(child, &status, 0);
    return true;
}

}  // namespace engine
