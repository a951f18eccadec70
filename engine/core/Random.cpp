// Random: shared mt19937 and the mapping of raw draws onto ranges.
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

struct RandomState {
    std::mt19937 generator{std::random_device{}()};
    Random::Source source;
};

RandomState& State() {
    static RandomState state;
    return state;
}

}  // namespace

void Random::InitState(uint32_t seed) {
    State().generator.seed(seed);
    State().source = nullptr;
}

uint32_t Random::NextRaw() {
    RandomState& s = State();
    return s.source ? s.source() : static_cast<uint32_t>(s.generator());
}

namespace {

float MapFloat(uint32_t raw, float a, float b) {
    if (raw == UINT32_MAX) return b;  // exact upper end, whatever rounding the lerp would do
    double t = raw / 4294967295.0;
    float r = static_cast<float>(a + (static_cast<double>(b) - a) * t);
    // Rounding to float may step just past an end; keep the result inside [a, b].
    float lo = a < b ? a : b, hi = a < b ? b : a;
    return r < lo ? lo : (r > hi ? hi : r);
}

// A raw draw is taken even when b <= a, so the draw count does not depend on the arguments.
int MapInt(uint32_t raw, int a, int b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Multiply-shift maps [0, 2^32) onto [0, span) with both ends reachable.
    uint64_t offset = (static_cast<uint64_t>(raw) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(offset));
}

}  // namespace

float Random::Range(float a, float b) {
    return MapFloat(NextRaw(), a, b);
}

int Random::Range(int a, int b) {
    return MapInt(NextRaw(), a, b);
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

void Random::SetSource(Source source) {
    State().source = std::move(source);
}

void Random::ResetSource() {
    State().source = nullptr;
}

struct RandomStream::State {
    std::mt19937 generator;
};

RandomStream::RandomStream(uint32_t seed) : state_(std::make_shared<State>()) {
    state_->generator.seed(seed);
}

void RandomStream::Seed(uint32_t seed) {
    state_->generator.seed(seed);
}

uint32_t RandomStream::NextRaw() {
    return static_cast<uint32_t>(state_->generator());
}

float RandomStream::Range(float a, float b) {
    return MapFloat(NextRaw(), a, b);
}

int RandomStream::Range(int a, int b) {
    return MapInt(NextRaw(), a, b);
}

}  // namespace engine
