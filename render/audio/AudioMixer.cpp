// AudioMixer: linear-interpolation resampling and summing of voices.
#include "render/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace render {

using engine::Debug;

// Each voice walks through its clip in fractional steps, and Mix adds the interpolated,
// volume-scaled samples into one mono buffer. The mutex guards the voice list, which Add and Stop
// change between calls of Mix; a voice leaves it when stopped or when a clip that does not loop
// runs out.
AudioMixer::AudioMixer(int outputRate) : rate_(outputRate > 0 ? outputRate : 44100) {}

int AudioMixer::Add(const engine::AudioPlayRequest& r) {
    if (!r.clip || r.clip->samples() == 0) return 0;
    std::lock_guard lock(mutex_);
    if (static_cast<int>(voices_.size()) >= kMaxVoices) {
        Debug::LogWarning("audio: {} voices already playing; \"{}\" dropped", kMaxVoices, r.clip->name());
        return 0;
    }
    // A NaN or infinite volume becomes 0, because clamp would let NaN through into the mix.
    float vol = std::isfinite(r.volume) ? std::clamp(r.volume, 0.0f, 1.0f) : 0.0f;
    int id = nextId_++;
    // The step is clip rate over output rate: 22050 Hz played at 44100 Hz advances 0.5 sample per
    // output sample.
    voices_.push_back({id, r.clip, vol, r.loop, 0.0,
                       static_cast<double>(r.clip->frequency()) / static_cast<double>(rate_)});
    return id;
}

void AudioMixer::Stop(int voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

int AudioMixer::activeVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    const float master = engine::AudioListener::volume();
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.clip->data();
        const double n = static_cast<double>(s.size());
        const float gain = v.volume * master;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= n) {
                if (!v.loop) break;
                // Keeps the fraction when looping, so 100.5 in a 100-sample clip goes on at 0.5.
                v.position = std::fmod(v.position, n);
            }
            size_t a = static_cast<size_t>(v.position);
            // At position 2.5 the output lies halfway between samples 2 and 3. After the last
            // sample a loop blends towards sample 0, while a single play holds the last value.
            size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
            float f = static_cast<float>(v.position - static_cast<double>(a));
            out[i] += (s[a] + (s[b] - s[a]) * f) * gain;
            v.position += v.step;
        }
    }
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip->samples());
    });
    // Several loud voices can sum past full scale: clip rather than wrap.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace render
