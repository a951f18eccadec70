// Benchmark: how the cost of a battle grows with its size. N squads a side (N = 1..10) and a case of
// about 200 bodies, the game's own battle (Skirmish) at stage 400 (grades high enough for full squads);
// microseconds per physics step and per body-step (one living body through one physics step).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "BenchTempDir.h"
#include "content/battle/Skirmish.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/battle/CharactorManager.h"

using namespace legion;

namespace {

constexpr int kStage = 400;

struct ScaleFigures {
    double wallSeconds = 0;
    long long steps = 0;
    long long bodySteps = 0;
    int bodies = 0;  // living at the battle start
};

ScaleFigures PlayBattle(uint32_t seed, int playerSquads, int enemySquads) {
    ScaleFigures f;
    BenchTempDir dir;
    {
        auto eng = std::make_unique<engine::Engine>();
        Skirmish::Setup setup{seed, kStage, playerSquads, dir.path};
        setup.enemySquads = enemySquads;
        Skirmish s = Skirmish::Build(*eng, setup);
        if (!s.game) std::fprintf(stderr, "bench_scale: the game scene lacks its managers\n");
        // Living bodies counted after each physics step: the body-steps of the battle.
        long long* bodySteps = &f.bodySteps;
        const Skirmish* sk = &s;
        eng->AddSystem(engine::SystemPhase::FixedStep, 1000,
                       [bodySteps, sk] { *bodySteps += sk->Living(true) + sk->Living(false); });
        s.Start();
        f.bodies = s.Living(true) + s.Living(false);
        auto w0 = std::chrono::steady_clock::now();
        f.steps = s.Run(*eng, 120);
        f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    }
    Skirmish::ReleaseGlobals();
    return f;
}

void Report(benchmark::State& state, int playerSquads, int enemySquads) {
    ScaleFigures total;
    int bodies = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        ScaleFigures f = PlayBattle(seed++, playerSquads, enemySquads);
        total.wallSeconds += f.wallSeconds;
        total.steps += f.steps;
        total.bodySteps += f.bodySteps;
        bodies += f.bodies;
    }
    double us = total.wallSeconds * 1e6;
    double n = static_cast<double>(state.iterations());
    std::printf("scale squads=%d/%d bodies=%.0f us_per_step=%.1f us_per_body_step=%.3f mean_bodies=%.1f\n",
                playerSquads, enemySquads, bodies / n, us / static_cast<double>(std::max(total.steps, 1LL)),
                us / static_cast<double>(std::max(total.bodySteps, 1LL)),
                static_cast<double>(total.bodySteps) / static_cast<double>(std::max(total.steps, 1LL)));
}

void BM_SquadsASide(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Report(state, n, n);
}
BENCHMARK(BM_SquadsASide)->DenseRange(1, 10)->Iterations(3)->Unit(benchmark::kMillisecond);

// Thirty player squads (beyond a formation's ten) against the largest army the race lists supply:
// about 200 bodies.
void BM_TwoHundredBodies(benchmark::State& state) {
    Report(state, 30, 30);
}
BENCHMARK(BM_TwoHundredBodies)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
