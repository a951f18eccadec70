// UIMoveWinPanel: the tweens of each showing.
#include "game/ui/UIMoveWinPanel.h"

#include "engine/camera/Screen.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace legion {

namespace {

// Restarts the victory panel's tweens on each enable, first killing the old ones and resetting
// each part to its start pose. The wings mirror each other, swinging between 0 and 10 degrees in
// opposite directions.
void Sway(engine::Transform* wing, engine::Vec3 base, float degrees) {
    if (!wing) return;
    engine::Tweens::Kill(wing);
    wing->SetEulerAngles(base);
    engine::Tweens::Rotate(wing, {0, 0, degrees}, UIMoveWinPanel::kWingSeconds)
        ->SetEase(engine::Ease::InOutCubic)
        ->SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace

void UIMoveWinPanel::OnEnable() {
    // Both values are reassigned here, so values set in the scene have no effect.
    ori = {0, 0, 0};
    ori2 = {0, 100, 0};
    Sway(wing1.get(), ori, -kWingDegrees);
    Sway(wing2.get(), ori, kWingDegrees);
    if (engine::Transform* b = badge.get()) {
        engine::Tweens::Kill(b);
        // With a screen height of 1080 the badge starts at y = 640 and drops to 100.
        b->SetLocalPosition({0, ori2.y + static_cast<float>(engine::Screen::height() / 2), 0});
        engine::Tweens::LocalMove(b, ori2, kBadgeSeconds);
    }
    if (engine::Transform* t = text.get()) {
        engine::Tweens::Kill(t);
        t->SetLocalEulerAngles({90, 0, 0});
        engine::Tweens::LocalRotate(t, {0, 0, 0}, kTextSeconds);
    }
}

}  // namespace legion
