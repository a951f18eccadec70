// ShopPopup: the purchase popup of a store offer: its picture, reward chips and the buy button bound by
// the offer's description key; OnBuy grants a completed purchase.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/data/SheetRows.h"
#include "game/ui/ButtonBase.h"

namespace legion {

class InAppManager;
class PanelShop;

class ShopPopup : public engine::Behaviour {
  public:
    ShopPopup();
    // Out of line: copying the links needs the complete linked types.
    ShopPopup(const ShopPopup& o);

    // Scene values. The chip template: child 0 an image, child 1 a text.
    engine::Ref<engine::GameObject> imgTrans, scrollPopup, shopSlot;
    engine::Ref<ButtonBase> btn;
    engine::Ref<engine::Text> nameText;
    std::shared_ptr<engine::Sprite> ticket, weaponChest, speedChest;
    engine::Ref<PanelShop> panelShop;
    engine::Ref<engine::GameObject> SpeedPanel;
    engine::Ref<InAppManager> inappManager;
    engine::AudioClipPtr buySound;

    // The offer last shown.
    std::optional<ShopData> dataTemp;
    engine::Ref<engine::GameObject> imgObjTemp;
    std::string nameTextTemp;

    void SetPopup(const ShopData& data, engine::GameObject* imgObj, const std::string& nameText);
    void Open();
    void Close();
    // Grants a completed purchase's goods, refreshes the shop, saves and closes.
    void OnBuy(const ShopData& data);
    void OnBuyNonSave(const ShopData& data);

  private:
    void AddChip(std::shared_ptr<engine::Sprite> sprite, const std::string& text);
    void Grant(const ShopData& data);
};

}  // namespace legion
