// SDL audio output: a clean failure without a device, and the voice mixer's sums, rates and ends.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSink.h"
#include "render/audio/AudioMixer.h"
#include "render/audio/SdlAudioSink.h"

using namespace engine;
using render::AudioMixer;
using render::SdlAudioSink;

namespace {

AudioPlayRequest Request(int rate, std::vector<float> samples, float volume, bool loop = false) {
    AudioPlayRequest r;
    r.clip = std::make_shared<AudioClip>("c", rate, std::move(samples));
    r.volume = volume;
    r.loop = loop;
    return r;
}

class MixerTest : public ::testing::Test {
  protected:
    void TearDown() override { AudioListener::SetVolume(1.0f); }
    std::vector<float> Mix(AudioMixer& m, int frames) {
        std::vector<float> out(static_cast<size_t>(frames), 9.0f);
        m.Mix(out.data(), frames);
        return out;
    }
};

TEST(SdlAudioSinkTest, OpeningWithoutAUsableDriverFailsCleanly) {
    EXPECT_EQ(SdlAudioSink::Open(44100, "no-such-driver"), nullptr);
    // With the dummy driver a device opens everywhere; plays are accepted and mixed on SDL's thread.
    auto sink = SdlAudioSink::Open(22050, "dummy");
    if (!sink) GTEST_SKIP() << "SDL was built without its dummy audio driver";
    EXPECT_EQ(sink->sampleRate(), 22050);
    EXPECT_GT(sink->Play(Request(22050, std::vector<float>(22050, 0.1f), 1.0f)), 0);
    sink->Stop(1);
}

TEST_F(MixerTest, VoicesSumWithTheirVolumesAndTheListenerVolume) {
    AudioMixer m(1000);
    m.Add(Request(1000, {0.4f, 0.4f, 0.4f}, 0.5f));
    m.Add(Request(1000, {0.2f, 0.2f}, 1.0f));
    AudioListener::SetVolume(0.5f);
    auto out = Mix(m, 4);
    EXPECT_FLOAT_EQ(out[0], (0.2f + 0.2f) * 0.5f);
    EXPECT_FLOAT_EQ(out[2], 0.2f * 0.5f);
    EXPECT_EQ(out[3], 0.0f);
    EXPECT_EQ(m.activeVoices(), 0);  // both ran out
}

TEST_F(MixerTest, ResamplesLoopsStopsAndClips) {
    AudioMixer m(2000);
    m.Add(Request(1000, {0.0f, 1.0f}, 1.0f));  // half the output rate: twice as many output samples
    auto out = Mix(m, 5);
    EXPECT_FLOAT_EQ(out[1], 0.5f);  // interpolated
    EXPECT_FLOAT_EQ(out[2], 1.0f);
    EXPECT_EQ(out[4], 0.0f);

    int loop = m.Add(Request(2000, {0.3f}, 1.0f, true));
    Mix(m, 100);
    EXPECT_EQ(m.activeVoices(), 1);
    m.Stop(loop);
    EXPECT_EQ(m.activeVoices(), 0);

    m.Add(Request(2000, {0.9f}, 1.0f));
    m.Add(Request(2000, {0.9f}, 1.0f));
    EXPECT_FLOAT_EQ(Mix(m, 1)[0], 1.0f);  // summed past full scale, clipped

    EXPECT_EQ(m.Add(AudioPlayRequest{}), 0);
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) m.Add(Request(2000, {0.1f}, 1.0f));
    EXPECT_EQ(m.Add(Request(2000, {0.1f}, 1.0f)), 0);  // pool full: refused
}

}  // namespace
