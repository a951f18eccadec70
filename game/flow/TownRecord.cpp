// TownRecord: the record's town lists read and written with their bounds checked.
#include "game/flow/TownRecord.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/Debug.h"
#include "game/data/SaveManager.h"

namespace legion {

namespace {

// Reads and writes single cells of the save's per-town lists behind one bounds check, so a short
// list or a bad index gives a fallback instead of an out-of-range access. The slot accessors fetch
// the save singleton, ask At for a pointer to the cell and fall back when it is null. A missing
// save falls back silently; a bad index while a save exists also goes to LogOnce.
template <class T>
T* At(std::vector<std::vector<T>>& lists, int town, int slot) {
    if (town < 0 || slot < 0 || static_cast<size_t>(town) >= lists.size()) return nullptr;
    std::vector<T>& list = lists[static_cast<size_t>(town)];
    // Inner lists may differ in length, so the slot is checked against its own town's list.
    if (static_cast<size_t>(slot) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(slot)];
}

}  // namespace

void TownRecord::LogOnce(std::string_view list, int town, int slot) {
    static std::set<std::tuple<std::string, int, int>> told;
    // insert gives false for a triple already stored, so a caller asking every frame logs it once
    // per run.
    if (!told.insert({std::string(list), town, slot}).second) return;
    engine::Debug::LogWarning("TownRecord: the record's {} has no town {} slot {}", list, town, slot);
}

int TownRecord::Kind(int town, int slot) {
    SaveManager* save = SaveManager::instance;
    const int* kind = save ? At(save->buildingIdx, town, slot) : nullptr;
    if (!kind && save) LogOnce("buildingIdx", town, slot);
    return kind ? *kind : -1;
}

bool TownRecord::SetKind(int town, int slot, int kind) {
    SaveManager* save = SaveManager::instance;
    int* at = save ? At(save->buildingIdx, town, slot) : nullptr;
    if (!at) {
        if (save) LogOnce("buildingIdx", town, slot);
        return false;
    }
    *at = kind;
    return true;
}

BuildingInfo TownRecord::Info(int town, int slot) {
    SaveManager* save = SaveManager::instance;
    const BuildingInfo* info = save ? At(save->buildingLv, town, slot) : nullptr;
    if (!info) {
        if (save) LogOnce("buildingLv", town, slot);
        return {};
    }
    // The clamp touches the returned value only: a stored grade of -2 with lv 3 reads as 0 and 3,
    // while the record keeps -2.
    return {std::max(info->grade, 0), std::max(info->lv, 0)};
}

// The pointer leads into the save's own vector, so don't keep it across anything that resizes or
// replaces these lists.
BuildingInfo* TownRecord::InfoSlot(int town, int slot) {
    SaveManager* save = SaveManager::instance;
    BuildingInfo* info = save ? At(save->buildingLv, town, slot) : nullptr;
    if (!info && save) LogOnce("buildingLv", town, slot);
    return info;
}

float* TownRecord::TimeSlot(int town, int slot) {
    SaveManager* save = SaveManager::instance;
    float* time = save ? At(save->buildingTime, town, slot) : nullptr;
    if (!time && save) LogOnce("buildingTime", town, slot);
    return time;
}

int TownRecord::OpenIdx() {
    return SaveManager::instance ? SaveManager::instance->severData.curTownOpenIdx : 0;
}

int TownRecord::CurTown() {
    return SaveManager::instance ? SaveManager::instance->severData.curTown : 0;
}

}  // namespace legion
