// LoadingAnimation: the cascade and the running light.
#include "game/ui/LoadingAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace legion {

// Animates a row of dots: Show sets up a falling cascade of sizes, then RunDots lights one dot
// after another and lets each shrink. Enabling the object starts this and disabling it stops the
// coroutine. The index of the next dot survives a stop, so the light resumes where it was.
void LoadingAnimation::OnEnable() {
    Show();
}

void LoadingAnimation::OnDisable() {
    StopAllCoroutines();
}

void LoadingAnimation::Show() {
    const float n = static_cast<float>(loadingDot.size());
    for (size_t i = 0; i < loadingDot.size(); ++i) {
        engine::Transform* dot = loadingDot[i].get();
        if (!dot) continue;
        // With 5 dots, dot 2 has f = 0.4: it starts at scale 0.52 and shrinks for 0.4 s at the
        // default time. An empty list never gets here, so n = 0 divides nothing.
        float f = static_cast<float>(i) / n;
        engine::Tweens::Kill(dot);
        float s = kDotMin + (1 - kDotMin) * f;
        dot->SetLocalScale({s, s, s});
        engine::Tweens::Scale(dot, kDotMin, dotAnimTime * f)->SetEase(engine::Ease::InSine)->SetUpdate(true);
    }
    gameObject()->SetActive(true);
    // Activating a hidden object can run OnEnable, which calls Show again; stopping first leaves a
    // single RunDots.
    StopAllCoroutines();
    if (!loadingDot.empty() && isActiveAndEnabled()) StartCoroutine(RunDots());
}

engine::Routine LoadingAnimation::RunDots() {
    while (true) {
        if (_loadingCount < 0 || _loadingCount >= static_cast<int>(loadingDot.size())) _loadingCount = 0;
        engine::Transform* dot = loadingDot[static_cast<size_t>(_loadingCount)].get();
        if (dot) {
            engine::Tweens::Kill(dot);
            dot->SetLocalScale({1, 1, 1});
        }
        co_await engine::Wait(dotAnimDistanceTime);
        // Fetched again because the dot may have been destroyed during the wait.
        dot = loadingDot[static_cast<size_t>(_loadingCount)].get();
        if (dot) engine::Tweens::Scale(dot, kDotMin, dotAnimTime)->SetEase(engine::Ease::InSine);
        _loadingCount = (_loadingCount + 1) % static_cast<int>(loadingDot.size());
    }
}

void Loading::Hide() {
    StopAllCoroutines();
    engine::Destroy(gameObject());
}

}  // namespace legion
