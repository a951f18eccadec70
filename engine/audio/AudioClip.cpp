// AudioClip construction and 16-bit conversion.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine {

AudioClip::AudioClip(std::string name, int frequency, std::vector<float> samples)
    : name_(std::move(name)), frequency_(frequency), data_(std::move(samples)) {
    if (frequency_ < 1) {
        Debug::LogWarning("audio clip \"{}\": sample rate {} replaced by 22050", name_, frequency_);
        frequency_ = 22050;
    }
    for (float& s : data_) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, int frequency,
                                                const std::vector<int16_t>& pcm) {
    std::vector<float> f(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) f[i] = static_cast<float>(pcm[i]) / 32768.0f;
    return std::make_shared<AudioClip>(std::move(name), frequency, std::move(f));
}

std::vector<int16_t> AudioClip::ToInt16() const {
    std::vector<int16_t> out(data_.size());
    for (size_t i = 0; i < data_.size(); ++i) {
        out[i] = static_cast<int16_t>(std::lround(std::clamp(data_[i] * 32767.0f, -32768.0f, 32767.0f)));
    }
    return out;
}

}  // namespace engine
