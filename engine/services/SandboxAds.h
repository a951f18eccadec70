// SandboxAds: test advertisements on this machine: a load answers after a short real delay, filled or
// not by the fill rate; a shown advertisement counts down on the provider's own thread, then earns its
// reward and closes. Its events are raised on that thread, as an advertising network raises them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/services/Ads.h"

namespace engine {

class SandboxAds final : public Ads {
  public:
    struct Options {
        double loadSeconds = 1.0;  // real seconds from a load to its answer
        double showSeconds = 5.0;  // real seconds a shown advertisement runs before its reward
        double fillRate = 1.0;     // the share of loads that fill (0 to 1)
        // The fill-rate setting, read on the main thread at each load (unset: fillRate).
        std::function<double()> fillRateSetting;
    };

    SandboxAds();
    explicit SandboxAds(Options options);
    SandboxAds(const SandboxAds&) = delete;
    SandboxAds& operator=(const SandboxAds&) = delete;
    // Stops the provider's thread; no event comes after.
    ~SandboxAds() override;

    // Tests script the loads: each call (on the main thread, at the load) decides one load (true:
    // filled). Unset: the fill rate.
    void SetFillDecider(std::function<bool()> decide);

    // The advertisement on the screen, if any (thread-safe).
    struct Showing {
        bool active = false;
        double secondsLeft = 0;
    };
    Showing CurrentShow() const;
    // The test advertisement's close button: ends it at once, without its reward.
    void CloseShowing();
    // The provider's thread (events are raised on it).
    std::thread::id ProviderThread() const { return worker_.get_id(); }

    void Initialize(std::function<void(bool ready)> onInitialized) override;
    void SetRequestConfiguration(const AdRequestConfiguration& configuration) override;
    void SetAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
    std::unique_ptr<RewardedAd> LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                                               RewardedAdEvents events) override;

    struct AdState;  // one advertisement's state, shared with its tasks

  private:
    using Clock = std::chrono::steady_clock;
    friend class SandboxRewardedAd;
    // Runs `task` on the provider's thread after `seconds` of real time.
    void Schedule(double seconds, std::function<void()> task);
    void Run();
    bool Fill();
    void Show(const std::shared_ptr<AdState>& ad);

    Options options_;
    bool pauseOnBackground_ = false;
    AdRequestConfiguration configuration_;
    std::function<bool()> decide_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<Clock::time_point, std::function<void()>> tasks_;
    std::shared_ptr<AdState> showing_;
    Clock::time_point showEnd_{};
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace engine
