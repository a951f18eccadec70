// AdManager: the rewarded-advertisement offers: the gold offer after enough army builds, its roll and
// pulse, the silence while an advertisement plays, and the rewards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/data/SheetRows.h"

namespace legion {

class AdmobController;
class PopupMsg;
class PopupSpeedPanel;

class AdManager : public engine::Behaviour {
  public:
    AdManager();
    // Out of line: copying the links needs the complete linked types.
    AdManager(const AdManager& o);

    // The first manager that wakes.
    static inline engine::Ref<AdManager> instance;

    static constexpr int kRewardRuby = 30;
    static constexpr float kPulseEvery = 3.0f;  // game seconds
    static constexpr float kAfterAdDelay = 0.5f;

    // Scene values. rewardBtn: child 3 its gold label, child 5 its ruby label.
    engine::AudioClipPtr goldSound;
    engine::Ref<engine::GameObject> rewardBtn;
    int mulAd = 1;
    int stageCount = 3;
    engine::Ref<engine::Text> debug;
    engine::Ref<PopupSpeedPanel> popupSpeedPanel;
    engine::Ref<PopupMsg> popupMsg;
    std::shared_ptr<engine::Sprite> sprite;
    engine::Ref<AdmobController> admobController;
    // Row 0 of the single-stage reward sheet gives the gold base.
    std::vector<SingleStageRewardData> singleStageReward;

    int curRewardGold = 0;
    bool isActiveReward = false;
    int curStageCount = 0;
    float lastTime = 0;
    float soundCache = 0;
    // The last debug text (also on `debug`).
    std::string debugText;

    void Awake() override;
    void FixedUpdate() override;

    // Once per single-mode army build.
    void CalulateResetReward();
    void ShowButton();
    void OnClickBtn() { OnReward(); }
    void OnReward();
    // Silence, then the advertisement for gold or for the speed buff.
    void GetReward();
    void GetRewardSpeed();
    void GetRewardAfterAd();
    void ExitAd();
    // The advertisement could not be shown: the sound comes back.
    void OnFailedToShow();

    // Whether an advertisement was asked for and has not ended: the record's volume is then 0 and a
    // save must keep the cached one.
    bool IsMuted() const { return muted_; }

  private:
    void SetDebug(const char* text);
    void Mute();
    void RestoreVolume();
    engine::Routine AfterAd();
    bool muted_ = false;
};

}  // namespace legion
