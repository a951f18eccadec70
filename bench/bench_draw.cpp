// Benchmark: drawing a battle frame of about 100 bodies offscreen at 1920x1080. "own_ms" is the frame's
// own work (finding what to draw, projecting it, laying out the UI and text, building vertices) with
// nothing handed to SDL's rasteriser; "full_ms" is the whole frame with the rasteriser.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchTempDir.h"
#include "content/battle/Skirmish.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "render/Frontend.h"

using namespace legion;

namespace {

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A battle of ten player squads against sixteen enemy squads at stage 400, drawn from its third game
// second on: bodies fight, bars and combat numbers show, projectiles fly.
void BM_BattleFrame(benchmark::State& state) {
    BenchTempDir dir;
    std::vector<double> own, full;
    int bodies = 0;
    {
        auto eng = std::make_unique<engine::Engine>();
        Skirmish::Setup setup{1, 400, 10, dir.path};
        setup.enemySquads = 16;
        Skirmish s = Skirmish::Build(*eng, setup);
        render::Frontend off;
        if (!s.game || !off.OpenOffscreen(1920, 1080)) {
            state.SkipWithError("no game scene or no offscreen surface");
            return;
        }
        s.Start();
        bodies = s.Living(true) + s.Living(false);
        s.Run(*eng, 3);
        bool rasterise = false;
        for (auto _ : state) {
            eng->Tick(1.0 / 60.0);
            off.SetRasterise(rasterise);
            auto t0 = std::chrono::steady_clock::now();
            off.RenderFrame();
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            (rasterise ? full : own).push_back(ms);
            rasterise = !rasterise;
        }
        off.Close();
    }
    Skirmish::ReleaseGlobals();
    std::printf("draw bodies=%d frames=%lld own_ms=%.2f full_ms=%.2f\n", bodies,
                static_cast<long long>(state.iterations()), Median(own), Median(full));
}
BENCHMARK(BM_BattleFrame)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
