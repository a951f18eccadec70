// UITooltipSlot: the pointer target on a tribe chip that opens the synergy tooltip of its tribe.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/visual/Sprite.h"
#include "game/data/GameTypes.h"

namespace legion {

// For a real tribe the target fills its title (the tribe's synergy name and thresholds), icon and body
// (the description with the tier values) from the synergy engine when the pointer enters; for
// TRIBE::None it shows the title, icon and desc1 the layout set. The pointer leaving hides the tooltip.
class UITooltipSlot : public engine::Behaviour,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler {
  public:
    TRIBE tribe = TRIBE::None;
    std::string title;  // the shown title (finished text)
    std::string desc1;  // the shown body (finished text)
    std::shared_ptr<engine::Sprite> icon;

    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

    // Makes `chip` the chip of `tribe`, as every panel that lists a hero's tribes does: its child 0
    // label takes the term "Name" + the tribe's synergy name, its child 1 image the synergy icon, and
    // its UITooltipSlot (added when missing) the tribe. Returns the slot.
    static UITooltipSlot* SetChip(engine::GameObject& chip, TRIBE tribe);
};

}  // namespace legion
