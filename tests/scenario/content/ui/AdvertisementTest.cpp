// Rewarded advertisements on the shipped scene with the sandbox provider: the gold roll, the offer
// after army builds through its button, popup and test advertisement, the speed reward, one request
// at a time, the volume on every end, and the provider's events handed to the main thread.
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Time.h"
#include "engine/services/SandboxAds.h"
#include "engine/services/Services.h"
#include "engine/store/SaveStore.h"
#include "game/flow/SpeedManager.h"
#include "game/online/AdManager.h"
#include "game/online/AdmobController.h"
#include "game/ui/PopupMsg.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

using namespace legion;

namespace playtest {
namespace {

class AdvertisementTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        engine::SandboxAds::Options o;
        o.loadSeconds = 0.02;
        o.showSeconds = 1.0;  // long enough to be seen and closed under a loaded machine
        auto sandbox = std::make_unique<engine::SandboxAds>(o);
        provider = sandbox.get();
        provider->SetFillDecider([this] {
            ++loads;
            return fill;
        });
        engine::Services::SetAds(std::move(sandbox));
    }
    void TearDown() override {
        PlayFixture::TearDown();
        engine::Services::Reset();
        engine::Time::SetTimeScale(1);
    }
    void Ready() {
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_NO_FATAL_FAILURE(FirstStart());
        ads = AdManager::instance;
        ASSERT_TRUE(ads && ads->admobController);
    }
    template <class Pred>
    bool TickUntil(Pred done, double seconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            eng->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // One army build's call, then the load it asked for.
    void Build() {
        ads->CalulateResetReward();
        AdmobController* admob = ads->admobController;
        TickUntil([admob] { return !admob->isRequesting; });
    }
    float Volume() const { return SaveManager::instance->audioValume; }
    bool TestAdShows() const {
        GameObject* ad = Child(GameObject::Find("TestAdCanvas"), "TestAd");
        return ad && ad->activeSelf();
    }

    engine::SandboxAds* provider = nullptr;
    std::atomic<int> loads{0};
    bool fill = true;
    AdManager* ads = nullptr;
};

TEST_F(AdvertisementTest, TheGoldOfferIsFourFifthsToSixFifthsOfTheStageSum) {
    ASSERT_NO_FATAL_FAILURE(Ready());
    struct Case {
        int mulAd, start, perLevel, maxStage, lo, hi;  // hi excluded
    };
    const Case cases[] = {
        {0, 500, 50, 3, 0, 1},       // x = 0
        {1, 1000, 0, 0, 800, 1200},  // x = 1000
        {2, 100, 25, 11, 640, 960},  // x = 2 x (100 + 25 x 12) = 800
        {1, 1, 0, 0, 0, 1},          // x = 1: lo 0, hi 1
    };
    for (const Case& c : cases) {
        ads->mulAd = c.mulAd;
        ads->singleStageReward.assign(1, SingleStageRewardData{});
        ads->singleStageReward[0].cleargoldstart = c.start;
        ads->singleStageReward[0].cleargoldperlevel = c.perLevel;
        SaveManager::instance->severData.maxStage = c.maxStage;
        int seen_lo = 1 << 30, seen_hi = -1;
        for (uint32_t seed = 0; seed < 300; ++seed) {
            engine::Random::InitState(seed);
            ads->ShowButton();
            seen_lo = std::min(seen_lo, ads->curRewardGold);
            seen_hi = std::max(seen_hi, ads->curRewardGold);
        }
        EXPECT_GE(seen_lo, c.lo) << c.mulAd << " " << c.start;
        EXPECT_LT(seen_hi, c.hi) << c.mulAd << " " << c.start;
        EXPECT_EQ(Child(ads->rewardBtn.get(), "Ruby")->GetComponent<engine::Text>()->text, "x30");
    }
}

TEST_F(AdvertisementTest, AfterAGoldRewardTheButtonShowsAgainAtTheFifthBuild) {
    ASSERT_NO_FATAL_FAILURE(Ready());
    // The battle screen, where the offer button shows after the army builds.
    Home()->SetGame();
    Run(2);
    ads->mulAd = 1;
    ads->stageCount = 0;
    Build();  // nothing loaded yet: a request; the offer becomes active
    Build();  // loaded: the button shows
    ASSERT_TRUE(ads->rewardBtn->activeInHierarchy());
    const int gold = Record().gold, ruby = Record().ruby;
    const float volume = Volume();
    const int offer = ads->curRewardGold;

    // Button -> offer popup -> its accept button -> the test advertisement, watched through.
    ASSERT_TRUE(Tap(ads->rewardBtn.get()));
    ASSERT_TRUE(ads->popupMsg->gameObject()->activeSelf());
    ASSERT_TRUE(Tap(ads->popupMsg->btn->gameObject()));
    EXPECT_EQ(Volume(), 0.0f);
    ASSERT_TRUE(TickUntil([this] { return TestAdShows(); }));
    ASSERT_TRUE(TickUntil([&] { return Record().gold == gold + offer; }));
    EXPECT_EQ(Record().ruby, ruby + 30);
    EXPECT_EQ(Volume(), volume);
    EXPECT_FALSE(TestAdShows());
    EXPECT_FALSE(ads->rewardBtn->activeSelf());
    EXPECT_EQ(ads->curStageCount, 0);

    // Hidden for the next four builds (an advertisement loaded at each), shown at the fifth.
    ads->stageCount = 3;
    AdmobController* admob = ads->admobController;
    for (int build = 1; build <= 5; ++build) {
        if (!admob->Isloaded()) {
            admob->RequestAndLoadRewardedAd();
            ASSERT_TRUE(TickUntil([admob] { return admob->Isloaded(); }));
        }
        ads->CalulateResetReward();
        EXPECT_EQ(ads->rewardBtn->activeSelf(), build == 5) << build;
    }
}

TEST_F(AdvertisementTest, TheSpeedRewardLeavesTheGoldOffer) {
    ASSERT_NO_FATAL_FAILURE(Ready());
    Build();
    ASSERT_TRUE(ads->admobController->Isloaded());
    ads->curStageCount = 2;
    ads->isActiveReward = false;
    ads->GetRewardSpeed();
    ASSERT_TRUE(TickUntil([] { return engine::Time::timeScale() > 1.7f; }));
    EXPECT_EQ(ads->curStageCount, 2);
    EXPECT_FALSE(ads->isActiveReward);
    EXPECT_FALSE(ads->rewardBtn->activeSelf());
}

TEST_F(AdvertisementTest, OneRequestAtATime) {
    ASSERT_NO_FATAL_FAILURE(Ready());
    ads->CalulateResetReward();
    ads->CalulateResetReward();
    EXPECT_EQ(loads.load(), 1);
    TickUntil([this] { return !ads->admobController->isRequesting; });
    fill = false;
    ads->admobController->rewardedAd.reset();
    ads->CalulateResetReward();
    TickUntil([this] { return !ads->admobController->isRequesting; });
    EXPECT_EQ(ads->admobController->status, "Rewarded fail.");
    EXPECT_EQ(loads.load(), 2);
}

TEST_F(AdvertisementTest, TheVolumeComesBackOnEveryEnd) {
    ASSERT_NO_FATAL_FAILURE(Ready());
    SaveManager::instance->audioValume = 0.7f;
    auto back = [this](const char* what) {
        EXPECT_FLOAT_EQ(Volume(), 0.7f) << what;
        EXPECT_FALSE(ads->IsMuted()) << what;
    };
    // Nothing ready: nothing shows, the sound is back at once. (The first start's own load may have
    // come in already on a slow build: it is dropped so that no ad is ready.)
    TickUntil([this] { return !ads->admobController->isRequesting; });
    ads->admobController->rewardedAd.reset();
    ads->GetReward();
    back("not ready");

    // Nothing filled: nothing can show, the sound is back at once; the failure to show changes nothing.
    fill = false;
    Build();
    ASSERT_TRUE(ads->admobController->rewardedAd);
    ads->GetReward();
    back("failed to show");
    Run(10);
    back("after the failure event");

    // Closed early: no reward; a pause meanwhile saves the player's volume, not the 0.
    fill = true;
    Build();
    const int gold = Record().gold;
    ads->GetReward();
    ASSERT_TRUE(TickUntil([this] { return TestAdShows(); }));
    SaveManager::instance->SaveES3();
    EXPECT_FLOAT_EQ(SaveManager::instance->store->LoadFloat("AudioVolume", -1), 0.7f);
    ASSERT_TRUE(Tap(Child(GameObject::Find("TestAdCanvas"), "TestAd/CloseBtn")));
    TickUntil([this] { return Volume() > 0; });
    Run(60);
    EXPECT_EQ(Record().gold, gold) << "no reward";
    back("closed early");

    // Watched through.
    Build();
    ads->GetRewardSpeed();
    ASSERT_TRUE(TickUntil([] { return engine::Time::timeScale() > 1.7f; }));
    back("rewarded");
}

TEST_F(AdvertisementTest, EventsRaisedOnTheProvidersThreadRunOnTheMainThread) {
    ASSERT_NO_FATAL_FAILURE(Ready());
    std::atomic<bool> raisedOffMain{false};
    const auto main = std::this_thread::get_id();
    std::thread::id handled;
    AdmobController* admob = ads->admobController;
    auto bound = admob->OnAdLoadedEvent;
    admob->OnAdLoadedEvent = [&, bound] {
        handled = std::this_thread::get_id();
        bound();
    };
    // The provider raises onLoaded on its own thread.
    engine::RewardedAdEvents probe;
    probe.onLoaded = [&] { raisedOffMain = std::this_thread::get_id() == provider->ProviderThread(); };
    auto direct = provider->LoadRewardedAd("probe", {}, probe);
    // A request of its own (one made at the first start may have loaded already).
    admob->rewardedAd.reset();
    admob->isRequesting = false;
    admob->RequestAndLoadRewardedAd();
    ASSERT_TRUE(TickUntil([&] { return raisedOffMain.load() && handled != std::thread::id(); }));
    EXPECT_EQ(handled, main);
    EXPECT_EQ(admob->status, "Rewarded Loaded.");
}

}  // namespace
}  // namespace playtest
