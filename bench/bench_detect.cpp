// Target search benchmark: DetectTarget for every body of a full board (both sides placed).
#include <benchmark/benchmark.h>

#include "content/battle/FullBoard.h"
#include "engine/core/Engine.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/TargetFinder.h"

using namespace legion;

namespace {

// One search per body with the body's own detection range and preference; range(0) 1 seeks the farthest.
void BM_DetectTargetFullBoard(benchmark::State& state) {
    engine::Engine eng;
    FullBoard full = FullBoard::Build(eng, 42);
    std::vector<engine::GameObject*> bodies = full.playerBodies;
    bodies.insert(bodies.end(), full.enemyBodies.begin(), full.enemyBodies.end());
    bool far = state.range(0) != 0;
    long long found = 0;
    for (auto _ : state) {
        for (engine::GameObject* b : bodies) {
            const auto* s = b->GetComponent<HeroStateControl>();
            DetectInfo info(b->GetComponent<HeroAbillity>()->detectRange, far, false, false, true, false,
                            s->findFirst);
            found += TargetFinder::DetectTarget(info, b, s->isPlayer) != nullptr;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(bodies.size()));
    state.counters["bodies"] = static_cast<double>(bodies.size());
    state.counters["found_per_pass"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
}
BENCHMARK(BM_DetectTargetFullBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Archer-range searches (7) over the same board: only the front rows find a target.
void BM_DetectTargetArcherRange(benchmark::State& state) {
    engine::Engine eng;
    FullBoard full = FullBoard::Build(eng, 42);
    long long found = 0;
    for (auto _ : state) {
        for (engine::GameObject* b : full.playerBodies) {
            found +=
                TargetFinder::DetectTarget(DetectInfo(7, false, false, false, true, false, FINDFIRST::GROUND),
                                           b, true) != nullptr;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(full.playerBodies.size()));
    state.counters["found_per_pass"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
}
BENCHMARK(BM_DetectTargetArcherRange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
