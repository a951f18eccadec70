// Battle benchmark: ten player squads against the army of stage 30, the game's own battle from its start
// until one side falls; plain, with each castle race's effects on both sides, and with Fire, Hammer and Elf
// squads whose tribe effects run on every basic hit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchTempDir.h"
#include "content/battle/Skirmish.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace legion;

namespace {

// Four Elf kinds (two of them Fire), three more Fire kinds and four Hammer kinds (one of them Fire):
// Elf, Fire and Hammer each reach their second tier.
const std::vector<std::string> kSynergyKinds = {
    "UnitElfFireMage", "UnitElfFlameArcher", "UnitElfArcher",  "UnitElfSentinel", "UnitGolemMagma",
    "UnitHumanMage",   "UnitDragonRed",      "UnitGolemStone", "UnitOrcWarlock",  "UnitOgerBrute"};

// One whole battle per iteration in headless frames; the figures are game seconds simulated per
// wall second and physics steps per wall second. A battle that is not decided within ten game
// minutes is cut there (and counted in "undecided"). castleRace -1: the saved castle with its empty
// tree against an army without castle effects; otherwise both sides fight with that race's effects,
// every tree node at level 5. kinds: the player's hero kinds (empty: the pools' first ones).
void RunBattles(benchmark::State& state, int castleRace, const std::string& label,
                const std::vector<std::string>& kinds = {}) {
    double gameSeconds = 0, wallSeconds = 0;
    long long steps = 0, undecided = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<BenchTempDir>();
        auto eng = std::make_unique<engine::Engine>();
        Skirmish::Setup setup{seed++, 30, 10, dir->path, castleRace, castleRace >= 0 ? 5 : 0};
        setup.kinds = kinds;
        Skirmish s = Skirmish::Build(*eng, setup);
        s.Start();
        float t0 = engine::Time::time();
        state.ResumeTiming();
        auto w0 = std::chrono::steady_clock::now();
        steps += s.Run(*eng, 600);
        auto w1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        gameSeconds += engine::Time::time() - t0;
        wallSeconds += std::chrono::duration<double>(w1 - w0).count();
        undecided += s.Decided() ? 0 : 1;
        eng.reset();
        Skirmish::ReleaseGlobals();
        dir.reset();
        state.ResumeTiming();
    }
    double gamePerWall = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    double stepsPerWall = wallSeconds > 0 ? static_cast<double>(steps) / wallSeconds : 0;
    state.counters["game_s_per_wall_s"] = gamePerWall;
    state.counters["steps_per_s"] = stepsPerWall;
    state.counters["undecided"] = static_cast<double>(undecided);
    std::printf("battle stage=30 squads=10%s game_s_per_wall_s=%.1f steps_per_s=%.0f undecided=%lld\n",
                label.c_str(), gamePerWall, stepsPerWall, undecided);
}

void BM_FullBoardBattle(benchmark::State& state) {
    RunBattles(state, -1, "");
}
BENCHMARK(BM_FullBoardBattle)->Iterations(3)->Unit(benchmark::kMillisecond);

// state.range(0): Human 0, Orc 1, Elf 2, Undead 3. Potions, buffs, moons, blasts and skeletons add
// their work per step.
void BM_FullBoardCastleBattle(benchmark::State& state) {
    static const char* const kRace[] = {"human", "orc", "elf", "undead"};
    const int race = static_cast<int>(state.range(0));
    RunBattles(state, race, std::string(" castle=") + kRace[race] + " tree=5");
}
BENCHMARK(BM_FullBoardCastleBattle)->DenseRange(0, 3)->Iterations(3)->Unit(benchmark::kMillisecond);

// Ten squads of Fire, Hammer and Elf kinds at their second tiers: splashes, hammer strikes and pulses.
void BM_FullBoardSynergyBattle(benchmark::State& state) {
    RunBattles(state, -1, " synergy=fire,hammer,elf", kSynergyKinds);
}
BENCHMARK(BM_FullBoardSynergyBattle)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
