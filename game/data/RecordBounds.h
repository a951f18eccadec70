// RecordBounds: the ranges that a player record's numbers can reach, and int arithmetic that saturates.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace legion {

// Loads clamp the record (and another player's record) to these ranges, with a log line: values
// outside them cannot come from play, and they would make prices, armies and loops overflow. Each
// bound lies far beyond what play reaches: a hero at the level bound has cost more gold than an int
// can hold, and the stage bound is thousands of chapters beyond where enemies outgrow any legion.
struct RecordBounds {
    static constexpr int kMaxLevel = 100000;  // a hero's level, the player's level, a castle's level
    static constexpr int kMaxGrade = 1000;    // a hero's grade and grade points
    static constexpr int kMaxStage = 99999;   // a single-mode stage index (0-based)
    static constexpr int kMaxBossLevel = 10;  // boss mode: levels 1 to 9 are played, a win raises one
    static constexpr int kMaxRaidLevel = 20;  // raid mode: levels 1 to 19 are played
    static constexpr int kMaxSkipStage = 3;   // the frontier-win counter holds at 3
};

// Int arithmetic that stops at the int32 limits instead of overflowing: a price or a balance at the
// limit stays there (a record at the bounds above never reaches it; damaged content might).
inline int SaturatedInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Truncates toward zero like a cast, saturating instead of leaving the int range (NaN gives 0).
inline int SaturatedTrunc(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

inline int SaturatedAdd(int a, int b) {
    return SaturatedInt(static_cast<int64_t>(a) + b);
}

inline int SaturatedSub(int a, int b) {
    return SaturatedInt(static_cast<int64_t>(a) - b);
}

inline int SaturatedMul(int a, int b) {
    return SaturatedInt(static_cast<int64_t>(a) * b);
}

}  // namespace legion
