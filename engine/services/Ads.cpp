// LocalAds: advertisements that never load; their events stop when the advertisement is dropped.
#include "engine/services/Ads.h"

#include "engine/services/detail/NotAvailable.h"

namespace engine {
namespace {

class LocalRewardedAd final : public RewardedAd {
  public:
    LocalRewardedAd(MainThreadQueue& queue, RewardedAdEvents events)
        : queue_(queue), events_(std::make_shared<RewardedAdEvents>(std::move(events))) {
        Raise(&RewardedAdEvents::onFailedToLoad, "LoadRewardedAd");
    }
    // The queued events hold only a weak link, so a dropped advertisement raises nothing more.
    ~LocalRewardedAd() override = default;

    bool IsLoaded() const override { return false; }
    void Show() override { Raise(&RewardedAdEvents::onFailedToShow, "Show"); }

  private:
    void Raise(std::function<void(const ServiceError&)> RewardedAdEvents::*event, const char* call) {
        std::weak_ptr<RewardedAdEvents> weak = events_;
        queue_.Post([weak, event, error = detail::NotAvailableError("Ads", call)] {
            auto events = weak.lock();
            if (events && (*events).*event) ((*events).*event)(error);
        });
    }

    MainThreadQueue& queue_;
    std::shared_ptr<RewardedAdEvents> events_;
};

}  // namespace

void LocalAds::Initialize(std::function<void(bool ready)> onInitialized) {
    if (onInitialized) queue_.Post([onInitialized] { onInitialized(false); });
}

std::unique_ptr<RewardedAd> LocalAds::LoadRewardedAd(const std::string&, const AdRequest&,
                                                     RewardedAdEvents events) {
    return std::make_unique<LocalRewardedAd>(queue_, std::move(events));
}

}  // namespace engine
