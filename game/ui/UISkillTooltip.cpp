// UISkillTooltip: a skill icon's tooltip.
#include "game/ui/UISkillTooltip.h"

#include "game/ui/Utility.h"

namespace legion {

// Shows a skill icon's text at the pointer: Awake publishes the object as `instance`, the pointer
// targets reach it through that, and the base's Show places it.
void UISkillTooltip::Awake() {
    instance = this;
    // The base deactivates the object, so it starts hidden while `instance` still points to it.
    UITooltipPanel::Awake();
}

void UISkillTooltip::ShowTootip(const std::string& desc1, const std::string&, const std::string& name,
                                std::shared_ptr<engine::Sprite> icon, engine::Vec2 pos) {
    if (name1) Utility::SetLocalizeTerm(name, name1.get());
    if (text1) {
        Utility::SetLocalizeAddLocalize(text1.get());
        text1->SetText(desc1);
    }
    Show(pos, kFlipWidth, kFlipTo, std::move(icon));
}

void UISkillTooltip::HideCurrent() {
    if (UISkillTooltip* t = instance) t->Hide();
}

}  // namespace legion
