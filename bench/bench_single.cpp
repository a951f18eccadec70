// Benchmark: single-mode battles at stages 0, 30 and 100, ten player squads against the stage's
// army, run in the game scene from the battle start to the result.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "game/battle/HeroInfo.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/SpawnManager.h"
#include "game/flow/ZRGameManager.h"

namespace {

class TempDir {
  public:
    TempDir() {
        char tmpl[] = "/tmp/legion-bench-single-XXXXXX";
        const char* made = mkdtemp(tmpl);
        path = made ? made : "/tmp";
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string path;
};

struct BattleFigures {
    double gameSeconds = 0;
    double wallSeconds = 0;
    long long steps = 0;
    bool decided = false;
};

// Ten distinct hero kinds from the class pools, in pool order.
std::vector<std::string> TenHeroKinds(const LegionManager& legion) {
    std::vector<std::string> kinds;
    std::set<std::string> seen;
    for (const auto& pool : legion.heroRandomTypeList) {
        for (const auto& key : pool) {
            if (kinds.size() < 10 && seen.insert(key).second) kinds.push_back(key);
        }
    }
    return kinds;
}

BattleFigures PlayStage(int stage, uint32_t seed) {
    TempDir dir;
    engine::Screen::SetSize(1920, 1080);
    engine::Input::Reset();
    BattleFigures f;
    {
        auto eng = std::make_unique<engine::Engine>();
        engine::Random::InitState(seed);
        RegisterScenes(SceneSettings{dir.path});
        engine::SceneManager::LoadScene(kGameScene);
        eng->Tick();

        SaveManager* save = SaveManager::instance;
        LegionManager* legion = LegionManager::instance;
        SpawnManager* spawn = SpawnManager::instance;
        ZRGameManager* game = ZRGameManager::instance;
        if (!save || !legion || !spawn || !game) {
            std::fprintf(stderr, "bench_single: the game scene lacks its managers\n");
            return f;
        }
        save->severData.curStage = stage;
        save->severData.unitCount = 10;
        spawn->MakeSpawnGroup(stage);
        // The player's squads match the army's average level and grade.
        for (const std::string& key : TenHeroKinds(*legion)) {
            int heroKey = legion->AddUnit(key);
            engine::GameObject* hero = heroKey >= 0 ? legion->GetHero(heroKey) : nullptr;
            HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr;
            if (!info) continue;
            info->unitLv = std::max(1, spawn->averLv);
            info->heroEnhGrade = std::max(1, spawn->averGrade);
            legion->GenerateUnitRandomPos(heroKey, false);
        }
        eng->Tick();

        double t0 = engine::Time::timeAsDouble();
        long long s0 = engine::Time::fixedStepCount();
        auto w0 = std::chrono::steady_clock::now();
        game->StartStage(ZRGameManager::GAME_STATE_SINGLE);
        while (game->gameState == ZRGameManager::GAME_STATE_PLAY && engine::Time::timeAsDouble() - t0 < 900) {
            eng->Tick();
        }
        f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        f.gameSeconds = engine::Time::timeAsDouble() - t0;
        f.steps = engine::Time::fixedStepCount() - s0;
        f.decided = game->gameState != ZRGameManager::GAME_STATE_PLAY;
    }
    engine::SceneManager::ClearRegistry();
    engine::Prefabs::Clear();
    engine::PlayerPrefs::Close();
    engine::Application::Reset();
    return f;
}

void BM_SingleModeBattle(benchmark::State& state) {
    int stage = static_cast<int>(state.range(0));
    BattleFigures total;
    int decided = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        BattleFigures f = PlayStage(stage, seed++);
        total.gameSeconds += f.gameSeconds;
        total.wallSeconds += f.wallSeconds;
        total.steps += f.steps;
        decided += f.decided ? 1 : 0;
    }
    double wall = total.wallSeconds > 0 ? total.wallSeconds : 1e-9;
    std::printf(
        "single stage=%d battles=%lld game_s_per_wall_s=%.1f steps_per_s=%.0f mean_game_s=%.1f "
        "undecided=%lld\n",
        stage, static_cast<long long>(state.iterations()), total.gameSeconds / wall,
        static_cast<double>(total.steps) / wall, total.gameSeconds / static_cast<double>(state.iterations()),
        static_cast<long long>(state.iterations()) - decided);
}
BENCHMARK(BM_SingleModeBattle)->Arg(0)->Arg(30)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
