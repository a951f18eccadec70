// AdManager: singleton registration and the per-build offer count.
#include "game/online/AdManager.h"

namespace legion {

void AdManager::Awake() {
    instance = this;
}

void AdManager::CalulateResetReward() {
    // The offer button needs a loaded advertisement; without a service none ever loads.
    if (!isRewardLoaded) loadDebugText = "Reward Not Loaded";
    curStageCount += 1;
    isActiveReward = curStageCount > stageCount;
    debugText = isActiveReward ? "Reward Ready" : "Reward not Ready";
}

}  // namespace legion
