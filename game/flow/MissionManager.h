// MissionManager: pays out completed missions; for now it records which counter last changed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/SaveRecords.h"

namespace legion {

class MissionManager : public engine::Behaviour {
  public:
    // The singleton; a later wake replaces it.
    static inline engine::Ref<MissionManager> instance;

    void Awake() override;

    // Pays the mission when its counter reached its target (the payout rules come with the quests).
    void CheckReward(MissionNumber mission);

    // Number of CheckReward calls so far and the mission of the last one (read by tests and panels).
    int checkCount = 0;
    MissionNumber lastChecked = MissionNumber::AD;
};

}  // namespace legion
