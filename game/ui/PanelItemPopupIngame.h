// PanelItemPopupIngame: the detail popup of one owned item, with enhance and, for a field squad, remove.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/ui/ItemWidgets.h"

namespace legion {

class UnitSet;

// Opened by the field panel for a filled item slot of the selected squad, after a merge in the forge,
// and by the town and arena item rewards (the last three pass no squad). In arena mode it shows the
// run's item and prices it in arena points.
class PanelItemPopupIngame : public engine::Behaviour, public engine::HookOwner {
  public:
    PanelItemPopupIngame() = default;
    // Out of line: copying the links needs the complete linked types.
    PanelItemPopupIngame(const PanelItemPopupIngame& o);
    // Collaborators of screens that are not built yet (the field panel). The arena run's points and
    // its strip of free items are ArenaModeManager's.
    struct Hooks {
        std::function<void()> updateSelectPanel;  // PanelSelect::UpdateInfo(true)
        LEGION_HOOKS(updateSelectPanel)
    };
    Hooks hooks;
    void ForEachHook(const engine::HookVisitor& visit) const override { hooks.ForEach(visit); }

    engine::Ref<engine::Transform> panel;
    engine::Ref<engine::Button> removeBtn;
    engine::Ref<UnitSet> curHero;  // the squad it was opened for, or none
    ItemInfoBlock info;
    engine::Ref<engine::Button> enhanceBtn;
    engine::Ref<engine::Text> enhanceCost;
    engine::Ref<engine::Image> upgradeCostImg;
    std::shared_ptr<engine::Sprite> streel, arenaImg;  // the stone and arena-point icons

    void Open(int idx, UnitSet* curHero_);
    void InfoPanelUpdate(int itemIdx);
    // Enhances in the mode's currency; the popup stays open.
    void OnLevelUp(int idx);
    // Takes the item off the squad's hero; nothing (the popup stays) without a squad.
    void OnRemoveWeapon(int idx);
    void OnSell(int idx);
    void ClosePanel();
    void UpdateBtns(int) {}
};

}  // namespace legion
