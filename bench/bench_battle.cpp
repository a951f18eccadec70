// Battle benchmark: ten player squads against the army of stage 30, the game's own battle from its start
// until one side falls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "BenchTempDir.h"
#include "content/battle/Skirmish.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {

// One whole battle per iteration in headless frames; the figures are game seconds simulated per
// wall second and physics steps per wall second. A battle that is not decided within ten game
// minutes is cut there (and counted in "undecided").
void BM_FullBoardBattle(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    long long steps = 0, undecided = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<BenchTempDir>();
        auto eng = std::make_unique<engine::Engine>();
        Skirmish s = Skirmish::Build(*eng, {seed++, 30, 10, dir->path});
        s.Start();
        float t0 = engine::Time::time();
        state.ResumeTiming();
        auto w0 = std::chrono::steady_clock::now();
        steps += s.Run(*eng, 600);
        auto w1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        gameSeconds += engine::Time::time() - t0;
        wallSeconds += std::chrono::duration<double>(w1 - w0).count();
        undecided += s.Decided() ? 0 : 1;
        eng.reset();
        Skirmish::ReleaseGlobals();
        dir.reset();
        state.ResumeTiming();
    }
    double gamePerWall = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    double stepsPerWall = wallSeconds > 0 ? static_cast<double>(steps) / wallSeconds : 0;
    state.counters["game_s_per_wall_s"] = gamePerWall;
    state.counters["steps_per_s"] = stepsPerWall;
    state.counters["undecided"] = static_cast<double>(undecided);
    std::printf("battle stage=30 squads=10 game_s_per_wall_s=%.1f steps_per_s=%.0f undecided=%lld\n",
                gamePerWall, stepsPerWall, undecided);
}
BENCHMARK(BM_FullBoardBattle)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
