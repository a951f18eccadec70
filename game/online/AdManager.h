// AdManager: the rewarded-advertisement offer's army-build counter; the advertisement service comes later.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace legion {

// Counts single-mode army builds since the last gold reward and marks the offer active once the
// count passes stageCount. No advertisement network is attached yet, so no advertisement is ever
// loaded: each build writes "Reward Not Loaded" to the debug text.
class AdManager : public engine::Behaviour {
  public:
    // The singleton; a later wake replaces it.
    static inline engine::Ref<AdManager> instance;

    // Builds counted since the last gold reward.
    int curStageCount = 0;
    // Builds that must pass before the gold offer becomes active (scene value).
    int stageCount = 3;
    bool isActiveReward = false;
    // Whether a rewarded advertisement is loaded (the service sets it; none exists yet).
    bool isRewardLoaded = false;
    // The last debug texts ("Reward Not Loaded", "Reward Ready", "Reward not Ready").
    std::string loadDebugText;
    std::string debugText;

    void Awake() override;

    // Once per single-mode army build: reports whether an advertisement is loaded, counts the build
    // and sets isActiveReward when the count exceeds stageCount.
    void CalulateResetReward();
};

}  // namespace legion
