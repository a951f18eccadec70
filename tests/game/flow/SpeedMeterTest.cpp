// Game speed (table, x1.8 gate, buff clock on real seconds, countdown) and the per-side damage meter.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/flow/FlowFixture.h"
#include "game/flow/GameClock.h"

using namespace legion;

namespace flowtest {
namespace {

// Drives SpeedManager through its speed choices, the right to x1.8 and the advertisement buff,
// then checks how damage adds up per squad and per side. The speed tests share a fake wall clock:
// GameClock reads `now` through a lambda, and RealSeconds moves that clock and the engine loop
// together, so a buff can run out without real waiting. SetUp wires the buttons, countdown and
// popup by hand, and results are read back from the time scale, button alpha and panel state. The
// meter tests need none of this and run on the plain flow fixture.
class SpeedTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        now = engine::DateTime(2026, 12, 25, 12, 0, 0);
        GameClock::SetSource([this] { return now; });
        GameObject* m = GameObject::Create("Speed");
        speed = m->AddComponent<SpeedManager>();
        speed->buffTime = 60;
        // Iterates over the addresses of the three button fields so that `*btn` below fills them
        // in. Each button also needs an Image, because Alpha reads its colour.
        for (auto* btn : {&speed->speedBtn1, &speed->speedBtn2, &speed->speedBtn3}) {
            GameObject* b = GameObject::Create("SpeedBtn");
            b->AddComponent<engine::Image>();
            *btn = b->AddComponent<engine::Button>();
        }
        GameObject* panel = GameObject::Create("SpeedBuffPanel");
        GameObject::Create("Icon", panel->transform());
        countdown = GameObject::Create("Text", panel->transform())->AddComponent<engine::Text>();
        // Starts hidden, so a visible panel in a test proves that the buff switched it on.
        panel->SetActive(false);
        speed->speedBuffPanel = panel;
        speed->popupMsg = GameObject::Create("PopupMsg");
        speed->popupMsg->SetActive(false);
    }
    void TearDown() override {
        // The clock source captures `this`; it is dropped here so that no later clock read reaches
        // a destroyed fixture.
        GameClock::SetSource({});
        FlowTest::TearDown();
    }
    float Alpha(const engine::Ref<engine::Button>& b) {
        return b->gameObject()->GetComponent<engine::Image>()->color.a;
    }
    // Advances the clock and the engine by whole real seconds.
    void RealSeconds(int n) {
        // Goes second by second, clock first, so each frame sees the time already advanced and the
        // countdown passes through every value.
        for (int i = 0; i < n; ++i) {
            now = now.AddSeconds(1);
            Step(1.0);
        }
    }

    engine::DateTime now;
    SpeedManager* speed = nullptr;
    engine::Text* countdown = nullptr;
};

struct SpeedCase {
    int speed;
    float scale;
    float a1, a2, a3;
};

TEST_F(SpeedTest, SpeedTableWithThePackage) {
    // The package alone gives the right to x1.8 here; no buff is started.
    save->severData.isSpeedPackage = true;
    const SpeedCase cases[] = {{0, 1.0f, 1, 0.5f, 0.5f}, {1, 1.3f, 0.5f, 1, 0.5f}, {2, 1.8f, 0.5f, 0.5f, 1}};
    for (const auto& c : cases) {
        speed->SetSpeed(c.speed);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.scale) << c.speed;
        EXPECT_FLOAT_EQ(Alpha(speed->speedBtn1), c.a1);
        EXPECT_FLOAT_EQ(Alpha(speed->speedBtn2), c.a2);
        EXPECT_FLOAT_EQ(Alpha(speed->speedBtn3), c.a3);
    }
    speed->UpdateBtn();
    EXPECT_FALSE(speed->isSpeedBuff);  // a package owner runs no buff clock
    speed->EndStage();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(SpeedTest, FastestSpeedWithoutARightShowsThePopupAndKeepsTheChoice) {
    // Picks x1.3 first, so the refused x1.8 has a scale other than the default to leave in place.
    speed->SetSpeed(1);
    speed->SetSpeed(2);
    EXPECT_TRUE(speed->popupMsg->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.3f);
    // The refused choice is still stored, so curSpeed (2) and the running scale (x1.3) disagree
    // until UpdateBtn settles them.
    EXPECT_EQ(speed->curSpeed, 2);
    // The next battle start without a buff falls back to x1.3.
    speed->UpdateBtn();
    EXPECT_EQ(speed->curSpeed, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.3f);
}

TEST_F(SpeedTest, CountdownText) {
    const std::pair<double, const char*> cases[] = {
        {75.4, "01:15"}, {3599.9, "59:59"}, {600, "10:00"}, {0.5, "00:00"}};
    // Fractions are cut, not rounded: 75.4 s gives 1 min 15 s, and 0.5 s already reads 00:00.
    for (auto [s, text] : cases) EXPECT_EQ(SpeedManager::CountdownText(s), text) << s;
}

