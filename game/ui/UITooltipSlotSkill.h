// UITooltipSlotSkill: the pointer target on a skill icon that opens the skill tooltip.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/visual/Sprite.h"

namespace legion {

class UITooltipSlotSkill : public engine::Behaviour,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerExitHandler {
  public:
    std::string titleTerm;  // the title's term: "SkillName" + the hero's unitKeyString
    std::string desc1;      // the body: the skill's description
    std::shared_ptr<engine::Sprite> icon;

    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

    // Makes `icon` a skill icon with a tooltip, as every panel that shows a hero's skill does: its
    // UITooltipSlotSkill (added when missing) takes the title term, the description and the sprite.
    // Returns the slot.
    static UITooltipSlotSkill* SetSkill(engine::GameObject& iconObject, const std::string& titleTerm,
                                        const std::string& desc, std::shared_ptr<engine::Sprite> sprite);
};

}  // namespace legion
