// RewardIcons: a reward's row of icons and its one-by-one reveal, shared by the battle and arena rewards.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/visual/Sprite.h"

namespace legion {

// One icon of the row: the amount, the kind's sprite and its label (none for the currencies).
struct RewardIconKind {
    int amount = 0;
    std::shared_ptr<engine::Sprite> sprite;
    const char* label = nullptr;
};

// The icon template has child 0 an image, child 1 the amount text and child 2 a label text (shown
// only for a labelled kind).
class RewardIconRow {
  public:
    static constexpr float kRevealDelay = 0.5f;
    static constexpr float kPunchSeconds = 0.2f;

    // Destroys every child of `root`, makes a hidden copy of `slot` per kind in order, then reveals
    // them on `owner`'s game clock: after kRevealDelay all are hidden, then one shows (with the popup
    // sound and a punch of its scale) every kRevealDelay. A second Show on the same root stops the
    // first reveal. Nothing without a root; no icons (logged) without a template.
    void Show(engine::Behaviour& owner, engine::GameObject* root, const engine::GameObject* slot,
              const std::vector<RewardIconKind>& kinds);

    // The kinds with an amount above 0, in their order: what a reward row shows.
    static std::vector<RewardIconKind> Earned(std::initializer_list<RewardIconKind> kinds) {
        std::vector<RewardIconKind> shown;
        for (const RewardIconKind& k : kinds) {
            if (k.amount > 0) shown.push_back(k);
        }
        return shown;
    }

  private:
    static engine::Routine Reveal(engine::Ref<engine::GameObject> root);

    struct RevealRun {
        engine::Ref<engine::GameObject> root;
        engine::RoutineHandle handle;
    };
    std::vector<RevealRun> reveals_;
};

}  // namespace legion
