// MissionManager: singleton registration and the reward check.
#include "game/flow/MissionManager.h"

MissionManager* MissionManager::instance = nullptr;

void MissionManager::Awake() {
    instance = this;
}

void MissionManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MissionManager::CheckReward(MissionNumber mission) {
    ++checkCount;
    lastChecked = mission;
}
