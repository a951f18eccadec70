// The daily reward through the home screen on the server's clock: claimable at once, the day's
// countdown and its end, the wrap, a hero row without a hero, the game speed, and the closed roads.
#include "content/ui/PanelDailyLayout.h"
#include "engine/core/Time.h"
#include "engine/services/RemoteBackend.h"
#include "engine/services/ScriptedTransport.h"
#include "engine/services/Services.h"
#include "engine/text/Localization.h"
#include "game/ui/PanelDailyReward.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

using namespace legion;

namespace playtest {
namespace {

using engine::DateTime;

// A server clock the test sets; an error answer while `fail` is set.
class SetClock final : public engine::SecureClock {
  public:
    explicit SetClock(DateTime* now, bool* fail) : now_(now), fail_(fail) {}
    void RequestTime(engine::OnAnswer<DateTime> onAnswer, engine::OnError onError) override {
        DateTime t = *now_;
        bool fail = *fail_;
        engine::MainThreadQueue::Main().Post([t, fail, onAnswer, onError] {
            if (fail) {
                onError({"Unreachable", "test"});
            } else {
                onAnswer(t);
            }
        });
    }

  private:
    DateTime* now_;
    bool* fail_;
};

class DailyRewardTest : public PlayFixture {
  protected:
    // A signed-in player (the session taken as a login would) after the first start.
    void SignedIn(bool signedIn = true) {
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_NO_FATAL_FAILURE(FirstStart());
        if (signedIn) {
            auto backend =
                std::make_unique<engine::RemoteBackend>(std::make_shared<engine::ScriptedTransport>());
            backend->AdoptSession("PLAYER1", "ticket");
            engine::Services::SetBackend(std::move(backend));
        }
        engine::Services::SetSecureClock(std::make_unique<SetClock>(&serverNow, &timeFails));
        Home()->UpdateBtnNetworl();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        PlayFixture::TearDown();
        engine::Services::Reset();
    }
    PanelDailyReward* Panel() {
        return dynamic_cast<PanelDailyReward*>(Home()->panelBase[kPanelDaily].get());
    }
    // Home -> Daily; the server's answer comes in the next frames.
    void OpenDaily() {
        if (!HomePanel()->activeSelf()) Home()->SetHome();
        Home()->UpdateBtnNetworl();
        GameObject* btn = Child(HomePanel(), "DailyBtn");
        ASSERT_TRUE(btn && btn->activeInHierarchy());
        if (btn->GetComponent<ButtonBase>()->interactable) {
            ASSERT_TRUE(Tap(btn));
        } else {
            Home()->Click_Panel(kPanelDaily);  // what a tap does once the button can be pressed
        }
        Run(3);
    }
    std::string Remain() { return Panel()->remainTime->text; }
    bool Claimable() { return Panel()->claimBtn->interactable; }
    int Dimmed() {
        int n = 0;
        engine::Transform* slots = Panel()->collectionPanel->transform();
        for (int i = 0; i < slots->childCount(); ++i)
            n += slots->GetChild(i)->GetChild(5)->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }

    DateTime serverNow = DateTime(2026, 3, 1, 11, 59, 59);
    bool timeFails = false;
};

TEST_F(DailyRewardTest, ClaimAtNoonCountsDownToNoonTheNextDayOnRealSeconds) {
    ASSERT_NO_FATAL_FAILURE(SignedIn());
    // Never claimed: claimable at once; fourteen slots, none dimmed.
    ASSERT_NO_FATAL_FAILURE(OpenDaily());
    ASSERT_TRUE(Panel()->gameObject()->activeSelf());
    EXPECT_EQ(Panel()->collectionPanel->transform()->childCount(), 14);
    engine::Transform* first = Panel()->collectionPanel->transform()->GetChild(0);
    EXPECT_EQ(first->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text, "Day 1");
    EXPECT_TRUE(Claimable());
    EXPECT_EQ(Remain(), engine::Localization::Get("RewardGetOK"));
    const int tickets = Record().arenaScroll, gems = Record().gem;
    // The first step counted the opening's second: the claim is stamped 12:00:00.
    ASSERT_TRUE(Tap(Panel()->claimBtn->gameObject()));
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
    EXPECT_EQ(Record().arenaScroll, tickets + 1);
    EXPECT_EQ(Record().gem, gems + 5);
    EXPECT_EQ(Record().lastDailyRewardTime.Get(), DateTime(2026, 3, 1, 12, 0, 0));
    EXPECT_EQ(Record().lastDailyRewardCount, 1);

    // The next day at 11:59:59 (+1 s at opening): 00:00:00 left, then claimable a real second later,
    // however fast the game runs.
    serverNow = DateTime(2026, 3, 2, 11, 59, 59);
    engine::Time::SetTimeScale(1.8f);
    ASSERT_NO_FATAL_FAILURE(OpenDaily());
    EXPECT_EQ(Remain(), engine::Localization::Get("RewardGetTime") + "00:00:00");
    EXPECT_FALSE(Claimable());
    EXPECT_EQ(Dimmed(), 1);
    Run(30);
    EXPECT_FALSE(Claimable()) << "half a real second";
    Run(31);
    EXPECT_TRUE(Claimable());
}

TEST_F(DailyRewardTest, TheLastRowWrapsAndAHeroRowWithoutAHeroStillPays) {
    ASSERT_NO_FATAL_FAILURE(SignedIn());
    SaveManager::instance->severData.lastDailyRewardCount = 13;
    ASSERT_NO_FATAL_FAILURE(OpenDaily());
    EXPECT_EQ(Dimmed(), 13);
    ASSERT_TRUE(Tap(Panel()->claimBtn->gameObject()));
    EXPECT_EQ(Record().lastDailyRewardCount, 0);

    // Row 3 pays a rare hero and 10 gems; with no hero to draw, the gems and the stamp still come.
    serverNow = serverNow.AddDays(2);
    SaveManager::instance->severData.lastDailyRewardCount = 2;
    for (auto& pool : LegionManager::instance->heroRandomTypeList) pool.clear();
    const int gems = Record().gem;
    ASSERT_NO_FATAL_FAILURE(OpenDaily());
    ASSERT_TRUE(Claimable());
    ASSERT_TRUE(Tap(Panel()->claimBtn->gameObject()));
    EXPECT_EQ(Record().gem, gems + 10);
    EXPECT_EQ(Record().lastDailyRewardCount, 3);
    EXPECT_EQ(Record().lastDailyRewardTime.Get(), serverNow.AddSeconds(1));
    ASSERT_NO_FATAL_FAILURE(OpenDaily());
    EXPECT_EQ(Dimmed(), 3);
}

TEST_F(DailyRewardTest, SignedOutThePanelCloses) {
    ASSERT_NO_FATAL_FAILURE(SignedIn(false));
    Home()->Click_Panel(kPanelDaily);
    Run(3);
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
    EXPECT_TRUE(HomePanel()->activeSelf());
}

TEST_F(DailyRewardTest, WithoutTheServersTimeThePanelCloses) {
    ASSERT_NO_FATAL_FAILURE(SignedIn());
    timeFails = true;
    ASSERT_NO_FATAL_FAILURE(OpenDaily());
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
    EXPECT_TRUE(HomePanel()->activeSelf());
}

}  // namespace
}  // namespace playtest
