// SandboxAds: the provider's thread with its timed tasks, the loads by fill rate and the countdown.
#include "engine/services/SandboxAds.h"

#include <random>

namespace engine {

// The events stay with the advertisement; once it is dropped, `events` is empty and nothing is raised.
struct SandboxAds::AdState {
    // Guards the three fields below, which the caller's thread and the provider's thread both use.
    std::mutex mutex;
    std::shared_ptr<RewardedAdEvents> events;
    bool loaded = false;
    bool spent = false;

    // Calls f with the lock released, so a handler may ask IsLoaded or drop the advertisement
    // without deadlock. The copied pointer keeps the callbacks alive until f returns.
    template <class F>
    void Raise(F&& f) {
        std::shared_ptr<RewardedAdEvents> e;
        {
            std::lock_guard lock(mutex);
            e = events;
        }
        if (e) f(*e);
    }
};

class SandboxRewardedAd final : public RewardedAd {
  public:
    SandboxRewardedAd(SandboxAds& ads, std::shared_ptr<SandboxAds::AdState> state)
        : ads_(ads), state_(std::move(state)) {}
    ~SandboxRewardedAd() override {
        std::lock_guard lock(state_->mutex);
        state_->events.reset();
    }
    bool IsLoaded() const override {
        std::lock_guard lock(state_->mutex);
        return state_->loaded && !state_->spent;
    }
    void Show() override { ads_.Show(state_); }

  private:
    // A plain reference, so the SandboxAds must outlive every Show of its advertisements.
    SandboxAds& ads_;
    std::shared_ptr<SandboxAds::AdState> state_;
};

SandboxAds::SandboxAds() : SandboxAds(Options{}) {}

// worker_ is the last member declared, so everything Run touches is constructed before the thread
// starts.
SandboxAds::SandboxAds(Options options) : options_(std::move(options)), worker_([this] { Run(); }) {}

SandboxAds::~SandboxAds() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so Run cannot miss it between testing stop_ and starting to wait.
        stop_ = true;
    }
    wake_.notify_all();
    // A task that is already running finishes first; those still queued are dropped.
    worker_.join();
}

void SandboxAds::SetFillDecider(std::function<bool()> decide) {
    std::lock_guard lock(mutex_);
    decide_ = std::move(decide);
}

void SandboxAds::SetRequestConfiguration(const AdRequestConfiguration& configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = configuration;
}

// The map is ordered by due time and equal times keep their insertion order, so tasks run by due
// time on the one thread.
void SandboxAds::Schedule(double seconds, std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        auto at = Clock::now() +
                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        tasks_.emplace(at, std::move(task));
    }
    // The new task may be due before the one Run is waiting for, so Run has to look again.
    wake_.notify_all();
}

void SandboxAds::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = tasks_.begin();
        if (Clock::now() < first->first) {
            // A wake proves nothing by itself: the loop tests stop_ and the earliest task again
            // each time.
            wake_.wait_until(lock, first->first);
            continue;
        }
        // Taken out of the map before unlocking, because others may change the map while the task
        // runs. The task runs unlocked since it may lock mutex_ itself, as the end of a show does.
        std::function<void()> task = std::move(first->second);
        tasks_.erase(first);
        lock.unlock();
        task();
        lock.lock();
    }
}

bool SandboxAds::Fill() {
    std::function<bool()> decide;
    {
        std::lock_guard lock(mutex_);
        decide = decide_;
    }
    // Called on a copy without the lock, so the decider may call back into this object.
    if (decide) return decide();
    double rate = options_.fillRateSetting ? options_.fillRateSetting() : options_.fillRate;
    static std::mt19937 rng{std::random_device{}()};
    // The draw starts at 0 and must be below the rate: a rate of 0 fills nothing, 0.25 about one
    // load in four.
    return std::uniform_real_distribution<double>(0, 1)(rng) < rate;
}

void SandboxAds::Initialize(std::function<void(bool ready)> onInitialized) {
    if (onInitialized) Schedule(0, [onInitialized] { onInitialized(true); });
}

std::unique_ptr<RewardedAd> SandboxAds::LoadRewardedAd(const std::string&, const AdRequest&,
                                                       RewardedAdEvents events) {
    auto state = std::make_shared<AdState>();
    state->events = std::make_shared<RewardedAdEvents>(std::move(events));
    // Decided now, on the caller's thread; only the answer waits for loadSeconds.
    const bool filled = Fill();
    Schedule(options_.loadSeconds, [state, filled] {
        {
            std::lock_guard lock(state->mutex);
            // Set before the event, so IsLoaded is already true inside onLoaded.
            state->loaded = filled;
        }
        if (filled) {
            state->Raise([](RewardedAdEvents& e) {
                if (e.onLoaded) e.onLoaded();
            });
        } else {
            state->Raise([](RewardedAdEvents& e) {
                if (e.onFailedToLoad) e.onFailedToLoad({"NoFill", "the test network had no advertisement"});
            });
        }
    });
    return std::make_unique<SandboxRewardedAd>(*this, state);
}

void SandboxAds::Show(const std::shared_ptr<AdState>& ad) {
    bool ok = false;
    {
        std::lock_guard lock(ad->mutex);
        ok = ad->loaded && !ad->spent;
        // Set even when the show is refused, so another try needs a new load.
        ad->spent = true;  // an advertisement shows once
    }
    {
        std::lock_guard lock(mutex_);
        if (showing_) ok = false;  // one at a time
        if (ok) {
            showing_ = ad;
            // Serves only the countdown in CurrentShow; the task scheduled below is what ends the
            // show.
            showEnd_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(options_.showSeconds));
        }
    }
    if (!ok) {
        Schedule(0, [ad] {
            ad->Raise([](RewardedAdEvents& e) {
                if (e.onFailedToShow) e.onFailedToShow({"NotReady", "no loaded advertisement to show"});
            });
        });
        return;
    }
    Schedule(0, [ad] {
        ad->Raise([](RewardedAdEvents& e) {
            if (e.onOpening) e.onOpening();
        });
    });
    Schedule(options_.showSeconds, [this, ad] {
        {
            std::lock_guard lock(mutex_);
            // Comparing the advertisement itself protects a later show. With 5 seconds each, if A
            // is closed at 2 and B opens at 3, A's task at 5 finds B and leaves it running.
            if (showing_ != ad) return;  // closed early
            showing_.reset();
        }
        ad->Raise([](RewardedAdEvents& e) {
            if (e.onUserEarnedReward) e.onUserEarnedReward({"Reward", 1});
        });
        ad->Raise([](RewardedAdEvents& e) {
            if (e.onClosed) e.onClosed();
        });
    });
}

SandboxAds::Showing SandboxAds::CurrentShow() const {
    std::lock_guard lock(mutex_);
    if (!showing_) return {};
    double left = std::chrono::duration<double>(showEnd_ - Clock::now()).count();
    // The end may have passed while its task has not run yet, so a negative rest is reported as 0.
    return {true, left > 0 ? left : 0};
}

void SandboxAds::CloseShowing() {
    std::shared_ptr<AdState> ad;
    {
        std::lock_guard lock(mutex_);
        // Taking showing_ under the lock settles a race with the timed end: whichever clears it
        // first raises onClosed, and the other returns.
        ad = std::move(showing_);
        showing_.reset();
    }
    if (!ad) return;
    Schedule(0, [ad] {
        ad->Raise([](RewardedAdEvents& e) {
            if (e.onClosed) e.onClosed();
        });
    });
}

}  // namespace engine
