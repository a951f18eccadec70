// Presentation benchmarks: frames of many looping tweens and of many animators firing clip events.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// A frame with N objects each running a yoyo move and a value tween (2 N tweens).
void BM_TweenFrame(benchmark::State& state) {
    Engine eng;
    // The argument counts tweens, two per object: 2000 gives 1000 objects.
    const int n = static_cast<int>(state.range(0)) / 2;
    // Sized once, since the value tweens hold pointers to its elements; growing it would leave
    // them dangling.
    std::vector<float> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto* t = GameObject::Create("t")->transform();
        // Targets lie on a grid 40 wide: object 45 goes to x 5, z 1. Durations run from 0.5 to
        // 0.99 seconds, so the loops do not all turn in the same frame.
        Tweens::Move(t, {static_cast<float>(i % 40), 1, static_cast<float>(i / 40)}, 0.5f + 0.01f * (i % 50))
            ->SetEase(static_cast<Ease>(i % 16))
            ->SetLoops(-1, LoopType::Yoyo);
        float* v = &values[static_cast<size_t>(i)];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.3f)
            ->SetLoops(-1)
            ->SetUpdate(i % 2 == 0);
    }
    for (auto _ : state) eng.Tick(1.0 / 60.0);
    state.counters["tweens"] = Tweens::ActiveCount();
    state.SetItemsProcessed(state.iterations() * Tweens::ActiveCount());
}
BENCHMARK(BM_TweenFrame)->Arg(2000);

// Idle carries one event per pass and Attack two. Triggers come 45 frames apart, 0.75 seconds at
// 60 frames a second, longer than the 0.6 seconds of Attack.
constexpr const char* kController = R"({
  "name": "Bench",
  "parameters": [{"name": "AttackF1", "type": "float", "default": 1.5}],
  "clips": [
    {"name": "Idle", "length": 1.0, "loop": true, "events": [{"time": 0.5, "function": "Breath"}]},
    {"name": "Attack", "length": 0.6,
     "events": [{"time": 0.0, "function": "Swing"}, {"time": 0.3, "function": "Hit", "int": 1}]}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "Attack", "clip": "Attack", "trigger": "Attack", "speedParameter": "AttackF1"}
  ],
  "defaultState": "Idle"
})";

class Counter : public Behaviour, public IAnimationEvents {
  public:
    long long events = 0;
    bool OnAnimationEvent(std::string_view, int) override {
        ++events;
        return true;
    }
};

// Re-attacks on a timer so clips restart and fire events all the time.
class Attacker : public Behaviour {
  public:
    Animator* anim = nullptr;
    int phase = 0;
    void Update() override {
        // Phase starts at the unit's index, which spreads the attacks: unit 44 triggers on the
        // first frame, unit 0 on the 45th. With 300 units, six or seven trigger in each frame.
        if (++phase % 45 == 0) anim->SetTrigger("Attack");
    }
};

// A frame with N animated units, each attacking every 45 frames.
void BM_AnimatorFrame(benchmark::State& state) {
    Engine eng;
    // One controller serves all the units, so the JSON is parsed once, outside the timed loop.
    auto controller = AnimatorController::FromJson(kController, "bench");
    std::vector<Counter*> counters;
    for (int i = 0; i < state.range(0); ++i) {
        auto* g = GameObject::Create("unit");
        counters.push_back(g->AddComponent<Counter>());
        auto* a = g->AddComponent<Animator>();
        a->SetController(controller);
        auto* atk = g->AddComponent<Attacker>();
        // Must be set before the first Tick, as Update uses it unchecked.
        atk->anim = a;
        atk->phase = i;
    }
    for (auto _ : state) eng.Tick(1.0 / 60.0);
    long long events = 0;
    for (auto* c : counters) events += c->events;
    // Events are summed over the whole run, so dividing by the iterations gives the mean per
    // frame.
    state.counters["events_per_frame"] = benchmark::Counter(static_cast<double>(events) / state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(300);

}  // namespace

BENCHMARK_MAIN();
