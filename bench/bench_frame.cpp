// Frame benchmark: the whole window frame of a battle with about 100 bodies (ten player squads against the
// twelve of stage 101), drawn by the software renderer into a 1920x1080 offscreen surface, the battle
// stepping one frame between draws.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "BenchTempDir.h"
#include "content/battle/Skirmish.h"
#include "content/play/HeadlessPlayer.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "game/flow/SpawnManager.h"
#include "render/Frontend.h"

using namespace legion;

namespace {

// A record past the first start (name, castle, first heroes, one battle), so that the battle frame
// shows no first-start popup.
void PlayFirstBattle(const std::string& dir) {
    engine::Engine eng;
    RegisterScenes(SceneSettings{dir});
    engine::SceneManager::LoadScene(kIntroScene);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    HeadlessPlayer player(quiet ? quiet : stderr);
    for (int i = 0; i < 60 * 600 && player.battles() < 1; ++i) {
        engine::Input::BeginFrame();
        eng.Tick();
        player.Step();
    }
    engine::Application::Quit();
    eng.Tick();
    Skirmish::ReleaseGlobals();
    if (quiet) std::fclose(quiet);
}

// Twelve enemy squads of five (grade 5); the player's ten squads at the army's level and grade.
constexpr int kStage = 101;

void BM_BattleFrame(benchmark::State& state) {
    auto dir = std::make_unique<BenchTempDir>();
    PlayFirstBattle(dir->path);
    auto eng = std::make_unique<engine::Engine>();
    Skirmish s = Skirmish::Build(*eng, {1, kStage, 10, dir->path, -1, 0});
    // The scene's own start builds the saved stage's army one step after loading; the stage's army
    // is built again over it.
    if (SpawnManager::instance) SpawnManager::instance->MakeSpawnGroup(kStage);
    eng->Tick(1.0 / 60.0);
    s.Start();
    // Into the melee: the bodies have met and projectiles fly.
    for (int i = 0; i < 60; ++i) eng->Tick(1.0 / 60.0);
    int bodies = s.Living(true) + s.Living(false);

    render::Frontend front;
    if (!front.OpenOffscreen(1920, 1080)) {
        state.SkipWithError("no offscreen surface");
        return;
    }
    front.RenderFrame();  // loads and uploads the textures once
    double drawMs = 0;
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!s.Decided()) eng->Tick(1.0 / 60.0);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        front.RenderFrame();
        drawMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    double perFrame = frames > 0 ? drawMs / static_cast<double>(frames) : 0;
    state.counters["ms_per_frame"] = perFrame;
    state.counters["bodies"] = bodies;
    std::printf("draw battle squads=10+12 bodies=%d size=1920x1080 ms_per_frame=%.2f\n", bodies, perFrame);
    front.Close();
    eng.reset();
    Skirmish::ReleaseGlobals();
}
BENCHMARK(BM_BattleFrame)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
