// The current audio sink and the listener volume.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioSink.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {
// Routes play and stop requests to one process-wide sink and keeps the listener volume, which is
// only stored here and not multiplied into requests. The sink pointer has no lock, unlike the
// atomic volume.
std::shared_ptr<AudioSink>& Current() {
    static std::shared_ptr<AudioSink> s;
    return s;
}
// Read by mixing threads, hence atomic.
std::atomic<float> g_listenerVolume{1.0f};
}  // namespace

void AudioOutput::SetSink(std::shared_ptr<AudioSink> sink) {
    Current() = std::move(sink);
}

AudioSink* AudioOutput::sink() {
    return Current().get();
}

int AudioOutput::Play(const AudioPlayRequest& request) {
    if (!request.clip) {
        Debug::LogWarning("audio play request without a clip ignored");
        return 0;
    }
    AudioSink* s = sink();
    return s ? s->Play(request) : 0;
}

void AudioOutput::Stop(int voice) {
    // Play returns 0 when nothing started, so its result can be passed back here unchecked.
    if (AudioSink* s = sink(); s && voice > 0) s->Stop(voice);
}

float AudioListener::volume() {
    return g_listenerVolume.load(std::memory_order_relaxed);
}

void AudioListener::SetVolume(float value) {
    // Tested first because std::clamp lets NaN through: its comparisons with NaN are all false.
    if (!std::isfinite(value)) {
        Debug::LogWarning("listener volume {} ignored", value);
        return;
    }
    g_listenerVolume.store(std::clamp(value, 0.0f, 1.0f), std::memory_order_relaxed);
}

}  // namespace engine
