// AudioSource: voices started through the audio output and their real-time ends.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSink.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

// Starts voices through AudioOutput and judges by the unscaled clock, not by asking the sink, when
// they are over. One main voice belongs to Play, while one-shots collect in a list with their end
// times; Stop, which disabling and destroying also call, ends both kinds. A copy takes the
// settings but none of the running voices.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o), clip(o.clip), volume(o.volume), loop(o.loop), mute(o.mute), playOnAwake(o.playOnAwake) {}

AudioSource::~AudioSource() = default;

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

int AudioSource::StartVoice(const AudioClipPtr& c, float vol, bool looping) {
    AudioPlayRequest r;
    r.clip = c;
    // Muting sends volume 0 but still starts the voice, so its timing runs as usual. A volume of
    // 0.8 with a one-shot scale of 2 gives 1.6, cut to 1.
    r.volume = mute ? 0.0f : std::clamp(std::isfinite(vol) ? vol : 0.0f, 0.0f, 1.0f);
    r.position = transform() ? transform()->position() : Vec3{};
    r.loop = looping;
    return AudioOutput::Play(r);
}

void AudioSource::Play() {
    if (!clip) {
        Debug::LogWarning("AudioSource on \"{}\": Play without a clip",
                          gameObject() ? gameObject()->name : "?");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource on \"{}\": cannot play while inactive",
                          gameObject() ? gameObject()->name : "?");
        return;
    }
    if (mainPlaying_) AudioOutput::Stop(mainVoice_);
    double now = Time::unscaledTimeAsDouble();
    mainVoice_ = StartVoice(clip, volume, loop);
    // Set even when StartVoice returned 0, so isPlaying() follows the clip's length without a sink
    // too.
    mainPlaying_ = true;
    mainLoop_ = loop;
    mainStart_ = now;
    // Length and loop flag are copied because the public fields may change while this sound runs.
    mainLength_ = clip->length();
    mainEnd_ = now + mainLength_;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("AudioSource on \"{}\": PlayOneShot without a clip",
                          gameObject() ? gameObject()->name : "?");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource on \"{}\": cannot play while inactive",
                          gameObject() ? gameObject()->name : "?");
        return;
    }
    double now = Time::unscaledTimeAsDouble();
    // Pruning before each addition keeps the list from growing on a source that is never stopped.
    PruneFinished(now);
    int id = StartVoice(oneShot, volume * volumeScale, false);
    oneShots_.push_back({id, now + oneShot->length()});
}

void AudioSource::Stop() {
    if (mainPlaying_) AudioOutput::Stop(mainVoice_);
    mainPlaying_ = false;
    mainVoice_ = 0;
    double now = Time::unscaledTimeAsDouble();
    for (const Voice& v : oneShots_) {
        if (v.end > now) AudioOutput::Stop(v.id);
    }
    oneShots_.clear();
}

void AudioSource::PruneFinished(double now) {
    std::erase_if(oneShots_, [now](const Voice& v) { return v.end <= now; });
}

bool AudioSource::isPlaying() const {
    double now = Time::unscaledTimeAsDouble();
    // A main sound that ran out leaves mainPlaying_ set, so the clock has to decide here.
    if (mainPlaying_ && (mainLoop_ || now < mainEnd_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [now](const Voice& v) { return v.end > now; });
}

float AudioSource::time() const {
    if (!mainPlaying_) return 0;
    double t = Time::unscaledTimeAsDouble() - mainStart_;
    // The length test keeps fmod from dividing by zero, which would give NaN; an empty looping
    // clip falls through to 0. At 2.5 s into a 1 s loop the result is 0.5.
    if (mainLoop_ && mainLength_ > 0)
        return static_cast<float>(std::fmod(t, static_cast<double>(mainLength_)));
    return t < mainLength_ ? static_cast<float>(t) : 0.0f;
}

}  // namespace engine
