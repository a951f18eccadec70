// Benchmark: one whole save of about 80 keys in a single batch, and loading them back.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/store/SaveStore.h"

namespace {

// Times writing and reading 80 mixed keys through a SaveStore on a database file of its own.
// SaveAll writes the set in one batch; BM_SaveBatch80 repeats it in the timed loop, while
// BM_Load80 calls it once beforehand and times the reads. The key names and counts in SaveAll and
// in the read loops must stay in step.
std::string TempDb() {
    char tmpl[] = "/tmp/legion-bench-store-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    return std::string(dir ? dir : "/tmp") + "/save.db";
}

void SaveAll(engine::SaveStore& store, int round) {
    // Opened before the first key so that all 40 + 20 + 15 + 5 = 80 belong to one commit.
    engine::SaveStore::Batch batch(store);
    for (int i = 0; i < 40; ++i) store.SaveInt("hero" + std::to_string(i) + "_lv", round + i);
    for (int i = 0; i < 20; ++i) store.SaveFloat("stat" + std::to_string(i), 0.5f * i + round);
    for (int i = 0; i < 15; ++i)
        store.SaveString("json" + std::to_string(i), R"({"target":[{"unitKey":"K"}]})");
    for (int i = 0; i < 5; ++i) store.SaveDateTime("time" + std::to_string(i), engine::DateTime::UtcNow());
    batch.Commit();
}

void BM_SaveBatch80(benchmark::State& state) {
    std::string path = TempDb();
    engine::SaveStore store;
    store.Open(path);
    int round = 0;
    // A new round changes the integers and floats: hero0_lv becomes 1, then 2.
    for (auto _ : state) SaveAll(store, ++round);
    state.SetItemsProcessed(state.iterations() * 80);
    store.Close();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_SaveBatch80)->Unit(benchmark::kMicrosecond);

void BM_Load80(benchmark::State& state) {
    std::string path = TempDb();
    engine::SaveStore store;
    store.Open(path);
    SaveAll(store, 1);
    for (auto _ : state) {
        // Every loaded value feeds the sum, and DoNotOptimize keeps the sum, so the compiler
        // cannot drop the work.
        int64_t sum = 0;
        for (int i = 0; i < 40; ++i) sum += store.LoadInt("hero" + std::to_string(i) + "_lv");
        for (int i = 0; i < 20; ++i) sum += static_cast<int64_t>(store.LoadFloat("stat" + std::to_string(i)));
        for (int i = 0; i < 15; ++i)
            sum += static_cast<int64_t>(store.LoadString("json" + std::to_string(i)).size());
        for (int i = 0; i < 5; ++i) sum += store.LoadDateTime("time" + std::to_string(i)).Ticks() & 1;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 80);
    store.Close();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_Load80)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
