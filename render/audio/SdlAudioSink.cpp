// SdlAudioSink: an SDL audio device whose callback pulls mixed voices from an AudioMixer.
#include "render/audio/SdlAudioSink.h"

#include <SDL.h>

#include "engine/core/Debug.h"
#include "render/audio/AudioMixer.h"

namespace render {

using engine::Debug;

namespace {
// Starts SDL audio, with a driver picked by name for this start only.
bool InitAudio(const std::string& driver) {
    if (driver.empty()) return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    const char* old = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    // Copied because SDL_SetHint may free the string that SDL_GetHint returned.
    std::string previous = old ? old : "";
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (old) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, previous.c_str());
    } else {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    return ok;
}
}  // namespace

std::shared_ptr<SdlAudioSink> SdlAudioSink::Open(int sampleRate, const std::string& driver) {
    // A rate outside 8000 to 192000 Hz is replaced by 44100, not refused.
    if (sampleRate < 8000 || sampleRate > 192000) sampleRate = 44100;
    if (!InitAudio(driver)) {
        Debug::LogWarning("audio: SDL audio unavailable ({}); sound is off", SDL_GetError());
        return nullptr;
    }
    auto sink = std::shared_ptr<SdlAudioSink>(new SdlAudioSink());
    // The mixer must exist before the device starts, as the callback uses it without a null check.
    sink->mixer_ = std::make_unique<AudioMixer>(sampleRate);
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    // At 44100 Hz, 1024 samples are about 23 ms of sound per callback.
    want.samples = 1024;
    want.callback = &SdlAudioSink::Callback;
    // SDL keeps this plain pointer without owning the sink, so the destructor has to close the
    // device before the members go.
    want.userdata = sink.get();
    // No allowed changes: SDL converts to whatever the device really takes.
    sink->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (sink->device_ == 0) {
        Debug::LogWarning("audio: no output device ({}); sound is off", SDL_GetError());
        // Balances InitAudio. The destructor sees device_ 0 and does not quit the subsystem a
        // second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; callbacks begin with this call.
    SDL_PauseAudioDevice(sink->device_, 0);
    Debug::Log("audio: playing through \"{}\" at {} Hz", SDL_GetCurrentAudioDriver(), sampleRate);
    return sink;
}

SdlAudioSink::~SdlAudioSink() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioSink::Callback(void* user, unsigned char* stream, int bytes) {
    auto* self = static_cast<SdlAudioSink*>(user);
    // SDL counts bytes and Mix counts mono floats: 4096 bytes are 1024 samples.
    self->mixer_->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

int SdlAudioSink::Play(const engine::AudioPlayRequest& request) {
    // Returns the voice id that Stop takes, or 0 when the clip is missing or empty or the mixer is
    // full.
    return mixer_->Add(request);
}

void SdlAudioSink::Stop(int voice) {
    mixer_->Stop(voice);
}

int SdlAudioSink::activeVoices() const {
    return mixer_->activeVoices();
}

int SdlAudioSink::sampleRate() const {
    return mixer_->outputRate();
}

bool SdlAudioSink::Install(int sampleRate) {
    auto sink = Open(sampleRate);
    // When opening fails, SetSink is not called and the sink already in place stays.
    if (!sink) return false;
    engine::AudioOutput::SetSink(std::move(sink));
    return true;
}

}  // namespace render
