// Audio: sources on real time, the recording sink, WAV reading and writing, the clip library.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/RecordingSink.h"
#include "engine/audio/Wav.h"
#include "engine/core/Time.h"
#include "fixtures/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// A recording sink installed as the output, and a temporary folder for files.
class AudioTest : public EngineTest {
  protected:
    // The sink goes in before the speaker exists, so every play of a test reaches it. The process
    // id in the folder name keeps test processes that run at the same time out of each other's
    // files.
    void SetUp() override {
        EngineTest::SetUp();
        sink = std::make_shared<RecordingSink>();
        AudioOutput::SetSink(sink);
        dir = std::filesystem::temp_directory_path() / ("legion_audio_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    }
    // The engine is taken down while the recording sink is still installed. The sink, listener
    // volume and library folder are set through static calls and would carry over into the next
    // test, so each is put back. The library is pointed away from the temporary folder before that
    // folder is deleted.
    void TearDown() override {
        EngineTest::TearDown();
        AudioOutput::SetSink(nullptr);
        AudioListener::SetVolume(1.0f);
        ClipLibrary::SetDirectory(std::string(LEGION_ASSETS_DIR) + "/audio");
        std::filesystem::remove_all(dir);
    }
    // At 1000 samples a second one sample lasts a millisecond, so 0.5 s becomes 500 zero samples
    // and the length is easy to compare with stepped time.
    static AudioClipPtr Silence(const char* name, float seconds) {
        return std::make_shared<AudioClip>(name, 1000,
                                           std::vector<float>(static_cast<size_t>(seconds * 1000)));
    }
    // Adding 0.5 before the cast rounds to the nearest count of 10 ms steps: 0.45 s gives 45.5,
    // cut to 45. A plain cast could lose a step when the product falls just under a whole number.
    void RealSeconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) Step(0.01);
    }
    std::shared_ptr<RecordingSink> sink;
    std::filesystem::path dir;
    // Points at the component on the speaker object; the fixture does not own it and never deletes
    // it.
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, PlayingEndsAfterTheClipLengthInRealTime) {
    Time::SetTimeScale(0.0f);  // a paused game does not hold sounds
    source->clip = Silence("Bgm", 0.5f);
    source->Play();
    RealSeconds(0.45);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.45f, 1e-3f);
    // The total is now 0.55 s, past the clip's 0.5 s.
    RealSeconds(0.1);
    EXPECT_FALSE(source->isPlaying());

    // A one-shot counts towards isPlaying even though the source's own clip has ended. It runs for
    // 0.2 s and is checked after 0.25 s.
    source->PlayOneShot(Silence("Hit", 0.2f));
    EXPECT_TRUE(source->isPlaying());
    RealSeconds(0.25);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    // Four lengths of the 0.5 s clip pass, so only the loop flag can keep it playing, and only
    // Stop ends it.
    RealSeconds(2.0);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // The looped play was the last one started, so it is the last entry; Stop marks that entry
    // instead of removing it.
    EXPECT_TRUE(sink->entries().back().stopped);
}

TEST_F(AudioTest, RecordingSinkSeesVolumesAndFrames) {
    AudioListener::SetVolume(0.8f);
    source->volume = 0.5f;
    source->transform()->SetPosition({1, 2, 3});
    // Two frames run first so that the recorded frame number is 2 and cannot be mistaken for a
    // zero default.
    Frames(2);
    source->PlayOneShot(ClipLibrary::Get("Shoot"), 0.5f);
    source->mute = true;
    // A muted one-shot is still recorded, with volume 0, so it counts in the size and in CountOf.
    source->PlayOneShot(ClipLibrary::Get("Shoot"));
    ASSERT_EQ(sink->entries().size(), 2u);
    const auto& e = sink->entries()[0];
    EXPECT_EQ(e.clip, "Shoot");
    // Source volume times the one-shot's scale: 0.5 * 0.5 = 0.25. The listener's 0.8 is recorded
    // in its own field and is not multiplied in.
    EXPECT_FLOAT_EQ(e.volume, 0.25f);
    EXPECT_FLOAT_EQ(e.listenerVolume, 0.8f);
    EXPECT_EQ(e.frame, 2);
    EXPECT_EQ(e.position, (Vec3{1, 2, 3}));
    EXPECT_EQ(sink->entries()[1].volume, 0.0f);
    EXPECT_EQ(sink->CountOf("Shoot"), 2);

    source->volume = 3.0f;  // clamped
    // Left muted, the next entry would carry 0 like the second one and the clamp would not show.
    source->mute = false;
    source->PlayOneShot(ClipLibrary::Get("Shoot"));
    EXPECT_EQ(sink->entries().back().volume, 1.0f);
}

