// AdmobController: the rewarded-advertisement service's wrapper: one advertisement requested at a
// time, shown for a reason, its six events handed to the main thread and raised to the scene.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/Ads.h"
#include "engine/ui/Text.h"

namespace legion {

enum class AdType : int { AdTypeGold = 0, AdTypeSpeed = 1 };

class AdmobController : public engine::Behaviour {
  public:
    AdType curAdType = AdType::AdTypeGold;
    std::unique_ptr<engine::RewardedAd> rewardedAd;
    bool isRequesting = false;
    // Scene-bound events, raised on the main thread for the current advertisement's events.
    std::function<void()> OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdFailedToShowEvent,
        OnUserEarnedRewardEvent, OnAdClosedEvent;
    engine::Ref<engine::Text> statusText;
    bool showFpsMeter = true;
    engine::Ref<engine::Text> fpsMeter;
    float deltaTime = 0;
    // Settings: the rewarded unit, the developer's test device and the request keyword.
    std::string adUnitId = "sandbox-rewarded";
    std::string testDeviceId = "sandbox-device";
    std::string keyword = "strategy";
    // The last status text (also on statusText).
    std::string status;

    AdmobController() = default;
    AdmobController(const AdmobController& o);

    void Start() override;
    void Update() override;
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd(AdType adType);
    bool Isloaded() const { return rewardedAd && rewardedAd->IsLoaded(); }
    void AfterRequest();
    void AfterRequestFail();
    engine::AdRequest CreateAdRequest() const;

  private:
    void SetStatus(const std::string& text);
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace legion
