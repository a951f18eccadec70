// Ads: the rewarded-advertisement service (initialise, load, show, six events), and LocalAds, the
// stand-in whose advertisements never load.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/MainThreadQueue.h"
#include "engine/services/ServiceError.h"

namespace engine {

struct AdRequestConfiguration {
    std::vector<std::string> testDeviceIds;
};
struct AdRequest {
    std::vector<std::string> keywords;
};
struct AdReward {
    std::string type;
    double amount = 0;
};

// The events of one rewarded advertisement. An advertising network raises them on its own thread
// (the local stand-in on the main-thread queue), never inside a call of this interface: a caller
// hands each one to the main thread (MainThreadQueue::Post) before it touches game state.
struct RewardedAdEvents {
    std::function<void()> onLoaded;
    std::function<void(const ServiceError&)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void(const ServiceError&)> onFailedToShow;
    std::function<void()> onClosed;
    std::function<void(const AdReward&)> onUserEarnedReward;
};

// One advertisement. Dropping it ends its events: none runs after it is destroyed.
class RewardedAd {
  public:
    virtual ~RewardedAd() = default;
    virtual bool IsLoaded() const = 0;
    // A loaded advertisement: onOpening, then onUserEarnedReward when watched through, then onClosed.
    // Otherwise exactly one onFailedToShow.
    virtual void Show() = 0;
};

// Main thread only.
class Ads {
  public:
    virtual ~Ads() = default;

    // Exactly one answer: whether the service is ready to load advertisements.
    virtual void Initialize(std::function<void(bool ready)> onInitialized) = 0;
    virtual void SetRequestConfiguration(const AdRequestConfiguration& configuration) = 0;
    // Whether the app pauses while an advertisement covers it (iOS).
    virtual void SetAppPauseOnBackground(bool pause) = 0;
    // A new advertisement of the unit, loading: exactly one of onLoaded or onFailedToLoad.
    virtual std::unique_ptr<RewardedAd> LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                                                       RewardedAdEvents events) = 0;
};

// No advertising network: Initialize answers false, every load fails, a Show fails; all through
// `queue`.
class LocalAds final : public Ads {
  public:
    explicit LocalAds(MainThreadQueue& queue = MainThreadQueue::Main()) : queue_(queue) {}

    void Initialize(std::function<void(bool ready)> onInitialized) override;
    void SetRequestConfiguration(const AdRequestConfiguration&) override {}
    void SetAppPauseOnBackground(bool) override {}
    std::unique_ptr<RewardedAd> LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                                               RewardedAdEvents events) override;

  private:
    MainThreadQueue& queue_;
};

}  // namespace engine
