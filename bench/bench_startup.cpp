// Benchmark: start-up (the sheets, the game scene with its record and first frame) and a full local save.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchTempDir.h"
#include "content/data/SheetLibrary.h"
#include "content/scenes/Scenes.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "game/data/SaveManager.h"

using namespace legion;

namespace {

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The game scene loaded straight (no intro) over `dir` and stepped once; torn down when it ends.
class GameRun {
  public:
    explicit GameRun(const std::string& dir) {
        engine::Screen::SetSize(1920, 1080);
        engine::Input::Reset();
        eng_ = std::make_unique<engine::Engine>();
        RegisterScenes(SceneSettings{dir});
        engine::SceneManager::LoadScene(kGameScene);
        eng_->Tick();
    }
    ~GameRun() {
        eng_.reset();
        engine::SceneManager::ClearRegistry();
        engine::Prefabs::Clear();
        engine::PlayerPrefs::Close();
        engine::Application::Reset();
    }

  private:
    std::unique_ptr<engine::Engine> eng_;
};

void BM_LoadSheets(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        SheetLibrary sheets;
        total += Ms(std::chrono::steady_clock::now() - t0);
        benchmark::DoNotOptimize(sheets.Sheets().unit);
    }
    std::printf("startup sheets_ms=%.2f\n", total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LoadSheets)->Iterations(5)->Unit(benchmark::kMillisecond);

// The shipped tables are read once per process (SheetLibrary::Instance and the content tables); the
// first iteration pays for them, so its figure is that of a fresh process: tables + scene + first
// frame (cold). The warm figure is the mean of the later iterations. Each figure ends with the first
// frame; the teardown that follows is timed on its own. The save file is made before the first
// iteration, as a player's every start but the first finds it: making it (SQLite's syncs of a new
// file) is timed on its own too.
void BM_GameSceneFirstFrame(benchmark::State& state) {
    BenchTempDir dir;
    auto t0 = std::chrono::steady_clock::now();
    engine::PlayerPrefs::Open(dir.path + "/save.db");
    engine::PlayerPrefs::Close();
    const double newSave = Ms(std::chrono::steady_clock::now() - t0);
    double first = -1, later = 0, teardown = 0;
    int laterRuns = 0, runs = 0;
    for (auto _ : state) {
        t0 = std::chrono::steady_clock::now();
        auto run = std::make_unique<GameRun>(dir.path);
        auto t1 = std::chrono::steady_clock::now();
        run.reset();
        teardown += Ms(std::chrono::steady_clock::now() - t1);
        ++runs;
        double ms = Ms(t1 - t0);
        if (first < 0) {
            first = ms;
        } else {
            later += ms;
            ++laterRuns;
        }
    }
    std::printf(
        "startup cold_first_frame_ms=%.2f warm_first_frame_ms=%.2f teardown_ms=%.2f new_save_ms=%.2f\n",
        first, laterRuns > 0 ? later / laterRuns : first, runs > 0 ? teardown / runs : 0.0, newSave);
}
BENCHMARK(BM_GameSceneFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_FullLocalSave(benchmark::State& state) {
    BenchTempDir dir;
    GameRun run(dir.path);
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SaveManager::instance->SaveData(false));
        total += Ms(std::chrono::steady_clock::now() - t0);
    }
    std::printf("startup full_save_ms=%.3f\n", total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FullLocalSave)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
