// AdmobController: initialisation, the request, the show, the events' hand-over and the frame-rate label.
#include "game/online/AdmobController.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/Services.h"

namespace legion {

// Wraps the rewarded-advertisement service: it requests an advertisement, shows it for a given
// AdType and passes the service's events to handlers bound in the scene. Start configures the
// service, RequestAndLoadRewardedAd fills rewardedAd, and ShowRewardedAd plays it. isRequesting
// blocks a second request until AfterRequest or AfterRequestFail clears it. A copy takes the
// settings and handlers but not the advertisement, which has a single owner, and it gets its own
// alive_ token, so callbacks stay tied to the controller that made the request.
AdmobController::AdmobController(const AdmobController& o)
    : engine::Behaviour(o),
      curAdType(o.curAdType),
      isRequesting(o.isRequesting),
      OnAdLoadedEvent(o.OnAdLoadedEvent),
      OnAdFailedToLoadEvent(o.OnAdFailedToLoadEvent),
      OnAdOpeningEvent(o.OnAdOpeningEvent),
      OnAdFailedToShowEvent(o.OnAdFailedToShowEvent),
      OnUserEarnedRewardEvent(o.OnUserEarnedRewardEvent),
      OnAdClosedEvent(o.OnAdClosedEvent),
      statusText(o.statusText),
      showFpsMeter(o.showFpsMeter),
      fpsMeter(o.fpsMeter),
      adUnitId(o.adUnitId),
      testDeviceId(o.testDeviceId),
      keyword(o.keyword) {}

void AdmobController::Start() {
    engine::Ads& ads = engine::Services::GetAds();
    ads.SetAppPauseOnBackground(true);
    isRequesting = false;
    ads.SetRequestConfiguration({{"SIMULATOR", testDeviceId}});
    ads.Initialize([](bool) {});
}

void AdmobController::SetStatus(const std::string& text) {
    status = text;
    if (statusText) statusText->SetText(text);
}

engine::AdRequest AdmobController::CreateAdRequest() const {
    return {{keyword}};
}

void AdmobController::RequestAndLoadRewardedAd() {
    if (isRequesting) return;
    SetStatus("Requesting Rewarded Ad.");
    // The service raises these on its own thread: each is queued to the main thread, and runs only
    // while this controller lives.
    std::weak_ptr<char> alive = alive_;
    // Takes a pointer to the member, not a copy of the handler, so the handler is looked up when
    // the queued call runs; an unbound one is skipped.
    auto handOver = [this, alive](std::function<void()> AdmobController::*event) {
        return [this, alive, event] {
            engine::MainThreadQueue::Main().Post([this, alive, event] {
                if (!alive.expired() && this->*event) (this->*event)();
            });
        };
    };
    engine::RewardedAdEvents events;
    events.onLoaded = handOver(&AdmobController::OnAdLoadedEvent);
    auto loadFailed = handOver(&AdmobController::OnAdFailedToLoadEvent);
    events.onFailedToLoad = [loadFailed](const engine::ServiceError&) { loadFailed(); };
    events.onOpening = handOver(&AdmobController::OnAdOpeningEvent);
    auto showFailed = handOver(&AdmobController::OnAdFailedToShowEvent);
    events.onFailedToShow = [showFailed](const engine::ServiceError&) { showFailed(); };
    events.onClosed = handOver(&AdmobController::OnAdClosedEvent);
    auto earned = handOver(&AdmobController::OnUserEarnedRewardEvent);
    events.onUserEarnedReward = [earned](const engine::AdReward&) { earned(); };
    // Assigning here releases the advertisement held before, so callers should test Isloaded
    // first, as AdManager does.
    rewardedAd = engine::Services::GetAds().LoadRewardedAd(adUnitId, CreateAdRequest(), std::move(events));
    isRequesting = true;
}

void AdmobController::ShowRewardedAd(AdType adType) {
    // Recorded before the show, since AdManager reads it afterwards to choose the reward.
    curAdType = adType;
    if (rewardedAd) {
        rewardedAd->Show();
    } else {
        SetStatus("Rewarded ad is not ready yet.");
    }
}

void AdmobController::AfterRequest() {
    SetStatus("Rewarded Loaded.");
    isRequesting = false;
}

void AdmobController::AfterRequestFail() {
    SetStatus("Rewarded fail.");
    isRequesting = false;
}

void AdmobController::Update() {
    if (!fpsMeter) return;
    if (!showFpsMeter) {
        fpsMeter->gameObject()->SetActive(false);
        return;
    }
    // A running average that moves a tenth of the way to the latest frame time. From 0, a frame of
    // 0.02 s gives 0.002 and the label reads 500 fps; steady frames then bring it towards 50.
    deltaTime += (engine::Time::deltaTime() - deltaTime) * 0.1f;
    if (deltaTime > 0) fpsMeter->SetText(engine::Format::F(1.0f / deltaTime, 0) + " fps");
}

}  // namespace legion
