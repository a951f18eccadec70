// AudioManager: pools and their first-idle pick per tier, the volume factor, and the silent cases.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSink.h"
#include "engine/audio/RecordingSink.h"
#include "engine/core/GameObject.h"
#include "engine/input/Application.h"
#include "fixtures/EngineFixture.h"
#include "game/data/SaveManager.h"
#include "game/ui/AudioManager.h"

using namespace legion;

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;

// A silent clip of `seconds` real time.
AudioClipPtr Clip(const std::string& name, float seconds = 1.0f) {
    // Length comes from the sample count: `seconds` times 1000 samples at 1000 a second, so
    // Clip("short", 0.1f) holds 100 samples and ends after 0.1 s.
    return std::make_shared<AudioClip>(name, 1000,
                                       std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f));
}

// An audio manager playing into a recording sink.
class AudioTest : public enginetest::EngineTest {
  protected:
    // The sink is set before the manager is created, so there is no moment in which the manager
    // could play into anything else.
    void SetUp() override {
        EngineTest::SetUp();
        sink = std::make_shared<engine::RecordingSink>();
        engine::AudioOutput::SetSink(sink);
        audio = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    }
    // The base tear-down runs while the sink is still set, so sources that end there still have
    // their output. Only then are the sink and the application state put back for the next test.
    void TearDown() override {
        EngineTest::TearDown();
        engine::AudioOutput::SetSink(nullptr);
        engine::Application::Reset();
    }
    // A player record holding the volume setting.
    void SetVolume(float v) {
        // The record is made on the first call only. A test that never calls SetVolume therefore
        // runs without one, which is how the stored default of 0.5 gets tested.
        if (!save) save = engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        // The setting is written straight into the record; the manager isn't told, so it has to
        // pick up the new value at the next sound.
        save->audioValume = v;
    }
    const std::vector<engine::RecordingSink::Entry>& played() const { return sink->entries(); }

    std::shared_ptr<engine::RecordingSink> sink;
    // Not owned: the component belongs to its game object. Once a test destroys that object, this
    // pointer must not be used again.
    AudioManager* audio = nullptr;
    SaveManager* save = nullptr;
};

TEST_F(AudioTest, PoolsAreChildrenNumberedFromOne) {
    struct Case {
        // A pointer to member lets one table row name a pool of the manager; `audio->*c.pool`
        // turns it into that manager's list.
        std::vector<engine::Ref<AudioSource>> AudioManager::*pool;
        const char* prefix;
        size_t count;
        float volume;
    };
    const Case cases[] = {
        {&AudioManager::audioSourceList, "AudioSource", 3, 1.0f},
        {&AudioManager::audioSourceEffectLowList, "AudioSourceEffectLow", 10, 0.07f},
        {&AudioManager::audioSourceEffectMiddleList, "AudioSourceEffectMiddle", 5, 0.5f},
        {&AudioManager::audioSourceEffectHighList, "AudioSourceEffectHigh", 5, 0.7f},
    };
    EXPECT_EQ(AudioManager::instance, audio);
    // 3 + 10 + 5 + 5 sources, each on a child object of its own.
    EXPECT_EQ(audio->transform()->childCount(), 23);
    for (const Case& c : cases) {
        const auto& pool = audio->*c.pool;
        ASSERT_EQ(pool.size(), c.count) << c.prefix;
        for (size_t i = 0; i < pool.size(); ++i) {
            // List index 0 carries number 1, so the low pool runs from "AudioSourceEffectLow1" to
            // "AudioSourceEffectLow10".
            EXPECT_EQ(pool[i]->gameObject()->name, c.prefix + std::to_string(i + 1));
            EXPECT_EQ(pool[i]->transform()->parent(), audio->transform());
            EXPECT_FALSE(pool[i]->playOnAwake);
            EXPECT_FALSE(pool[i]->loop);
            // This is the volume a source has before its first sound, not the factor of its tier:
            // the low pool starts at 0.07, yet its sounds are played at the setting times 0.3.
            EXPECT_FLOAT_EQ(pool[i]->volume, c.volume);
        }
    }
}

TEST_F(AudioTest, FullPoolHandsItsFirstSourceTheNewSound) {
    struct Case {
        // The -1 is a marker of this table and is never passed to PlaySound here; it selects
        // PlaySoundEffect, which takes its factor as an argument and uses the general pool.
        int tier;  // -1: the general road
        std::vector<engine::Ref<AudioSource>> AudioManager::*pool;
        float factor;
    };
    const Case cases[] = {
        {0, &AudioManager::audioSourceEffectLowList, 0.3f},
        {1, &AudioManager::audioSourceEffectMiddleList, 0.5f},
        {2, &AudioManager::audioSourceEffectHighList, 0.7f},
        {-1, &AudioManager::audioSourceList, 1.0f},
    };
    for (const Case& c : cases) {
        // One manager serves all four cases, so the entries of the last case are dropped to make
        // the counts and indexes below start from zero.
        sink->Clear();
        const auto& pool = audio->*c.pool;
        const int n = static_cast<int>(pool.size());
        // Runs to n inclusive, one sound more than there are sources. In the low pool n is 10: c0
        // to c9 fill it, and c10 finds nothing idle and goes to source 0.
        for (int i = 0; i <= n; ++i) {
            AudioClipPtr clip = Clip("c" + std::to_string(i));
            if (c.tier < 0) {
                AudioManager::PlaySoundEffect(clip, {float(i), 0, 0}, 1.0f);
            } else {
                AudioManager::PlaySound(clip, {float(i), 0, 0}, c.tier);
            }
        }
        // Fatal on a mismatch, because the checks below read the first, second and last entry.
        ASSERT_EQ(played().size(), static_cast<size_t>(n + 1)) << c.tier;
        // One sound per source in pool order; the extra one cut the first.
        EXPECT_EQ(pool[0]->clip->name(), "c" + std::to_string(n)) << c.tier;
        for (int i = 1; i < n; ++i)
            EXPECT_EQ(pool[static_cast<size_t>(i)]->clip->name(), "c" + std::to_string(i));
        // Entries stand in the order of playing, so the front one is c0, cut by the extra sound,
        // and the next is c1, still running on the second source.
        EXPECT_TRUE(played().front().stopped) << c.tier;
        EXPECT_FALSE(played()[1].stopped) << c.tier;
        // Each sound is placed at its own number on the x axis, so x = n proves that the last
        // entry belongs to the extra sound.
        EXPECT_EQ(played().back().position.x, float(n));
        // No record: the stored default 0.5.
        EXPECT_FLOAT_EQ(played().back().volume, 0.5f * c.factor) << c.tier;
        // The clips last 1 s, so 1.1 s leaves the whole pool idle before the next case.
        Step(1.1);  // every clip ends
    }
}

