// legion: the game executable. Parses the options, prepares the data dir and runs the loop.
#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/EmbeddedServer.h"
#include "content/data/ContentCheck.h"
#include "content/play/HeadlessPlayer.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/StoreScreens.h"
#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/services/HttpTransport.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/RemoteServices.h"
#include "engine/services/Services.h"
#include "engine/store/DataDirLock.h"
#include "engine/visual/Art.h"
#ifdef LEGION_HAVE_RENDER
#include "render/Frontend.h"
#endif

using namespace legion;

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    int stages = 10;
    long long seed = -1;
    std::string dataDir;
    std::string screenshot;
    std::string server;      // empty: the embedded backend
    std::string signInName;  // headless: take the sign-in road with this account
    std::string assets;
    std::string mode = "single";
    std::string art;
};

// The backend the game talks to: --server URL, or the embedded one on loopback. A backend that cannot
// be set up leaves the game on the guest road (logged); a refused URL is a usage error.
bool SetUpBackend(const Options& opt, std::unique_ptr<EmbeddedServer>& embedded) {
    std::string url = opt.server, error;
    if (url.empty()) {
        embedded = EmbeddedServer::Start(opt.dataDir, &error);
        if (!embedded) {
            engine::Debug::LogError(
                "legion: the embedded backend did not start: {}; only the guest road works", error);
            return true;
        }
        url = embedded->url();
    }
    engine::HttpTransportOptions options;
    options.url = url;
    auto transport = engine::HttpTransport::Create(options, &error);
    if (!transport) {
        std::fprintf(stderr, "legion: --server %s: %s\n", url.c_str(), error.c_str());
        return false;
    }
    engine::InstallRemoteServices(transport, url);
    // No platform store runs here: the sandbox store's purchases are receipts of the same server.
    InstallSandboxStore(transport);
    return true;
}

// Answers still on the way (the quit save's cloud copy) get a few seconds before the program ends.
void DrainBackend() {
    auto& queue = engine::MainThreadQueue::Main();
    for (int i = 0; i < 500 && queue.PendingRequests() > 0; ++i) {
        queue.Pump(queue.Now());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    queue.Pump(queue.Now());
    engine::Services::Reset();
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/legion";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/legion";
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

// Exit codes besides 0 (done), 1 (a run that failed) and 2 (bad options).
constexpr int kExitDataDirBusy = 3;
constexpr int kExitContentFault = 4;

// One process per data dir: held until the process ends. 0 when this run may go on.
int LockDataDir(const std::string& dir, engine::store::DataDirLock& lock) {
    std::string holder;
    switch (lock.Acquire(dir, &holder)) {
        case engine::store::DataDirLock::Result::Held:
            return 0;
        case engine::store::DataDirLock::Result::Busy:
            std::fprintf(stderr,
                         "legion: the data dir '%s' is in use by another legion process%s; only one may "
                         "use a data dir at a time (choose another with --data-dir)\n",
                         dir.c_str(), holder.empty() ? "" : (" (pid " + holder + ")").c_str());
            return kExitDataDirBusy;
        case engine::store::DataDirLock::Result::Unavailable:
            std::fprintf(stderr,
                         "legion: the data dir cannot be locked (%s); another process could use it at "
                         "the same time\n",
                         holder.c_str());
            return 0;
    }
    return 0;
}

// Content that cannot be played stops the run before its first frame, naming the file and the fault.
int CheckContent() {
    std::vector<ContentFault> faults = ContentCheck::Run();
    for (const ContentFault& f : faults)
        std::fprintf(stderr, "legion: content: %s: %s\n", f.file.c_str(), f.message.c_str());
    if (faults.empty()) return 0;
    std::fprintf(stderr, "legion: the content in '%s' cannot be played\n", engine::Assets::Dir().c_str());
    return kExitContentFault;
}

// Registers the intro and the game scene and starts in the intro (which loads the game scene).
void BootScenes(const Options& opt) {
    SceneSettings settings{opt.dataDir};
    if (opt.headless) {
        // No toast is seen without a window: the save's notices go to stderr.
        settings.playerNotice = [](const std::string& text) {
            std::fprintf(stderr, "legion: %s\n", text.c_str());
        };
    }
    RegisterScenes(settings);
    engine::SceneManager::LoadScene(kIntroScene);
}

// SIGINT and SIGTERM: the first asks the game to quit the way closing the window does (the quit
// save runs, the summary prints); a second one ends the program at once.
std::atomic<int> g_quitSignals{0};

extern "C" void OnQuitSignal(int sig) {
    if (g_quitSignals.fetch_add(1) > 0) std::_Exit(128 + sig);
}

// The handler only counts; the loop turns the first signal into a quit at the start of a frame.
void WatchQuitSignals(engine::Engine& eng) {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
    eng.AddSystem(engine::SystemPhase::FrameStart, 0, [] {
        if (g_quitSignals.load() > 0 && !engine::Application::isQuitting()) engine::Application::Quit();
    });
}

void PrintSummary() {
    std::printf("legion %s: ran %d frames, %.2f s of game time, %lld physics steps\n", LEGION_VERSION,
                engine::Time::frameCount(), engine::Time::timeAsDouble(), engine::Time::fixedStepCount());
}

// One offscreen frame of the final state, when asked for; false when it could not be written.
bool WriteScreenshot(const Options& opt) {
    if (opt.screenshot.empty()) return true;
#ifdef LEGION_HAVE_RENDER
    if (!render::SaveScreenshot(opt.screenshot)) {
        std::fprintf(stderr, "legion: cannot write the screenshot '%s'\n", opt.screenshot.c_str());
        return false;
    }
    std::printf("legion: screenshot written to %s\n", opt.screenshot.c_str());
    return true;
#else
    std::fprintf(stderr, "legion: screenshots need the render layer, which this build lacks\n");
    return false;
#endif
}

// A battle that has not ended after this many frames (an hour of game time) means the player is
// stuck on a screen it does not know: the run stops rather than spin.
constexpr long long kStallFrames = 60LL * 3600;

// Plays --stages battles (or --frames frames, whichever comes first) at the fixed frame time, as
// fast as the machine allows, then quits as a player would (the quit save runs).
int RunHeadless(const Options& opt) {
    engine::Engine eng;
    WatchQuitSignals(eng);
    BootScenes(opt);
    HeadlessPlayer::Mode mode = HeadlessPlayer::Mode::Single;
    HeadlessPlayer::ParseMode(opt.mode, mode);  // checked by the option parser
    HeadlessPlayer player(stdout, "Commander", mode);
    if (!opt.signInName.empty()) {
        const char* password = std::getenv("LEGION_PASSWORD");
        player.SignInAs(opt.signInName, password ? password : "");
    }
    long long sinceResult = 0;
    int lastBattles = 0;
    bool stalled = false;
    for (long long i = 0; opt.frames < 0 || i < opt.frames; ++i) {
        if (eng.quitRequested() || player.finished() || (opt.stages > 0 && player.battles() >= opt.stages))
            break;
        engine::Input::BeginFrame();
        eng.Tick();
        player.Step();
        // Frames spent waiting for a backend answer are no stall: they pass far faster than the
        // answer comes, so the wait is paced.
        bool waiting = engine::MainThreadQueue::Main().PendingRequests() > 0;
        if (waiting) std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (player.battles() != lastBattles) {
            lastBattles = player.battles();
            sinceResult = 0;
        } else if (!waiting && ++sinceResult > kStallFrames) {
            stalled = true;
            std::fprintf(stderr, "legion: no battle result for %lld frames; stopping\n", kStallFrames);
            break;
        }
    }
    engine::Application::Quit();
    DrainBackend();
    PrintSummary();
    if (player.signInRefused()) std::fprintf(stderr, "legion: the sign-in was refused; played as a guest\n");
    if (stalled) return 1;
    return WriteScreenshot(opt) ? 0 : 1;
}

bool HaveDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* v = std::getenv(var); v && *v) return true;
    }
    return false;
}

