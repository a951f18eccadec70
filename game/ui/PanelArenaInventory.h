// PanelArenaInventory: the field item picker: the free items, one of which goes onto the selected squad.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "game/ui/ItemWidgets.h"

namespace legion {

// Opened by the field panel for an empty item slot of the selected squad; it lists the player's
// items, or the arena run's in arena mode. It never unequips (the hero's own items are hidden slots).
class PanelArenaInventory : public engine::Behaviour, public engine::HookOwner {
  public:
    // Collaborators of screens that are not built yet (the field panel); the arena run's strip of
    // free items is ArenaModeManager's.
    struct Hooks {
        std::function<void()> updateSelectPanel;  // PanelSelect::UpdateInfo(true)
        std::function<void()> closeWeaponInfo;    // PanelSelect::OnCloseWeaponInfo
        LEGION_HOOKS(updateSelectPanel, closeWeaponInfo)
    };
    Hooks hooks;
    void ForEachHook(const engine::HookVisitor& visit) const override { hooks.ForEach(visit); }

    // The first picker that wakes.
    static inline engine::Ref<PanelArenaInventory> instance;

    engine::Ref<engine::GameObject> itemPanel, itemSlot;
    engine::Ref<engine::Button> insertItemBtn;
    ItemInfoBlock info;

    int curSelectHero = -1;
    int curSelectItem = -1;
    engine::Dictionary<int, engine::Ref<engine::GameObject>> itemDic;

    void Awake() override;

    void Open(int unitKey);
    void InitInventoryPanel();
    // Picks an item (a second tap does not equip it).
    void OnItemBtnClick(int itemIdx);
    // Equips the picked item in the hero's first empty slot, then closes; nothing, and the picker
    // stays, for a full hero or a hero the roster lacks.
    void OnEquipBtn(int curUnitKey, int curItemIdx);
    void OnClosePanel();
    void UpdateHeroItemSlotSelect() {}
};

}  // namespace legion
