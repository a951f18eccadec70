// MissionManager: singleton registration and the reward check.
#include "game/flow/MissionManager.h"

void MissionManager::Awake() {
    instance = this;
}

void MissionManager::CheckReward(MissionNumber mission) {
    ++checkCount;
    lastChecked = mission;
}
