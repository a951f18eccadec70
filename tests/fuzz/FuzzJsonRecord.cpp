// Fuzz target: the JSON record reader on the records the game stores and exchanges.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/json/Json.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveRecords.h"

using namespace legion;

namespace {

// Reads the text as T both ways, and reads back what it wrote: none of it may crash or leak.
template <class T>
void ReadAndRewrite(std::string_view text, engine::json::ReadMode mode) {
    engine::json::ReadOptions options;
    options.mode = mode;
    T record{};
    if (!engine::json::Read(text, record, options)) return;
    T again{};
    engine::json::Read(engine::json::Write(record), again, options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Debug::SetConsoleLevel(static_cast<engine::LogLevel>(3));  // above every level
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (auto mode : {engine::json::ReadMode::Lenient, engine::json::ReadMode::Strict}) {
        ReadAndRewrite<SaveManager::ServerSaveData>(text, mode);
        ReadAndRewrite<SaveManager::Serialization<HeroSaveStruct>>(text, mode);
        ReadAndRewrite<SaveManager::Serialization<ItemSaveStruct>>(text, mode);
        ReadAndRewrite<SaveManager::Serialization<BuildingInfo>>(text, mode);
        ReadAndRewrite<SaveManager::Serialization<SaveManager::keyValueForServer>>(text, mode);
        ReadAndRewrite<SaveManager::Serialization<float>>(text, mode);
        ReadAndRewrite<SaveManager::Serialization<int>>(text, mode);
    }
    return 0;
}
