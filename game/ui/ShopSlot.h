// ShopSlot: one store offer card: its title, reward chips and the tap that opens the purchase popup.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/data/SheetRows.h"
#include "game/ui/ButtonBase.h"

namespace legion {

class PanelShop;
class ShopPopup;

class ShopSlot : public engine::Behaviour {
  public:
    ShopSlot();
    // Out of line: copying the links needs the complete linked types.
    ShopSlot(const ShopSlot& o);

    // Scene values. Each chip's first child is its count text; rewardWeaponChest may be absent.
    engine::Ref<PanelShop> panelShop;
    engine::Ref<ShopPopup> shopPopup;
    engine::Ref<engine::Text> shopName;
    engine::Ref<ButtonBase> shopBtn;
    std::string key;  // the Shop row's name
    engine::Ref<engine::GameObject> rewardGem, rewardRuby, rewardSteel, rewardTicket, rewardWeaponChest;
    engine::Ref<engine::GameObject> imgObject;

    // The card is filled once, when it first becomes active.
    void Start() override { InitSlot(); }
    void InitSlot();
    void OpenPanel(const ShopData& data);
};

}  // namespace legion
