// AudioSource: a component that plays clips through the audio output, with a volume and a playing test.
//
// Playback follows real time (a sound keeps playing while the game is paused or sped up): isPlaying()
// is true until the clip's length in real seconds has passed since it started, for Play and for
// every PlayOneShot alike, and for ever for a looping Play until Stop. Deactivating or destroying
// the source stops its sounds.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Behaviour {
  public:
    AudioSource() = default;
    // A copy plays nothing until told to.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    AudioClipPtr clip;
    // 0-1, read when a sound starts (a change does not reach sounds already playing).
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    // Plays `clip` when the source wakes.
    bool playOnAwake = false;

    // Plays `clip` from its start, replacing this source's previous Play (one-shots go on).
    void Play();
    // Plays a clip once at volume * volumeScale beside whatever the source plays.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    // Stops the Play sound and every one-shot of this source.
    void Stop();
    bool isPlaying() const;
    // Real seconds since Play started (0 when not playing); loops wrap at the clip's length.
    float time() const;

  protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct Voice {
        int id = 0;
        double end = 0;  // real time at which it is over
    };
    int StartVoice(const AudioClipPtr& c, float vol, bool looping);
    void PruneFinished(double now);

    int mainVoice_ = 0;
    bool mainPlaying_ = false;
    bool mainLoop_ = false;
    double mainStart_ = 0, mainEnd_ = 0;
    float mainLength_ = 0;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
