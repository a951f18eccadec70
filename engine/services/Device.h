// Device: facts about this machine and build (unique id, app version) and opening web links.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Device {
  public:
    static constexpr const char* kDeviceIdKey = "device_unique_id";

    // 32 lower-case hex digits, generated once from std::random_device and kept in PlayerPrefs under
    // kDeviceIdKey, so it stays the same across runs. Before PlayerPrefs is open the id is kept for the
    // process only (logged) and stored once prefs without an id are open. Main thread only.
    static std::string DeviceUniqueIdentifier();

    // The build's version string (LEGION_VERSION), e.g. "0.1.0".
    static std::string AppVersion();

    // Opens an http or https URL in the desktop's browser through xdg-open (run directly, no shell).
    // False (logged) for any other or malformed URL, without a desktop (neither DISPLAY nor
    // WAYLAND_DISPLAY set), or when xdg-open is not installed. True means the opener was started.
    static bool OpenURL(const std::string& url);

    // The check OpenURL applies: "http://" or "https://" (any case), a non-empty host, printable ASCII
    // without spaces, at most 2048 characters.
    static bool IsOpenableURL(std::string_view url);
};

}  // namespace engine
