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

float Random::Range(float a, float b) {
    uint32_t raw = NextRaw();
    if (raw == UINT32_MAX) return b;  // exact upper end, whatever rounding the lerp would do
    double t = raw / 4294967295.0;
    float r = static_cast<float>(a + (static_cast<double>(b) - a) * t);
    // Rounding to float may step just past an end; keep the result inside [a, b].
    float lo = a < b ? a : b, hi = a < b ? b : a;
    return r < lo ? lo : (r > hi ? hi : r);
}

int Random::Range(int a, int b) {
    if (b <= a) {
        NextRaw();  // keep the draw count independent of the arguments
        return a;
    }
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Multiply-shift maps [0, 2^32) onto [0, span) with both ends reachable.
    uint64_t offset = (static_cast<uint64_t>(NextRaw()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(offset));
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

}  // namespace engine
