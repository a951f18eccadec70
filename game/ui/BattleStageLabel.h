// BattleStageLabel: the battle screen's stage label, repeating the label of the mode being fought.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace legion {

// Each mode writes its own stage label on its lobby screen (the single stage "Stage n", a boss or raid
// "name level", an arena run "Stage n" on the arena screen); those screens hide in battle, so the battle
// screen shows a copy of the fought mode's label. A PvP battle has no stage: the frame hides.
class BattleStageLabel : public engine::Behaviour {
  public:
    // Scene values: the battle screen's label and the frame around it.
    engine::Ref<engine::Text> label;
    engine::Ref<engine::GameObject> frame;

    void OnEnable() override { Update(); }
    // Every frame while the battle screen shows; the label's text is set only when it changes.
    void Update() override;
};

}  // namespace legion
