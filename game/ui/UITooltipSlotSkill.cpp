// UITooltipSlotSkill: a skill icon's pointer target.
#include "game/ui/UITooltipSlotSkill.h"

#include "game/ui/UISkillTooltip.h"

namespace legion {

// Passes a skill icon's stored term, description and sprite to the shared skill tooltip when the
// pointer enters, and hides it on leaving. SetSkill must have filled the slot before, as nothing
// is looked up here.
void UITooltipSlotSkill::OnPointerEnter(engine::PointerEventData& e) {
    if (UISkillTooltip* tooltip = UISkillTooltip::instance)
        tooltip->ShowTootip(desc1, "", titleTerm, icon, e.position);
}

void UITooltipSlotSkill::OnPointerExit(engine::PointerEventData&) {
    UISkillTooltip::HideCurrent();
}

UITooltipSlotSkill* UITooltipSlotSkill::SetSkill(engine::GameObject& iconObject, const std::string& titleTerm,
                                                 const std::string& desc,
                                                 std::shared_ptr<engine::Sprite> sprite) {
    auto* slot = iconObject.GetComponent<UITooltipSlotSkill>();
    // Calling it again on the same icon overwrites the three values in place.
    if (!slot) slot = iconObject.AddComponent<UITooltipSlotSkill>();
    slot->titleTerm = titleTerm;
    slot->desc1 = desc;
    slot->icon = std::move(sprite);
    return slot;
}

}  // namespace legion
