// AudioClip: a named mono sound held as float PCM samples in [-1, 1].
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // frequency: samples per second (at least 1). Samples outside [-1, 1] are clamped.
    AudioClip(std::string name, int frequency, std::vector<float> samples);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, int frequency,
                                                const std::vector<int16_t>& pcm);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return 1; }
    // Number of samples, and the duration in seconds.
    int samples() const { return static_cast<int>(data_.size()); }
    float length() const { return static_cast<float>(data_.size()) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }
    std::vector<int16_t> ToInt16() const;

  private:
    std::string name_;
    int frequency_;
    std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