TEST_F(SpeedTest, AdvertisementBuffCountsRealSecondsAndFallsBackOnExpiry) {
    speed->SetSpeedAfterAd();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.8f);
    EXPECT_TRUE(speed->isSpeedBuff);
    EXPECT_TRUE(speed->speedBuffPanel->activeSelf());
    EXPECT_EQ(countdown->text, "01:00");
    // The record keeps the moment the buff began, not the time left, which is what lets a later
    // battle start resume it.
    EXPECT_EQ(save->speedTime, now);
    speed->SetSpeed(2);
    RealSeconds(15);
    EXPECT_EQ(countdown->text, "00:45");
    // 15 + 46 = 61 s, one second past the 60 s buff.
    RealSeconds(46);
    EXPECT_FALSE(speed->isSpeedBuff);
    EXPECT_EQ(speed->curSpeed, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.3f);
    EXPECT_FALSE(speed->speedBuffPanel->activeSelf());
}

TEST_F(SpeedTest, BuffExpiryKeepsNormalSpeed) {
    speed->SetSpeedAfterAd();
    // Expiry only takes away x1.8; a player already at normal speed must not be raised to the x1.3
    // fallback.
    speed->SetSpeed(0);
    RealSeconds(62);
    EXPECT_FALSE(speed->isSpeedBuff);
    EXPECT_EQ(speed->curSpeed, 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(SpeedTest, BattleStartResumesASavedBuff) {
    // A restart during a buff: curSpeed 0, the clock runs again, x1.8 can be chosen.
    save->speedTime = now.AddSeconds(-10);
    // The buff began 10 s ago out of 60, so 50 s remain.
    speed->UpdateBtn();
    EXPECT_TRUE(speed->isSpeedBuff);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(countdown->text, "00:50");
    speed->SetSpeed(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.8f);
    EXPECT_FALSE(speed->popupMsg->activeSelf());
}

TEST_F(SpeedTest, NeverStartedBuffIsNoBuff) {
    speed->UpdateBtn();
    EXPECT_FALSE(speed->isSpeedBuff);
    EXPECT_LT(speed->RemainingBuffSeconds(), 0);
}

// ---- Damage meter ----------------------------------------------------------------------------

using MeterTest = FlowTest;

TEST_F(MeterTest, DamageIsSummedPerSquadAndSide) {
    std::vector<bool> refreshed;
    int cleared = 0;
    meters->hooks.updateItems = [&refreshed](bool isPlayer) { refreshed.push_back(isPlayer); };
    meters->hooks.clearMeters = [&cleared] { ++cleared; };
    auto squad = [](bool isPlayer) {
        auto* set = GameObject::Create("Squad")->AddComponent<UnitSet>();
        set->isPlayer = isPlayer;
        return set;
    };
    UnitSet* p1 = squad(true);
    UnitSet* p2 = squad(true);
    UnitSet* e1 = squad(false);
    meters->AddDamage(p1, 10);
    meters->AddDamage(e1, 4);
    meters->AddDamage(p1, 2.5f);
    meters->AddDamage(p2, 1);
    // p1 dealt 10 + 2.5 = 12.5; p2's 1 brings the player side to 13.5, while e1's 4 counts only
    // for the enemy.
    EXPECT_FLOAT_EQ(meters->GetDamage(p1), 12.5f);
    EXPECT_FLOAT_EQ(meters->GetSideTotal(true), 13.5f);
    EXPECT_FLOAT_EQ(meters->GetSideTotal(false), 4);
    ASSERT_EQ(meters->dicDamagePlayer.size(), 2u);
    EXPECT_EQ(meters->dicDamagePlayer[0].unit.get(), p1);
    // One refresh per hit, carrying the side of the squad that dealt it: p1, e1, p1, p2.
    EXPECT_EQ(refreshed, (std::vector<bool>{true, false, true, true}));

    engine::Destroy(p2->gameObject());
    // Damage from a destroyed squad is ignored, but the 1 that p2 dealt earlier stays in the side
    // total.
    meters->AddDamage(p2, 5);
    EXPECT_FLOAT_EQ(meters->GetSideTotal(true), 13.5f);

    meters->StartPlay();
    EXPECT_EQ(cleared, 1);
    EXPECT_FLOAT_EQ(meters->GetDamage(p1), 0);
    EXPECT_TRUE(meters->dicDamagePlayer.empty() && meters->dicDamageEnemy.empty());
    EXPECT_FLOAT_EQ(meters->startTime, engine::Time::time());
}

}  // namespace
}  // namespace flowtest
