// Intro: the loading sequence: circle pulse on game time, the held asynchronous load of the game scene.
#include "game/ui/Intro.h"

#include "engine/services/Device.h"
#include "engine/tween/Tweens.h"

namespace legion {

void Intro::Start() {
    if (ver) ver->SetText("Version." + engine::Device::AppVersion());
}

void Intro::OnGuest() {
    if (loading_) return;
    loading_ = true;
    if (loginPanel) loginPanel->SetActive(false);
    if (circlePanel) circlePanel->SetActive(true);
    StartCoroutine(Pulse());
    if (startSound && sound) sound->PlayOneShot(startSound);
    StartCoroutine(Load());
}

engine::Routine Intro::Pulse() {
    for (;;) {
        co_await engine::Wait(kPulseEvery);
        if (!circlePanel) continue;
        engine::Transform* t = circlePanel->transform();
        engine::Tweens::Kill(t);
        t->SetLocalScale({kPulseScale, kPulseScale, kPulseScale});
        engine::Tweens::Scale(t, 1.0f, kPulseSeconds);
    }
}

engine::Routine Intro::Load() {
    co_await engine::Wait(kLoadDelay);
    load_ = engine::SceneManager::LoadSceneAsync(kGameScene);
    load_->allowSceneActivation = false;
    // The engine activates the game scene (and unloads this one) in the frame activation is allowed.
    for (;;) {
        if (load_->isDone) co_return;
        if (load_->progress == kHeldProgress) load_->allowSceneActivation = true;
        co_await engine::NextFrame();
    }
}

}  // namespace legion
