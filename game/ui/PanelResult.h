// PanelResult: a battle's win or lose panel: shows the pending reward and runs its follow-up once.
#pragma once

#include <functional>
#include <vector>

#include "game/ui/PanelBase.h"

namespace legion {

// The battle flow opens the panel when a battle ends; its button calls Confirm, which hides the
// panel and runs the follow-ups (the mode's result operations, wired by the scene) in order. A
// panel runs its follow-ups once per opening: a second press, or a press on a panel that was not
// opened by a battle end, does nothing.
class PanelResult : public PanelBase {
  public:
    // Follow-ups of the button, in order (for single and boss mode: both modes' follow-ups).
    std::vector<std::function<void()>> followUps;

    // Shows the panel and arms its follow-up.
    void Open() override;
    // The panel's button: hides the panel and runs the follow-ups, once per opening.
    void Confirm();
    // Hides the panel without running the follow-ups (disarms it).
    void Close() override;

    bool armed() const { return armed_; }

  private:
    bool armed_ = false;
};

}  // namespace legion
