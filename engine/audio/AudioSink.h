// AudioSink: where played sounds go (the SDL output, a recorder, silence); AudioOutput holds the current one.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace engine {

struct AudioPlayRequest {
    AudioClipPtr clip;  // never null in a request
    float volume = 1;   // 0-1: the source's volume times the one-shot scale; the sink applies the listener's
    Vec3 position;      // world position of the source (informational: sounds are not spatialised)
    bool loop = false;  // plays until stopped
};

// Implementations receive requests on the main thread; a sink that mixes on another thread does
// its own locking. Voice ids are positive and unique per sink.
class AudioSink {
  public:
    virtual ~AudioSink() = default;
    // Starts a voice; returns its id, or 0 when the sound cannot play.
    virtual int Play(const AudioPlayRequest& request) = 0;
    // Stops a voice early; unknown or finished ids are ignored.
    virtual void Stop(int voice) = 0;
};

// The process-wide output. Without a sink, sounds are dropped silently.
class AudioOutput {
  public:
    static void SetSink(std::shared_ptr<AudioSink> sink);
    static AudioSink* sink();
    // Forwards to the sink; 0 without one. A request without a clip is refused (logged).
    static int Play(const AudioPlayRequest& request);
    static void Stop(int voice);
};

// Global volume applied on top of every source (the listener's volume), 0-1.
class AudioListener {
  public:
    static float volume();
    static void SetVolume(float value);  // clamped to 0-1
};

}  // namespace engine
