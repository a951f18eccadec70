// PanelResult: one-shot follow-up of a result panel.
#include "game/ui/PanelResult.h"

#include "engine/core/GameObject.h"

namespace legion {

void PanelResult::Open() {
    armed_ = true;
    PanelBase::Open();
}

void PanelResult::Confirm() {
    if (!armed_) return;
    armed_ = false;
    gameObject()->SetActive(false);
    // A copy: a follow-up may rewire the panel.
    std::vector<std::function<void()>> steps = followUps;
    for (const auto& step : steps) {
        if (step) step();
    }
}

void PanelResult::Close() {
    armed_ = false;
    gameObject()->SetActive(false);
}

}  // namespace legion
