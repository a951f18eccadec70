// PanelItemPopup: the detail card of one item just bought, with its sell button.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/ItemWidgets.h"

namespace legion {

// Opened and closed by the purchase reveal; also the card template of PanelEquipList.
class PanelItemPopup : public engine::Behaviour {
  public:
    static constexpr float kPopFrom = 0.5f;
    static constexpr float kPopTo = 0.9f;
    static constexpr float kPopSeconds = 0.4f;  // real time

    engine::Ref<engine::Transform> panel;  // the card, which pops in
    engine::Ref<engine::Button> sellBtn;
    engine::Ref<engine::Text> unitSellCost;
    ItemInfoBlock info;

    void Open(int idx);
    void InfoPanelUpdate(int itemIdx);
    // The sell button sells item n for its price; for a negative n it is left unbound and the price
    // text unchanged.
    void UpdateBtns(int curSelectItem);
    void OnSell(int idx);
    void ClosePanel();
};

}  // namespace legion
