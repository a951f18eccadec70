// Benchmark: single-mode battles at stages 0, 30 and 100, ten player squads against the stage's
// army, and the three raid bosses at level 1; the game's own battle (Skirmish) from its start to the
// result.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchTempDir.h"
#include "content/battle/Skirmish.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace legion;

namespace {

struct BattleFigures {
    double gameSeconds = 0;
    double wallSeconds = 0;
    long long steps = 0;
    bool decided = false;
    bool won = false;
    int bodies = 0;  // living at the battle start
};

BattleFigures PlayStage(int stage, uint32_t seed, int raidBoss = -1) {
    BattleFigures f;
    BenchTempDir dir;
    {
        auto eng = std::make_unique<engine::Engine>();
        Skirmish::Setup setup{seed, stage, 10, dir.path};
        setup.raidBoss = raidBoss;
        Skirmish s = Skirmish::Build(*eng, setup);
        if (!s.game) std::fprintf(stderr, "bench_single: the game scene lacks its managers\n");
        double t0 = engine::Time::timeAsDouble();
        auto w0 = std::chrono::steady_clock::now();
        s.Start();
        f.bodies = s.Living(true) + s.Living(false);
        f.steps = s.Run(*eng, 900);
        f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        f.gameSeconds = engine::Time::timeAsDouble() - t0;
        f.decided = s.Decided();
        f.won = s.GetResult() == Skirmish::Result::PlayerWon;
    }
    Skirmish::ReleaseGlobals();
    return f;
}

// Plays the state's iterations and prints the figures after `label`. A battle whose size is not
// `expectedBodies` (within a tenth) is not the stage's battle, and the benchmark fails: a stage's army
// replaced by another (the scene's own first build) once made the stage figures meaningless.
void PlayAndReport(benchmark::State& state, const char* label, int stage, int raidBoss, int expectedBodies) {
    BattleFigures total;
    int decided = 0, won = 0, bodies = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        BattleFigures f = PlayStage(stage, seed++, raidBoss);
        if (std::abs(f.bodies - expectedBodies) * 10 > expectedBodies) {
            std::string why = std::string(label) + ": " + std::to_string(f.bodies) + " bodies, not about " +
                              std::to_string(expectedBodies);
            state.SkipWithError(why.c_str());
            return;
        }
        bodies += f.bodies;
        total.gameSeconds += f.gameSeconds;
        total.wallSeconds += f.wallSeconds;
        total.steps += f.steps;
        decided += f.decided ? 1 : 0;
        won += f.won ? 1 : 0;
    }
    double wall = total.wallSeconds > 0 ? total.wallSeconds : 1e-9;
    std::printf(
        "%s bodies=%.0f battles=%lld game_s_per_wall_s=%.1f steps_per_s=%.0f mean_game_s=%.1f undecided=%lld "
        "won=%d\n",
        label, bodies / static_cast<double>(state.iterations()), static_cast<long long>(state.iterations()),
        total.gameSeconds / wall, static_cast<double>(total.steps) / wall,
        total.gameSeconds / static_cast<double>(state.iterations()),
        static_cast<long long>(state.iterations()) - decided, won);
}

// range(0): the stage; range(1): the bodies of both sides at its start (ten player squads).
void BM_SingleModeBattle(benchmark::State& state) {
    int stage = static_cast<int>(state.range(0));
    std::string label = "single stage=" + std::to_string(stage);
    PlayAndReport(state, label.c_str(), stage, -1, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_SingleModeBattle)
    ->Args({0, 25})
    ->Args({30, 46})
    ->Args({100, 88})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// range(0): the raid boss; range(1): the bodies of both sides at the start.
void BM_RaidBattle(benchmark::State& state) {
    int boss = static_cast<int>(state.range(0));
    std::string label = "raid boss=" + std::to_string(boss) + " level=1";
    PlayAndReport(state, label.c_str(), 0, boss, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_RaidBattle)
    ->Args({0, 47})
    ->Args({1, 47})
    ->Args({2, 59})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
