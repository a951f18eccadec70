// RewardIcons: building the icons from the template and revealing them on the game clock.
#include "game/flow/RewardIcons.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/ui/AudioManager.h"

namespace legion {

using engine::GameObject;

// Rebuilds a reward's icon row under a root and reveals it with a coroutine that runs on the
// calling behaviour. Show fills hidden copies of the template at once, then hands the root to
// Reveal, which collects the children only after its first wait. The list of runs ties each root
// to its coroutine, so a new Show can stop the one before it on that root while rows under other
// roots go on.
void RewardIconRow::Show(engine::Behaviour& owner, GameObject* root, const GameObject* slot,
                         const std::vector<RewardIconKind>& kinds) {
    if (!root) return;
    engine::Transform* t = root->transform();
    for (int i = t->childCount() - 1; i >= 0; --i) engine::Destroy(t->GetChild(i)->gameObject());
    if (!slot) {
        engine::Debug::LogWarning("RewardIconRow: no reward icon template");
        return;
    }
    for (const RewardIconKind& k : kinds) {
        GameObject* icon = engine::Instantiate(*slot, t);
        icon->SetActive(false);
        engine::Transform* it = icon->transform();
        if (it->childCount() >= 3) {
            if (auto* img = it->GetChild(0)->gameObject()->GetComponent<engine::Image>())
                img->sprite = k.sprite;
            if (auto* amount = it->GetChild(1)->gameObject()->GetComponent<engine::Text>())
                amount->SetText(std::to_string(k.amount));
            GameObject* label = it->GetChild(2)->gameObject();
            if (k.label) {
                if (auto* text = label->GetComponent<engine::Text>()) text->SetText(k.label);
                label->SetActive(true);
            }
        }
        it->SetLocalScale({1, 1, 1});
    }
    // Drops runs whose root is gone or whose coroutine has ended, so the list does not grow with
    // each Show.
    std::erase_if(reveals_, [](const RevealRun& r) { return !r.root || !r.handle.running(); });
    for (auto& r : reveals_) {
        if (r.root.get() == root) owner.StopCoroutine(r.handle);
    }
    engine::RoutineHandle h = owner.StartCoroutine(Reveal(root));
    reveals_.push_back({root, h});
}

engine::Routine RewardIconRow::Reveal(engine::Ref<GameObject> root) {
    co_await engine::Wait(kRevealDelay);
    if (!root) co_return;
    std::vector<engine::Ref<GameObject>> icons;
    engine::Transform* t = root->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* c = t->GetChild(i)->gameObject();
        if (!engine::IsAlive(c)) continue;
        c->SetActive(false);
        icons.emplace_back(c);
    }
    for (auto& icon : icons) {
        co_await engine::Wait(kRevealDelay);
        if (!icon) continue;
        AudioManager::OnPopupPanel();
        icon->SetActive(true);
        // Ends a tween still running on this icon, so the punch does not start from a half-changed
        // scale.
        engine::Tweens::Kill(icon->transform());
        engine::Tweens::PunchScale(icon->transform(), {1, 1, 1}, kPunchSeconds, 10, 1.0f)
            ->SetEase(engine::Ease::InOutCubic);
    }
}

}  // namespace legion