#ifdef LEGION_HAVE_RENDER
// The window: real time until it is closed (or --frames frames have run).
int RunWindow(const Options& opt) {
    engine::Engine eng;
    WatchQuitSignals(eng);
    render::Frontend frontend;
    if (!frontend.OpenWindow(1600, 900, "legion")) {
        std::fprintf(stderr, "legion: cannot open a window; running headless\n");
        return -1;
    }
    BootScenes(opt);
    frontend.Run(eng, opt.frames);
    engine::Application::NotifyQuit();
    DrainBackend();
    PrintSummary();
    frontend.Close();
    return WriteScreenshot(opt) ? 0 : 1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"legion: a legion strategy game"};
    Options opt;
    bool version = false;
    app.add_flag("--headless", opt.headless, "Run without a window, as fast as possible");
    app.add_option("--frames", opt.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--stages", opt.stages, "Headless: stop after N battles (0: no limit; default 10)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--mode", opt.mode,
                   "Headless: the mode to play: single, arena, boss, raid or pvp (default single)")
        ->check(CLI::IsMember({"single", "arena", "boss", "raid"}));
    app.add_option("--seed", opt.seed, "Seed of the shared random generator")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", opt.dataDir, "Where the save and the log are kept");
    app.add_option("--assets", opt.assets, "The assets dir (default: $LEGION_ASSETS, else the built-in one)");
    app.add_option("--art", opt.art,
                   "The art package's dir (default: $LEGION_ART, else /usr/share/games/wesnoth/1.16)");
    app.add_option("--screenshot", opt.screenshot,
                   "Write a PNG of the last frame (drawn offscreen) after the run");
    app.add_option("--server", opt.server,
                   "Backend URL (http:// on loopback, else https://); default: the embedded backend");
    app.add_option("--sign-in", opt.signInName,
                   "Headless: sign in with this account (password from LEGION_PASSWORD; created when new)");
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
    if (!opt.assets.empty()) engine::Assets::SetDir(opt.assets);
    if (!opt.art.empty()) engine::Art::SetRoot(opt.art);
    if (opt.dataDir.empty()) opt.dataDir = DefaultDataDir();
    if (!PrepareDataDir(opt.dataDir)) return 1;
    engine::store::DataDirLock lock;
    if (int rc = LockDataDir(opt.dataDir, lock)) return rc;
    if (int rc = CheckContent()) return rc;
    if (!opt.signInName.empty() && !std::getenv("LEGION_PASSWORD")) {
        std::fprintf(stderr, "legion: --sign-in needs the password in LEGION_PASSWORD\n");
        return 2;
    }
    std::unique_ptr<EmbeddedServer> embedded;
    if (!SetUpBackend(opt, embedded)) return 2;
    engine::Art::ReportOnce();
    if (!opt.headless) {
#ifdef LEGION_HAVE_RENDER
        if (HaveDisplay()) {
            InstallSandboxAds();
            int rc = RunWindow(opt);
            if (rc >= 0) return rc;
        } else {
            std::fprintf(stderr, "legion: no display (DISPLAY or WAYLAND_DISPLAY); running headless\n");
        }
#else
        std::fprintf(stderr, "legion: the window is not available in this build; running headless\n");
#endif
    }
    return RunHeadless(opt);
}