// Covers both the source's own clip and a one-shot. Each lasts 5 s and no time is stepped, so
// neither can have ended by itself.
TEST_F(AudioTest, DeactivatingTheSourceStopsItsSounds) {
    source->clip = Silence("Long", 5.0f);
    source->Play();
    source->PlayOneShot(Silence("Other", 5.0f));
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(sink->entries()[0].stopped);
    EXPECT_TRUE(sink->entries()[1].stopped);
    source->Play();  // refused while inactive
    // Still two entries: the refused Play did not reach the sink at all.
    EXPECT_EQ(sink->entries().size(), 2u);
}

TEST_F(AudioTest, WavRoundTripKeepsRateAndSamples) {
    auto clip = ClipLibrary::Synthesize("Hit");
    auto path = (dir / "Hit.wav").string();
    ASSERT_TRUE(Wav::Write(path, *clip));
    auto back = Wav::Read(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), "Hit");
    EXPECT_EQ(back->frequency(), clip->frequency());
    ASSERT_EQ(back->samples(), clip->samples());
    // Checks every 97th sample. The tolerance of 1/16000 is about two steps of a 16-bit sample
    // (1/32768 each), which leaves room for rounding on the way to the file and back.
    for (int i = 0; i < clip->samples(); i += 97) {
        EXPECT_NEAR(back->data()[i], clip->data()[i], 1.0f / 16000.0f);
    }
}

TEST_F(AudioTest, WavReaderMixesChannelsAndRejectsBadFiles) {
    // 8-bit stereo, 2 frames: (255, 1) -> ~0, (192, 192) -> 0.5; then a truncated third frame.
    std::vector<uint8_t> b = {'R', 'I', 'F',  'F',  0, 0,   0, 0,   'W', 'A', 'V', 'E',  'f',
                              'm', 't', ' ',  16,   0, 0,   0, 1,   0,   2,   0,   0x40, 0x1F,
                              0,   0,   0x80, 0x3E, 0, 0,   2, 0,   8,   0,   'd', 'a',  't',
                              'a', 6,   0,    0,    0, 255, 1, 192, 192, 7};
    auto clip = Wav::Parse(b, "mix");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency(), 8000);
    // The lone last byte is half a frame and is dropped, not padded into a third sample.
    ASSERT_EQ(clip->samples(), 2);
    // Unsigned 8-bit samples centre on 128, so 255 and 1 lie 127 above and below and their average
    // cancels out. In the next frame both channels are 64 of 128 above the centre, which gives
    // 0.5.
    EXPECT_NEAR(clip->data()[0], 0.0f, 0.01f);
    EXPECT_NEAR(clip->data()[1], 0.5f, 0.01f);

    EXPECT_FALSE(Wav::Parse({'n', 'o', 'p', 'e'}, "x"));
    // The first 36 bytes hold the whole header and format chunk and stop just before the data
    // chunk, so only the missing data can cause the refusal.
    std::vector<uint8_t> noData(b.begin(), b.begin() + 36);
    EXPECT_FALSE(Wav::Parse(noData, "x"));
    std::vector<uint8_t> badBits = b;
    // Byte 34 is the low byte of the bits per sample. Changing it alone from 8 to 12 leaves the
    // rest of the file valid.
    badBits[34] = 12;
    EXPECT_FALSE(Wav::Parse(badBits, "x"));
    EXPECT_FALSE(Wav::Read((dir / "missing.wav").string()));
}

