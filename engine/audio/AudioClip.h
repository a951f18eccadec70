// AudioClip: a named mono sound held as float PCM samples in [-1, 1].
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // frequency: samples per second (at least 1). Samples outside [-1, 1] are clamped.
    AudioClip(std::string name, int frequency, std::vector<float> samples);
    // A clip of `count` samples made by `make` when they are first read (from any thread), for clips
    // that may never play. `make` must give `count` samples.
    AudioClip(std::string name, int frequency, int count, std::function<std::vector<float>()> make);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, int frequency,
                                                const std::vector<int16_t>& pcm);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return 1; }
    // Number of samples, and the duration in seconds.
    int samples() const { return count_; }
    float length() const { return static_cast<float>(count_) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const {
        if (lazy_) std::call_once(made_, [this] { Make(); });
        return data_;
    }
    std::vector<int16_t> ToInt16() const;

  private:
    void Make() const;

    std::string name_;
    int frequency_;
    int count_;
    bool lazy_ = false;  // set once at construction: samples come from make_
    mutable std::vector<float> data_;
    mutable std::function<std::vector<float>()> make_;
    mutable std::once_flag made_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
