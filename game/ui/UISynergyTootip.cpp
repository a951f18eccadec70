// UISynergyTootip: a tribe chip's tooltip.
#include "game/ui/UISynergyTootip.h"

#include "game/ui/Utility.h"

namespace legion {

// Shows a tribe chip's finished title and body at the pointer; the chips reach it through
// `instance`, set on waking, and the base class places and hides it.
void UISynergyTootip::Awake() {
    instance = this;
    UITooltipPanel::Awake();
}

void UISynergyTootip::ShowTootip(const std::string& desc1, const std::string&, const std::string& name,
                                 std::shared_ptr<engine::Sprite> icon, engine::Vec2 pos) {
    // Both texts are prepared before their strings are written, since here the title too is
    // finished text and not a term.
    for (engine::Text* t : {name1.get(), text1.get()}) {
        if (t) Utility::SetLocalizeAddLocalize(t);
    }
    if (name1) name1->SetText(name);
    if (text1) text1->SetText(desc1);
    Show(pos, kFlipWidth, kFlipTo, std::move(icon));
}

void UISynergyTootip::HideCurrent() {
    if (UISynergyTootip* t = instance) t->Hide();
}

}  // namespace legion
