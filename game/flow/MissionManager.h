// MissionManager: the repeating missions of the Mission sheet: pays a mission each time its counter
// reaches the target, and builds the mission list.
#pragma once

#include <memory>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/visual/Sprite.h"
#include "game/data/SaveRecords.h"
#include "game/data/Sheets.h"

namespace legion {

// The counters are the record's questList, by MissionNumber; row i of the sheet is mission i. A row
// template has the named children "Desc" (text), "Slider" (child 0 a progress bar, child 4 a text)
// and "Image" (an image whose child 0 is a text).
class MissionManager : public engine::Behaviour {
  public:
    // The singleton; a later wake replaces it.
    static inline engine::Ref<MissionManager> instance;

    // Scene values.
    std::shared_ptr<const Mission> mission;
    engine::Ref<engine::GameObject> slotList;   // the list container
    engine::Ref<engine::GameObject> questSlot;  // one row (template)
    std::shared_ptr<engine::Sprite> steel, ruby, dia;
    engine::AudioClipPtr sound;  // played when a mission pays

    void Awake() override;
    // While the list shows, a language change rebuilds it.
    void OnEnable() override;
    void OnDisable() override;

    // Pays the mission once when its counter reached its target, taking the target off the counter.
    // "Ruby", "Diamond" and "Steel" pay rubies, gems and stones; another type only takes the count.
    // A row whose target is 0 or less never pays (logged once).
    void CheckReward(MissionNumber missionNum);
    // Rebuilds the list: one row per mission with its text, progress and reward.
    void UpdatePanel();
    void Open();
    void ClosePanel();
    void OnClaim(int idx);

  private:
    std::shared_ptr<engine::Sprite> RewardImage(const std::string& rewardtype) const;
    std::set<int> badRowsTold_;
    int listener_ = 0;
};

}  // namespace legion
