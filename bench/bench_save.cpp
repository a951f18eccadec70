// Benchmark: the player record's full and stage-only local save, and its local load, for a large roster.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/SaveStore.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"

using namespace legion;

namespace {

// A late-game player: 60 heroes, 240 items, a full formation, on a fresh store in a temp dir.
class Player {
  public:
    // The store is opened and given to the save manager before LoadGuestData, and the roster is
    // added only after all three managers have loaded.
    Player() {
        char tmpl[] = "/tmp/legion-bench-save-XXXXXX";
        const char* made = mkdtemp(tmpl);
        dir_ = made ? made : "/tmp";
        store_ = std::make_shared<engine::SaveStore>();
        store_->Open(dir_ + "/save.db");
        auto* root = engine::GameObject::Create("Managers");
        items = root->AddComponent<ItemManager>();
        legion = root->AddComponent<LegionManager>();
        save = root->AddComponent<SaveManager>();
        save->store = store_;
        save->LoadGuestData();
        items->LoadItemDB();
        legion->LoadTotalDic();
        // Hero h carries the numbers h * 4 and h * 4 + 1, and item i carries i / 4: hero 5 has 20
        // and 21, and items 20 to 23 have 5.
        for (int h = 0; h < 60; ++h) {
            legion->AddHero({"UNIT_" + std::to_string(h), 30, h, 3, 2, h * 4, h * 4 + 1, -1,
                             R"({"target":[3,1,4,1,5,9,2,6]})"});
        }
        // Each name occurs twice, as ITEM0 at i = 0 and 120, while the second value stays
        // distinct.
        for (int i = 0; i < 240; ++i)
            items->AddItem({"ITEM" + std::to_string(i % 120), i, 7, 3, 2, 1, i / 4, 3, i % 6});
        for (int cell = 0; cell < 10; ++cell) save->SaveCurRocateIdx(cell, 1000 + cell);
    }
    ~Player() {
        store_->Close();
        std::filesystem::remove_all(dir_);
    }

    // Not owned: the components belong to the "Managers" object.
    ItemManager* items = nullptr;
    LegionManager* legion = nullptr;
    SaveManager* save = nullptr;

  private:
    // Constructed before the constructor's body runs, so an engine exists when the managers are
    // created, and destroyed only after the destructor's body has closed the store.
    engine::Engine engine_;
    std::string dir_;
    std::shared_ptr<engine::SaveStore> store_;
};

void BM_SaveFull(benchmark::State& state) {
    Player p;
    for (auto _ : state) benchmark::DoNotOptimize(p.save->SaveData(false));
}
BENCHMARK(BM_SaveFull)->Unit(benchmark::kMicrosecond);

// The same roster as in BM_SaveFull, so the two timings differ only by the flag.
void BM_SaveStageOnly(benchmark::State& state) {
    Player p;
    for (auto _ : state) benchmark::DoNotOptimize(p.save->SaveData(true));
}
BENCHMARK(BM_SaveStageOnly)->Unit(benchmark::kMicrosecond);

void BM_LoadGuestData(benchmark::State& state) {
    Player p;
    // Saves the roster once, untimed, because the constructor's own load ran before any hero or
    // item was added.
    p.save->SaveData(false);
    for (auto _ : state) {
        p.save->LoadGuestData();
        benchmark::DoNotOptimize(p.save->heroSaveDB.size());
    }
}
BENCHMARK(BM_LoadGuestData)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
