// UISynergyTootip: the tooltip of a tribe chip: the synergy's icon, its title with the tier thresholds and
// its description with the tier values.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/UITooltipPanel.h"

namespace legion {

class UISynergyTootip : public UITooltipPanel {
  public:
    static constexpr float kFlipWidth = 630;  // flips left when x' + 630 passes the reference width
    static constexpr float kFlipTo = 700;

    // The last one that woke.
    static inline engine::Ref<UISynergyTootip> instance;

    void Awake() override;
    // Places and shows it at the pointer with the finished (already translated) title `name` and body
    // desc1. desc2 is not used.
    void ShowTootip(const std::string& desc1, const std::string& desc2, const std::string& name,
                    std::shared_ptr<engine::Sprite> icon, engine::Vec2 pos);
    // Hides the current tooltip, when there is one.
    static void HideCurrent();
};

}  // namespace legion
