// AudioMixer: sums active voices (resampled, per-voice volume, listener volume) into a mono float buffer.
// Thread-safe: the main thread adds and stops voices while the audio thread mixes.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioSink.h"

namespace render {

class AudioMixer {
  public:
    explicit AudioMixer(int outputRate);

    // Starts a voice; returns its id (> 0), or 0 for a request without samples.
    int Add(const engine::AudioPlayRequest& request);
    void Stop(int voice);
    void StopAll();
    int activeVoices() const;
    int outputRate() const { return rate_; }

    // Writes `frames` mono samples (overwriting out), advancing every voice; finished voices end.
    void Mix(float* out, int frames);

    // Voices beyond this many are refused (logged), so a burst of sounds cannot stall the mixer.
    static constexpr int kMaxVoices = 64;

  private:
    struct Voice {
        int id;
        engine::AudioClipPtr clip;
        float volume;
        bool loop;
        double position;  // in clip samples
        double step;      // clip samples per output sample
    };
    int rate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    int nextId_ = 1;
};

}  // namespace render
