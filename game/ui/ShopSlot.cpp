// ShopSlot: the card's row, title, chips and button.
#include "game/ui/ShopSlot.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "game/ui/PanelShop.h"
#include "game/ui/PanelTools.h"
#include "game/ui/ShopPopup.h"
#include "game/ui/Utility.h"

namespace legion {

// Fills a store card once from its Shop row and hands that row to the purchase popup on a tap.
// InitSlot has the panel run Init before it looks the row up by key. The button then keeps its own
// copy of the row, so a tap needs no second lookup and does not depend on the pointer that Row
// returned.
ShopSlot::ShopSlot() = default;
ShopSlot::ShopSlot(const ShopSlot&) = default;

namespace {
void SetChip(engine::GameObject* chip, int count) {
    if (!chip) return;
    // A count of 0 or less hides the chip and leaves its old text alone; a count of 5 shows it as
    // "x5".
    chip->SetActive(count > 0);
    engine::Transform* t = chip->transform();
    auto* text = t->childCount() > 0 ? t->GetChild(0)->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (text && count > 0) text->SetText("x" + std::to_string(count));
}
}  // namespace

void ShopSlot::InitSlot() {
    if (!panelShop) return;
    panelShop->Init();
    const ShopData* found = panelShop->Row(key);
    if (!found) {
        // A card without its row offers nothing.
        engine::Debug::LogWarning("ShopSlot: no Shop row '{}'; the card is hidden", key);
        gameObject()->SetActive(false);
        return;
    }
    ShopData row = *found;
    if (shopName) Utility::SetLocalizeTerm(row.desckey, shopName);
    paneltools::Rebind(shopBtn.get(), [this, row] { OpenPanel(row); });
    SetChip(rewardGem, row.gem);
    SetChip(rewardRuby, row.ruby);
    SetChip(rewardSteel, row.steel);
    SetChip(rewardTicket, row.ticket);
    if (rewardWeaponChest) SetChip(rewardWeaponChest, row.weaponchest);
}

void ShopSlot::OpenPanel(const ShopData& data) {
    if (!shopPopup) return;
    shopPopup->SetPopup(data, imgObject, data.desckey);
    shopPopup->Open();
}

}  // namespace legion
