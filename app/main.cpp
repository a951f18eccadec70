// legion: the game executable. Parses the options, prepares the data dir and runs the loop.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    long long seed = -1;
    std::string dataDir;
};

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/legion";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/legion";
    return ".legion";
}

bool PrepareDataDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "legion: cannot create data dir '%s': %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    if (!engine::Debug::SetLogFile(dir + "/legion.log")) {
        std::fprintf(stderr, "legion: cannot open the log file in '%s'\n", dir.c_str());
    }
    return true;
}

int RunHeadless(const Options& opt) {
    engine::Engine eng;
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Empty");
    int frames = opt.frames < 0 ? 600 : opt.frames;
    for (int i = 0; i < frames && !eng.quitRequested(); ++i) eng.Tick();
    std::printf("legion %s: ran %d frames, %.2f s of game time, %lld physics steps\n", LEGION_VERSION,
                engine::Time::frameCount(), engine::Time::timeAsDouble(), engine::Time::fixedStepCount());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"legion: a legion strategy game"};
    Options opt;
    bool version = false;
    app.add_flag("--headless", opt.headless, "Run without a window, as fast as possible");
    app.add_option("--frames", opt.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", opt.seed, "Seed of the shared random generator")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", opt.dataDir, "Where the save and the log are kept");
    app.add_flag("--version", version, "Print the version and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    if (version) {
        std::printf("legion %s\n", LEGION_VERSION);
        return 0;
    }
    if (opt.seed >= 0) engine::Random::InitState(static_cast<uint32_t>(opt.seed));
    if (opt.dataDir.empty()) opt.dataDir = DefaultDataDir();
    if (!PrepareDataDir(opt.dataDir)) return 1;
    if (!opt.headless) {
        std::fprintf(stderr, "legion: the window is not available in this build; running headless\n");
    }
    return RunHeadless(opt);
}
