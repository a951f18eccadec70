// ScaleEnable: the pulse routine.
#include "game/ui/ScaleEnable.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace legion {

// Runs the pulse as a coroutine that lives while the object is enabled; each round kills the
// running tween and resets the scale, so pulses never stack.
void ScaleEnable::OnEnable() {
    StartCoroutine(Active(kEvery));
}

void ScaleEnable::OnDisable() {
    StopAllCoroutines();
}

engine::Routine ScaleEnable::Active(float time) {
    while (true) {
        engine::Transform* t = transform();
        engine::Tweens::Kill(t);
        t->SetLocalScale({kFrom, kFrom, kFrom});
        engine::Tweens::Scale(t, 1.0f, kSeconds);
        co_await engine::Wait(time);
    }
}

}  // namespace legion
