// PanelInventory: the hero equipment screen (lobby panel 3): one hero's block and item slots beside the
// list of the player's items, to equip, unequip and enhance them.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/ui/HeroReadout.h"
#include "game/ui/ItemWidgets.h"
#include "game/ui/PanelBase.h"

namespace legion {

class PanelHero;
class PanelHeroPopup;
class StatePopup;

// The list holds a slot for every free item and for every item of the shown hero (that slot hidden),
// none for items other heroes wear. Every action fails silently (a full hero, a missing hero); the
// enhance button's interactable state is the only balance check. Nothing is saved here.
class PanelInventory : public PanelBase {
  public:
    PanelInventory() = default;
    // Out of line: copying the links needs the complete linked types.
    PanelInventory(const PanelInventory& o);
    // The first panel that wakes.
    static inline engine::Ref<PanelInventory> instance;

    // ---- Scene values ------------------------------------------------------------------------
    engine::Ref<engine::GameObject> itemPanel;  // parent of the list slots
    engine::Ref<engine::GameObject> itemSlot;   // list slot template (inactive)
    ItemInfoBlock info;
    std::shared_ptr<engine::Sprite> nullImg;                      // the icon while nothing is selected
    HeroReadout hero;                                             // its itemSlots are the hero's slots 1-3
    engine::Ref<engine::GameObject> renderTextPos, cameraRender;  // the live portrait
    engine::Ref<engine::Button> insertItemBtn;                    // its label is the child "Text"
    engine::Ref<engine::Button> enhanceBtn;
    engine::Ref<engine::Text> enhanceCost;
    engine::Ref<engine::Button> stateBtn;  // child 1 the points-left dot
    engine::Ref<StatePopup> statePopup;
    engine::Ref<PanelHero> panelHero;
    engine::Ref<PanelHeroPopup> heroPopup;  // reopened by Close when it was showing

    // ---- State -------------------------------------------------------------------------------
    int curSelectHero = -1;
    int curSelectItem = -1;
    engine::Dictionary<int, engine::Ref<engine::GameObject>> itemDic;

    void Awake() override;

    void OpenWithHero(int heroKey);
    // Rebuilds the list; `curKey` is not used.
    void InitInventoryPanel(const std::string& curKey = "");
    void OnItemBtnClick(int itemIdx);
    void OnClickHeroItemBtn(int curUnitKey, int itemIdx);
    void UpdateHeroItemSlotSelect(int curUnitKey, int itemIdx) { OnClickHeroItemBtn(curUnitKey, itemIdx); }
    // Equips a free item on the hero (nothing when full), unequips a worn one.
    void OnEquipBtn(int curUnitKey, int curItemIdx);
    void OnLevelUp(int idx);
    void UpdateHeroPanel();
    void UpdateInsertBtn();
    // Back to the roster (reopening the hero popup when it was showing), the hero reselected, then
    // hidden; the lobby is not sent home.
    void Close() override;

  private:
    engine::GameObject* HeroObject() const;
    engine::GameObject* ListSlot(int itemNum);
    void HideMarkers(bool heroSlotsToo);
    void Select(int itemIdx);
    void ShowPortrait(engine::GameObject& heroObj);
};

}  // namespace legion