TEST_F(AudioTest, LibrarySynthesisesEveryNameDeterministically) {
    // The temporary folder holds no files in this test, so every clip has to be synthesised.
    ClipLibrary::SetDirectory(dir.string());
    for (const char* name : {"Hit", "Shoot", "SkillHit", "Click", "Coin", "a"}) {
        SCOPED_TRACE(name);
        AudioClipPtr c = ClipLibrary::Get(name);
        ASSERT_TRUE(c);
        EXPECT_GE(c->length(), 0.05f);
        EXPECT_LE(c->length(), 0.6f);
        EXPECT_EQ(ClipLibrary::Get(name), c);  // cached
        // The line above compares pointers, so Get must return the same object; here the samples
        // are compared, so making the sound again from its name must give equal values.
        EXPECT_EQ(ClipLibrary::Synthesize(name)->data(), c->data());
        float peak = 0;
        for (float s : c->data()) peak = std::max(peak, std::fabs(s));
        // Rules out a clip that has the right length but is silent or nearly so.
        EXPECT_GT(peak, 0.05f);
        // Ending on exactly zero means the sound does not stop with a jump in level.
        EXPECT_EQ(c->data().back(), 0.0f);
    }
    EXPECT_NE(ClipLibrary::Get("Hit")->data(), ClipLibrary::Get("Shoot")->data());
    EXPECT_FALSE(ClipLibrary::Get(""));
}

TEST_F(AudioTest, SynthesisedSamplesAreMadeOnceOnTheFirstReadOfAnyThread) {
    auto clip = ClipLibrary::Synthesize("Coin");
    const int count = clip->samples();  // known before the samples are made
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(count) / static_cast<float>(clip->frequency()));
    // The mixer may read a clip on its own thread while the game reads it on the main thread.
    const std::vector<float>* mixer = nullptr;
    // Both threads ask for the samples with no order between them, so either may be the one that
    // makes them. The pointer is written by the reader and looked at only after join, which keeps
    // the test itself free of a race.
    std::thread reader([&] { mixer = &clip->data(); });
    const std::vector<float>& game = clip->data();
    reader.join();
    // Equal addresses show that both threads got one buffer and that it was not made twice or
    // replaced.
    EXPECT_EQ(mixer, &game);
    EXPECT_EQ(static_cast<int>(game.size()), count);
    EXPECT_EQ(game, ClipLibrary::Synthesize("Coin")->data());
}

// A folder found missing once is looked at again after a new folder is set or the library is cleared.
TEST_F(AudioTest, LibraryLooksAgainForItsFolderAfterSetDirectoryOrClear) {
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "Clear" : "SetDirectory");
        // Each pass has its own folder name; with a shared one the second pass would find the
        // folder already made.
        const std::filesystem::path later = dir / (clear ? "made-later-c" : "made-later-s");
        ClipLibrary::SetDirectory(later.string());
        EXPECT_EQ(ClipLibrary::Get("Fanfare")->frequency(), ClipLibrary::kSynthRate);  // no folder yet
        std::filesystem::create_directories(later);
        // The file's rate of 8000 tells a clip read from disk apart from one synthesised at
        // kSynthRate.
        ASSERT_TRUE(
            Wav::Write((later / "Fanfare.wav").string(), AudioClip("x", 8000, std::vector<float>(80, 0.5f))));
        if (clear) {
            ClipLibrary::Clear();
        } else {
            // The same path is set again, so the call has to forget the missing folder and the
            // cached clip even when the path does not change.
            ClipLibrary::SetDirectory(later.string());
        }
        EXPECT_EQ(ClipLibrary::Get("Fanfare")->frequency(), 8000);
    }
}

TEST_F(AudioTest, LibraryPrefersAWavFileOfTheName) {
    auto custom = std::make_shared<AudioClip>("x", 8000, std::vector<float>(800, 0.25f));
    ASSERT_TRUE(Wav::Write((dir / "Fanfare.wav").string(), *custom));
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // library looks for it.
    std::ofstream(dir / "Broken.wav") << "not a wav";
    ClipLibrary::SetDirectory(dir.string());
    AudioClipPtr c = ClipLibrary::Get("Fanfare");
    EXPECT_EQ(c->frequency(), 8000);
    // 800 samples at 8000 a second last 0.1 s.
    EXPECT_FLOAT_EQ(c->length(), 0.1f);
    // The clip was written under the name "x", so the name comes from the request or the file
    // name, not from the clip that was saved.
    EXPECT_EQ(c->name(), "Fanfare");
    EXPECT_EQ(ClipLibrary::Get("Broken")->frequency(), ClipLibrary::kSynthRate);  // unreadable: synthesised
    EXPECT_EQ(ClipLibrary::Get("../Fanfare")->frequency(), ClipLibrary::kSynthRate);  // never a path
}

}  // namespace
