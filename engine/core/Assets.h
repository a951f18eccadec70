// Assets: where the game's asset files are read from, chosen at start rather than fixed at build time.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The assets directory: the one given by SetDir (the --assets option), else the environment
// variable LEGION_ASSETS when set and not empty, else the source tree's assets dir the build was
// made from. Loaders that cache what they read take the dir at their first load: set it before.
class Assets {
  public:
    static constexpr const char* kEnvVar = "LEGION_ASSETS";

    static const std::string& Dir();
    static void SetDir(std::string dir);
    // Dir() joined with a path inside it: Path("sheets") -> "<dir>/sheets".
    static std::string Path(std::string_view inside);

    // Whether a file or directory (IsFile: a regular file) stands at path, links followed; false on
    // any error. One stat call: the checks of missing pictures and sounds need no path parsing.
    static bool Exists(const std::string& path);
    static bool IsFile(const std::string& path);
    // The whole file at path into out, read in one piece of the file's size (a file whose size
    // changes meanwhile is read to its end). False, out empty, when it cannot be opened or read (a
    // directory cannot be read); `opened` (when given) tells the two apart.
    static bool ReadText(const std::string& path, std::string& out, bool* opened = nullptr);
};

}  // namespace engine
