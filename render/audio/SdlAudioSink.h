// SdlAudioSink: the audio sink that plays through an SDL2 output device.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioSink.h"

namespace render {

class AudioMixer;

class SdlAudioSink : public engine::AudioSink {
  public:
    // Opens the default output device (mono float at `sampleRate`); `driver` picks an SDL audio
    // driver by name (empty: SDL's choice, or SDL_AUDIODRIVER). nullptr, logged, when SDL audio
    // cannot start or no device opens — the caller then stays silent.
    static std::shared_ptr<SdlAudioSink> Open(int sampleRate = 44100, const std::string& driver = "");
    ~SdlAudioSink() override;
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    int Play(const engine::AudioPlayRequest& request) override;
    void Stop(int voice) override;
    int activeVoices() const;
    int sampleRate() const;

    // Opens a sink and makes it the engine's audio output; false (silence kept) when none opens.
    static bool Install(int sampleRate = 44100);

  private:
    SdlAudioSink() = default;
    static void Callback(void* user, unsigned char* stream, int bytes);

    std::unique_ptr<AudioMixer> mixer_;
    unsigned device_ = 0;
};

}  // namespace render
