// TestManager: building the test legions from the test sheet.
#include "game/data/TestManager.h"

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Dictionary.h"
#include "game/data/LegionManager.h"

namespace legion {

void TestManager::Awake() {
    if (!instance) instance = this;
}

void TestManager::Init() {
    LegionManager* legion = LegionManager::instance;
    if (!legion || !testData) {
        engine::Debug::LogWarning("TestManager.Init: no roster or no test sheet; no test legions");
        return;
    }
    // Without removals the dictionary enumerates in insertion order: the order of first appearance.
    engine::Dictionary<std::string, std::vector<Unit>> legions;
    for (const TestData& row : testData->dataArray) {
        Unit u;
        u.unitKey = row.unitname;
        u.lv = row.lv;
        u.grade = 0;
        u.gridIdx = row.slotnum;
        u.unitKeynum = 0;
        u.curItem0 = u.curItem1 = u.curItem2 = 0;
        legions[row.testname].push_back(u);
    }
    for (auto& [name, units] : legions) legion->testLegionData.push_back(units);
}

}  // namespace legion
