// ShopPopup: the offer binding by description key, the picture and chips, and the grant.
#include "game/ui/ShopPopup.h"

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/data/SaveManager.h"
#include "game/flow/RewardManager.h"
#include "game/online/InAppManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelShop.h"
#include "game/ui/PanelTools.h"
#include "game/ui/Utility.h"

namespace legion {

// Fills one reusable popup from a shop offer and, separately, hands out the goods. SetPopup binds
// the buy button to the store operation named by the offer's description key, then rebuilds the
// picture and the reward chips. The button only starts the InAppManager call; goods are added when
// OnBuy or OnBuyNonSave is called with an offer. Both go through Grant, but only OnBuy also
// refreshes the shop, saves and closes.
ShopPopup::ShopPopup() = default;
ShopPopup::ShopPopup(const ShopPopup&) = default;

using engine::GameObject;

namespace {

// The buy operation a description key binds ("ShopGem3" -> BuyGem(3)); empty for any other key.
std::function<void()> Binding(InAppManager* store, const ShopData& data) {
    if (!store) return {};
    engine::Ref<InAppManager> ref = store;
    const std::string& key = data.desckey;
    auto numbered = [&](const char* prefix, int count) {
        std::string p = prefix;
        // Accepts the prefix plus exactly one digit. "ShopGem3" has 7 + 1 characters and gives 3;
        // "ShopGem7" is above the count of 6 and "ShopGem12" is too long, so both give 0, meaning
        // no match. A count above 9 would need another way of reading the number.
        if (key.size() != p.size() + 1 || key.compare(0, p.size(), p) != 0) return 0;
        int n = key.back() - '0';
        return n >= 1 && n <= count ? n : 0;
    };
    // Each action holds its own copy of the offer, so refilling the popup does not change what an
    // earlier action buys.
    if (int n = numbered("ShopChest", 5))
        return [ref, n, data] {
            if (ref) ref->BuyPackage(n, data);
        };
    if (int n = numbered("ShopGem", 6))
        return [ref, n, data] {
            if (ref) ref->BuyGem(n, data);
        };
    if (int n = numbered("ShopTicket", 3))
        return [ref, n, data] {
            if (ref) ref->BuyTicket(n, data);
        };
    if (key == "ShopSpeed")
        return [ref, data] {
            if (ref) ref->BuyPackageSpeed(data);
        };
    return {};
}

}  // namespace

void ShopPopup::SetPopup(const ShopData& data, GameObject* imgObj, const std::string& title) {
    // 1. Title and the offer kept.
    if (nameText) {
        nameText->SetText(title);
        Utility::SetLocalizeTerm(title, nameText);
    }
    dataTemp = data;
    imgObjTemp = imgObj;
    nameTextTemp = title;
    // 2. The buy button by the description key.
    paneltools::Rebind(btn.get(), Binding(inappManager, data));
    paneltools::SetShown(SpeedPanel.get(), data.desckey == "ShopSpeed");
    // 3. The picture.
    paneltools::DestroyChildren(imgTrans.get());
    if (imgObj && imgTrans) {
        GameObject* copy = engine::Instantiate(*imgObj, imgTrans->transform());
        copy->SetActive(true);
        copy->transform()->SetLocalPosition({0, 0, 0});
    }
    // 4. The chips.
    paneltools::DestroyChildren(scrollPopup.get());
    RewardManager* rewards = RewardManager::instance;
    // Takes a pointer to the member, so one null test covers the three sprites; without a
    // RewardManager the chips keep their text but get no sprite.
    auto sprite = [rewards](std::shared_ptr<engine::Sprite> RewardManager::*s) {
        return rewards ? rewards->*s : nullptr;
    };
    const std::pair<int, std::shared_ptr<engine::Sprite>> chips[] = {
        {data.gem, sprite(&RewardManager::gemSprite)},
        {data.ruby, sprite(&RewardManager::rubySprite)},
        {data.steel, sprite(&RewardManager::steelSprite)},
        {data.ticket, ticket},
        {data.weaponchest, weaponChest},
    };
    for (const auto& [count, chipSprite] : chips) {
        // Only amounts above zero get a chip: 500 gems and 2 tickets make two, "x 500" and "x 2".
        if (count > 0) AddChip(chipSprite, "x " + std::to_string(count));
    }
    // The speed offer is known by its key, not by an amount, so the loop above cannot list it.
    if (data.desckey == "ShopSpeed") AddChip(speedChest, "Game Speed");
    // 5.
    Open();
}

void ShopPopup::AddChip(std::shared_ptr<engine::Sprite> sprite, const std::string& text) {
    if (!shopSlot || !scrollPopup) return;
    GameObject* chip = engine::Instantiate(*shopSlot, scrollPopup->transform());
    chip->SetActive(true);
    chip->transform()->SetLocalScale({1, 1, 1});
    engine::Transform* t = chip->transform();
    // The slot's child order matters: the first child carries the image, the second the text. A
    // missing one is skipped.
    if (t->childCount() > 0) {
        if (auto* img = t->GetChild(0)->gameObject()->GetComponent<engine::Image>())
            img->sprite = std::move(sprite);
    }
    if (t->childCount() > 1) {
        if (auto* label = t->GetChild(1)->gameObject()->GetComponent<engine::Text>()) label->SetText(text);
    }
}

void ShopPopup::Open() {
    gameObject()->SetActive(true);
}

void ShopPopup::Close() {
    gameObject()->SetActive(false);
}

void ShopPopup::Grant(const ShopData& data) {
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    // Amounts are negated because the Use calls spend; tickets have no such call here and are
    // added directly.
    save->UseGem(-data.gem);
    save->UseRuby(-data.ruby);
    save->UseStone(-data.steel);
    save->severData.arenaScroll += data.ticket;
    save->UseWeaponChest(-data.weaponchest);
}

void ShopPopup::OnBuy(const ShopData& data) {
    if (buySound) AudioManager::PlaySound(buySound, {0, 0, 0}, 0);
    // Granted before the shop's buttons are refreshed and the record is saved, so both work with
    // the new amounts.
    Grant(data);
    if (panelShop) panelShop->UpdateBtn();
    if (SaveManager* save = SaveManager::instance) save->SaveServer(true);
    Close();
}

void ShopPopup::OnBuyNonSave(const ShopData& data) {
    // Saving, refreshing the shop and closing the popup are left to the caller.
    Grant(data);
}

}  // namespace legion
