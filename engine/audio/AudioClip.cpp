// AudioClip construction and 16-bit conversion.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine {

namespace {
// Holds mono samples, either given up front or built on first read. Both constructors settle name,
// rate and count at once, so the length is known before lazy samples exist; data() then runs Make
// once and hands every reader the stored vector. Both routes pass through this clamp, which turns
// NaN and infinities into silence.
void ClampSamples(std::vector<float>& data) {
    for (float& s : data) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

AudioClip::AudioClip(std::string name, int frequency, std::vector<float> samples)
    : name_(std::move(name)),
      frequency_(frequency),
      count_(static_cast<int>(samples.size())),
      data_(std::move(samples)) {
    if (frequency_ < 1) {
        Debug::LogWarning("audio clip \"{}\": sample rate {} replaced by 22050", name_, frequency_);
        frequency_ = 22050;
    }
    ClampSamples(data_);
}

AudioClip::AudioClip(std::string name, int frequency, int count, std::function<std::vector<float>()> make)
    : AudioClip(std::move(name), frequency, std::vector<float>{}) {
    // Delegating with an empty vector reuses the rate check but leaves the count at 0, so it is
    // set here.
    count_ = std::max(count, 0);
    make_ = std::move(make);
    lazy_ = static_cast<bool>(make_);
}

void AudioClip::Make() const {
    data_ = make_();
    // Frees whatever the generator captured; call_once in data() keeps Make from running again.
    make_ = nullptr;
    // The length was promised before the samples existed.
    data_.resize(static_cast<size_t>(count_), 0.0f);
    ClampSamples(data_);
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, int frequency,
                                                const std::vector<int16_t>& pcm) {
    std::vector<float> f(pcm.size());
    // -32768 becomes exactly -1.0 and 32767 lands just under 1.0, so the constructor's clamp
    // changes nothing.
    for (size_t i = 0; i < pcm.size(); ++i) f[i] = static_cast<float>(pcm[i]) / 32768.0f;
    return std::make_shared<AudioClip>(std::move(name), frequency, std::move(f));
}

std::vector<int16_t> AudioClip::ToInt16() const {
    const std::vector<float>& d = data();
    std::vector<int16_t> out(d.size());
    for (size_t i = 0; i < d.size(); ++i) {
        out[i] = static_cast<int16_t>(std::lround(std::clamp(d[i] * 32767.0f, -32768.0f, 32767.0f)));
    }
    return out;
}

}  // namespace engine
