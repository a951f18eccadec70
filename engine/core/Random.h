// Random: the engine's one shared, seedable random generator.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

// Static API over one process-wide generator (std::mt19937), used from the main thread only.
// Every draw takes one raw 32-bit value from the source, so a seeded run is reproducible.
class Random {
  public:
    // Reseeds the shared generator (and restores it as the source if a test source was set).
    static void InitState(uint32_t seed);

    // Uniform float in [a, b], both ends included (a raw 0 gives a, a raw 0xFFFFFFFF gives b).
    // Works with a > b as well (the result then lies in [b, a]).
    static float Range(float a, float b);
    // Uniform integer in [a, b), upper end excluded; returns a when b <= a.
    static int Range(int a, int b);
    // Uniform float in [0, 1], both ends included.
    static float value();

    // Replaces the raw source for tests; draws call it instead of the generator.
    using Source = std::function<uint32_t()>;
    static void SetSource(Source source);
    // Goes back to the shared generator (its state is kept).
    static void ResetSource();

    // One raw 32-bit value from the current source.
    static uint32_t NextRaw();
};

// A generator of its own, for draws that must not move the shared sequence (presentation: a
// villager's idle waits), with the shared generator's mapping of raw draws onto ranges.
class RandomStream {
  public:
    explicit RandomStream(uint32_t seed = 5489u);
    void Seed(uint32_t seed);
    // As Random::Range and Random::value.
    float Range(float a, float b);
    int Range(int a, int b);
    float value() { return Range(0.0f, 1.0f); }
    uint32_t NextRaw();

  private:
    // std::mt19937's state, kept opaque so this header stays light.
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace engine
