// Fuzz target: another player's record (the cloud copy's JSON) made into the opponent's squads.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "tests/fuzz/FuzzScene.h"

using namespace legion;

namespace {

template <class T>
std::vector<T> List(const std::string& text) {
    SaveManager::Serialization<T> list;
    engine::json::Read(text, list);
    return list.ToList();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::GameScene();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // As the opponent loader reads it: the record, its heroes and formation 0 (cells and hero keys).
    SaveManager::ServerSaveData record;
    if (!engine::json::Read(text, record)) return 0;
    LegionManager::instance->LoadEnemyLegionData(List<HeroSaveStruct>(record.curHeroStruct),
                                                 List<int>(record.unitRocatelistValue0),
                                                 List<int>(record.unitRocatelistKey0));
    fuzz::Frame();
    LegionManager::instance->ClearEnemyLegionData();
    fuzz::Frame();
    return 0;
}
