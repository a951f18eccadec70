// MissionManager: singleton registration and the reward check.
#include "game/flow/MissionManager.h"

namespace legion {

void MissionManager::Awake() {
    instance = this;
}

void MissionManager::CheckReward(MissionNumber mission) {
    ++checkCount;
    lastChecked = mission;
}

}  // namespace legion
