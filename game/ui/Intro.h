// Intro: the intro scene's version line, login panel and the loading sequence into the game scene.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

namespace legion {

class Intro : public engine::Behaviour {
  public:
    static constexpr const char* kGameScene = "Demo_Platform";
    static constexpr float kLoadDelay = 0.2f;     // game seconds from the tap to the load
    static constexpr float kPulseEvery = 1.0f;    // game seconds between pulses
    static constexpr float kPulseSeconds = 0.2f;  // the circle grows from 0.9 back to 1
    static constexpr float kPulseScale = 0.9f;
    // The progress a held load reports once it is ready.
    static constexpr float kHeldProgress = 0.9f;

    // Scene values.
    engine::Ref<engine::GameObject> loginPanel;
    engine::Ref<engine::GameObject> circlePanel;
    engine::Ref<engine::Text> ver;
    engine::Ref<engine::AudioSource> sound;
    engine::AudioClipPtr startSound;

    // The version line: "Version." directly followed by the app's version.
    void Start() override;

    // The guest button: hides the login panel, shows and pulses the circle, plays the start sound
    // and loads the game scene. Loading has no way back, so a second call does nothing.
    void OnGuest();
    // The sign-in's backend login success: the same sequence.
    void OnStartAfterLogin() { OnGuest(); }

    bool isLoading() const { return loading_; }
    // The running load (null before it starts).
    const std::shared_ptr<engine::AsyncOperation>& loadOperation() const { return load_; }

  private:
    engine::Routine Pulse();
    engine::Routine Load();
    bool loading_ = false;
    std::shared_ptr<engine::AsyncOperation> load_;
};

}  // namespace legion
