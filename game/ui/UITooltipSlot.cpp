// UITooltipSlot: a tribe chip's pointer target.
#include "game/ui/UITooltipSlot.h"

#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/battle/SynergyManager.h"
#include "game/ui/UISynergyTootip.h"
#include "game/ui/Utility.h"

namespace legion {

// Feeds the shared synergy tooltip when the pointer enters a tribe chip. SetChip stores just the
// tribe in the slot, and the texts are fetched at each entry, so they follow the synergy state of
// that moment. The fetched values stay in the slot's fields, which are also what is shown when
// nothing can be fetched.
void UITooltipSlot::OnPointerEnter(engine::PointerEventData& e) {
    if (const SynergyManager* synergy = SynergyManager::instance.get(); synergy && tribe != TRIBE::None) {
        // Without a name text the title stays as it was.
        if (auto name = engine::Localization::GetTranslation("Name" + synergy->NameOf(tribe))) {
            title = *name + synergy->GetSynergyText(tribe);
            icon = synergy->ImageOf(tribe);
            // A missing description empties the body, so the text of an earlier entry does not
            // stay under the new title.
            desc1 = synergy->GetSynergyDesc(tribe).value_or("");
        }
    }
    if (UISynergyTootip* tooltip = UISynergyTootip::instance)
        tooltip->ShowTootip(desc1, "", title, icon, e.position);
}

void UITooltipSlot::OnPointerExit(engine::PointerEventData&) {
    UISynergyTootip::HideCurrent();
}

UITooltipSlot* UITooltipSlot::SetChip(engine::GameObject& chip, TRIBE tribe) {
    const SynergyManager* synergy = SynergyManager::instance.get();
    engine::Transform* t = chip.transform();
    if (t->childCount() > 0) {
        if (auto* label = t->GetChild(0)->gameObject()->GetComponent<engine::Text>())
            Utility::SetLocalizeTerm("Name" + (synergy ? synergy->NameOf(tribe) : std::string()), label);
    }
    if (t->childCount() > 1) {
        if (auto* image = t->GetChild(1)->gameObject()->GetComponent<engine::Image>())
            image->sprite = synergy ? synergy->ImageOf(tribe) : nullptr;
    }
    auto* slot = chip.GetComponent<UITooltipSlot>();
    // Reusing the slot lets a panel call SetChip again on the same chip: the tribe is replaced and
    // no second pointer target is added.
    if (!slot) slot = chip.AddComponent<UITooltipSlot>();
    slot->tribe = tribe;
    return slot;
}

}  // namespace legion
