// RecordingSink: an audio sink for headless runs and tests that records every sound played.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSink.h"

namespace engine {

class RecordingSink : public AudioSink {
  public:
    struct Entry {
        int voice = 0;
        std::string clip;          // the clip's name
        float volume = 0;          // the request's volume
        float listenerVolume = 0;  // AudioListener::volume() when it started
        Vec3 position;
        bool loop = false;
        int frame = 0;         // Time::frameCount() when it started
        double realTime = 0;   // Time::unscaledTimeAsDouble() when it started
        bool stopped = false;  // Stop() was called for it
    };

    int Play(const AudioPlayRequest& request) override;
    void Stop(int voice) override;

    // Everything played so far, in order (transient: the list grows).
    const std::vector<Entry>& entries() const { return entries_; }
    // Number of plays of a clip name.
    int CountOf(const std::string& clipName) const;
    void Clear() { entries_.clear(); }

  private:
    std::vector<Entry> entries_;
    int nextVoice_ = 1;
};

}  // namespace engine
