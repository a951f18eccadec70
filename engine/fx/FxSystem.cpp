// The effect system: ticks particle effects and trails on game time after the tweens of the frame.
#include "engine/fx/detail/FxSystem.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/TrailEffect.h"

namespace engine::fxdetail {

namespace {

// After the tween pass (order 0), so trails record where tweens moved their objects.
constexpr int kFxOrder = 100;

// Effects in creation order, null once destroyed, with the count of those nulls.
template <class T>
struct EffectList {
    std::vector<T*> items;
    size_t gone = 0;
};

struct Registry {
    EffectList<ParticleEffect> particles;
    EffectList<TrailEffect> trails;
};

Registry& Reg() {
    static Registry r;
    return r;
}

template <class T, class Fn>
void Pass(EffectList<T>& list, Fn fn) {
    // Stop actions destroy objects (freed at frame end) and effects may be created mid-pass.
    auto& items = list.items;
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        T* e = items[i];
        if (e && e->isActiveAndEnabled()) fn(e);
    }
    if (list.gone == 0) return;
    std::erase(items, nullptr);
    list.gone = 0;
}

void Step() {
    const float dt = Time::deltaTime();
    Pass(Reg().particles, [dt](ParticleEffect* p) { p->Simulate(dt); });
    Pass(Reg().trails, [](TrailEffect* t) { t->Tick(); });
}

// The system lives in the current engine's system list; the token expires with that engine.
void EnsureSystem() {
    static std::weak_ptr<int> token;
    if (!token.expired()) return;
    Engine* e = Engine::Current();
    if (!e) return;
    auto t = std::make_shared<int>(0);
    token = t;
    e->AddSystem(SystemPhase::LateUpdate, kFxOrder, [t] { Step(); });
}

template <class T>
void Remove(EffectList<T>& list, T* p) {
    // Listed once; the short-lived effects (hits, shots) are the recent ones, at the end.
    auto it = std::find(list.items.rbegin(), list.items.rend(), p);
    if (it == list.items.rend()) return;
    *it = nullptr;
    ++list.gone;
}

}  // namespace

void Register(ParticleEffect* p) {
    Reg().particles.items.push_back(p);
    EnsureSystem();
}
void Unregister(ParticleEffect* p) {
    Remove(Reg().particles, p);
}
void Register(TrailEffect* t) {
    Reg().trails.items.push_back(t);
    EnsureSystem();
}
void Unregister(TrailEffect* t) {
    Remove(Reg().trails, t);
}

}  // namespace engine::fxdetail
