// Engine core benchmarks: routine scheduling and overlap queries over a few hundred colliders.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/routine/Routine.h"

using namespace engine;

namespace {

class Ticker : public Behaviour {
  public:
    long long resumes = 0;
    Routine Loop(float interval) {
        while (true) {
            co_await Wait(interval);
            ++resumes;
        }
    }
};

// Frames per second of a loop with N behaviours each running one routine on a short game-time wait.
void BM_RoutineScheduling(benchmark::State& state) {
    Engine eng;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < state.range(0); ++i) {
        auto* t = GameObject::Create("t")->AddComponent<Ticker>();
        t->StartCoroutine(t->Loop(0.02f + 0.001f * static_cast<float>(i % 50)));
        tickers.push_back(t);
    }
    for (auto _ : state) eng.Tick(1.0 / 60.0);
    long long resumes = 0;
    for (auto* t : tickers) resumes += t->resumes;
    state.counters["resumes_per_frame"] =
        benchmark::Counter(static_cast<double>(resumes) / state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoutineScheduling)->Arg(100)->Arg(500)->Arg(2000);

// One OverlapSphere of radius 2 among N colliders on a 2-unit grid, half of them on the queried layer.
void BM_OverlapSphere(benchmark::State& state) {
    Engine eng;
    int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* g = GameObject::Create("c");
        g->layer = (i % 2) ? layers::kEnemy : layers::kPlayer;
        g->transform()->SetPosition(
            {static_cast<float>(i % 20) * 2.0f, 0, static_cast<float>(i / 20) * 2.0f});
        if (i % 3 == 0) {
            g->AddComponent<BoxCollider>();
        } else {
            g->AddComponent<SphereCollider>();
        }
    }
    int mask = LayerMask::Bit(layers::kEnemy);
    size_t found = 0;
    int q = 0;
    for (auto _ : state) {
        Vec3 c{static_cast<float>(q % 20) * 2.0f, 0, static_cast<float>((q / 20) % 15) * 2.0f};
        auto hits = Physics::OverlapSphere(c, 2.0f, mask);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
        ++q;
    }
    state.counters["hits_per_query"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Arg(100)->Arg(300)->Arg(600);

}  // namespace

BENCHMARK_MAIN();