TEST_F(AudioTest, AFinishedSourceIsTakenBeforeABusyOne) {
    AudioManager::PlaySound(Clip("short", 0.1f), {}, 2);
    AudioManager::PlaySound(Clip("long", 5.0f), {}, 2);
    // At 0.2 s the 0.1 s clip is over and the 5 s one still plays.
    Step(0.2);
    AudioManager::PlaySound(Clip("next"), {}, 2);
    // Three sources of this pool were never used and are idle as well, but the search starts at
    // the front, so the freed first source wins over them.
    EXPECT_EQ(audio->audioSourceEffectHighList[0]->clip->name(), "next");
    EXPECT_EQ(audio->audioSourceEffectHighList[1]->clip->name(), "long");
    EXPECT_FALSE(played()[1].stopped);
}

TEST_F(AudioTest, VolumeIsTheSettingTimesTheFactor) {
    // An event whose clip is unset plays nothing, so each event used below needs a clip or the
    // count of six would not be reached.
    audio->shopBuy = Clip("ShopBuy");
    audio->popupPanel = Clip("PopupPanel");
    audio->lostLife = Clip("LostLife");
    audio->buildStart = Clip("BuildStart");
    audio->lv6Gen = Clip("Lv6Gen");
    struct Case {
        float setting;
        float tier2, shopBuy, popup, lostLife, buildStart, lv6;
    };
    // The row for setting 1.0 shows the bare factors, and 0.5 halves them: tier 2 gives 0.5 * 0.7
    // = 0.35 and the shop sound 0.5 * 0.2 = 0.1. At 0 the sounds are still played, with volume 0,
    // so six entries are expected there too.
    const Case cases[] = {
        {0.5f, 0.35f, 0.1f, 0.5f, 0.25f, 0.25f, 0.35f},
        {1.0f, 0.7f, 0.2f, 1.0f, 0.5f, 0.5f, 0.7f},
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SetVolume(c.setting);
        sink->Clear();
        // The order of these six calls must match the order of `expected`, since entries are
        // compared by index.
        AudioManager::PlaySound(Clip("Hit"), {}, 2);
        AudioManager::OnShopBuy();
        AudioManager::OnPopupPanel();
        AudioManager::OnLostLife();
        AudioManager::OnBuildStart();
        AudioManager::OnLv6Gen();
        ASSERT_EQ(played().size(), 6u) << c.setting;
        const float expected[] = {c.tier2, c.shopBuy, c.popup, c.lostLife, c.buildStart, c.lv6};
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(played()[i].volume, expected[i], 1e-6f) << played()[i].clip << " at " << c.setting;
        }
        // Lets all six clips end, so every round begins with idle pools and the build sound lands
        // on the first middle source again.
        Step(1.1);
    }
    // The build events take the middle pool (tier 1).
    EXPECT_EQ(audio->audioSourceEffectMiddleList[0]->clip->name(), "BuildStart");
}

TEST_F(AudioTest, SilentWithoutClipManagerOrPool) {
    AudioManager::PlaySound(nullptr, {}, 0);
    AudioManager::PlaySoundEffect(nullptr, {}, 1.0f);
    // The tiers are 0 to 2; 3 and -1 are the nearest values on either side and must find no pool.
    AudioManager::PlaySound(Clip("x"), {}, 3);
    AudioManager::PlaySound(Clip("x"), {}, -1);
    AudioManager::OnButtonClick();  // its clip is unset
    AudioManager::OnBuildComplete();
    EXPECT_TRUE(played().empty());

    // The static instance is cleared by the destruction itself, with no step in between. The calls
    // after it are static and must cope with a null instance.
    engine::Destroy(audio->gameObject());
    EXPECT_EQ(AudioManager::instance, nullptr);
    AudioManager::PlaySound(Clip("x"), {}, 0);
    AudioManager::OnPopupPanel();
    EXPECT_TRUE(played().empty());
}

TEST_F(AudioTest, ASecondManagerLeavesTheFirstInCharge) {
    auto* second = engine::GameObject::Create("AudioManager2")->AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::instance, audio);
    // A second manager neither replaces the instance nor builds sources, so the scene never holds
    // two sets of pools.
    EXPECT_TRUE(second->audioSourceEffectLowList.empty());
    EXPECT_EQ(second->transform()->childCount(), 0);
}

}  // namespace
