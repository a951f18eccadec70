// PanelShop: tabs, price labels, button states from the record, summons and chests, the odds popup.
#include "game/ui/PanelShop.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/data/SaveManager.h"
#include "game/flow/QuestManager.h"
#include "game/ui/PanelTools.h"
#include "game/ui/ShopEffectManager.h"
#include "game/ui/ShopPopup.h"
#include "game/ui/TutorialManager.h"

namespace legion {

// Runs the shop's tabs, its purchases in game currency and the display of summon odds. Open shows
// the remembered tab and refreshes the buttons; each purchase spends from the SaveManager record,
// starts the effect through ShopEffectManager and ends in UpdateBtn, so the buttons follow the new
// balance. The row lookup and the remembered tab are static, so all shops share them.
PanelShop::PanelShop() = default;
PanelShop::PanelShop(const PanelShop&) = default;

using engine::Debug;
using engine::GameObject;

void PanelShop::Awake() {
    if (!instance) instance = this;
}

// The flag is static like the map, so the first shop to get here supplies the rows for every shop.
// Later changes to shopdata are not picked up while the flag is set.
void PanelShop::BuildDic() {
    if (dicShopBuilt) return;
    dicShop.clear();
    // A later row of the same name replaces the earlier one.
    for (const ShopData& row : shopdata) dicShop[row.name] = row;
    dicShopBuilt = true;
}

// The pointer leads into the shared map, so it holds only as long as that entry is not removed.
const ShopData* PanelShop::Row(const std::string& name) {
    BuildDic();
    auto it = dicShop.find(name);
    return it == dicShop.end() ? nullptr : &it->second;
}

// Walks the whole map in name order, so if two rows share a description key, the one whose name
// sorts first wins. With no lookup built and no shop awake, the map is still empty and the result
// is null.
const ShopData* PanelShop::RowByDesckey(const std::string& desckey) {
    if (!dicShopBuilt && instance) instance->BuildDic();
    for (const auto& [name, row] : dicShop) {
        if (row.desckey == desckey) return &row;
    }
    return nullptr;
}

void PanelShop::Open() {
    gameObject()->SetActive(true);
    BuildDic();
    // Click_Tap does not write curPanelIdx, so a tab the player taps is not remembered for the
    // next Open; SetPanelIdx and Init set it.
    Click_Tap(curPanelIdx);
    InitButton();
    UpdateBtn();
}

void PanelShop::Init() {
    curPanelIdx = 0;
    BuildDic();
}

void PanelShop::Click_Tap(int num) {
    if (num == 0) {
        if (TutorialManager* tutorial = TutorialManager::instance) tutorial->DisableArrow("tutorialAddHero");
    }
    // Exactly the list whose index equals num is shown, so an index outside the range hides them
    // all and leaves the focus marker where it is.
    for (size_t i = 0; i < scrollRect.size(); ++i) {
        paneltools::SetShown(scrollRect[i].get(), static_cast<int>(i) == num);
        if (i < textTap.size() && textTap[i])
            textTap[i]->color = static_cast<int>(i) == num ? colorFocus : colorDefault;
    }
    UpdateBtn();
    if (focus && num >= 0 && num < static_cast<int>(textTap.size()) && textTap[static_cast<size_t>(num)]) {
        // A slide still running from an earlier tap is killed, or it would keep pulling the marker
        // towards the old tab.
        engine::Tweens::Kill(focus->transform());
        engine::Tweens::MoveX(focus->transform(),
                              textTap[static_cast<size_t>(num)]->transform()->position().x, kFocusSeconds)
            ->SetEase(engine::Ease::InOutCubic);
    }
}

void PanelShop::InitButton() {
    engine::Store& store = engine::Services::GetStore();
    for (const PurchaseBtn& p : purchaseBtn) {
        if (!p.btn) continue;
        engine::Transform* t = p.btn->transform();
        engine::Text* label =
            t->childCount() > 0 ? t->GetChild(0)->gameObject()->GetComponent<engine::Text>() : nullptr;
        if (!label) continue;
        // The fallback label stays until the store is initialized and offers the product.
        // UpdateBtn runs this again, so real prices appear on a later refresh. A code of USD and a
        // price of $1.99 give "USD $1.99".
        std::string text = "Buy";
        if (store.IsInitialized()) {
            if (auto product = store.WithId(p.purchaseID); product && product->availableToPurchase)
                text = fmt::format("{0} {1}", product->isoCurrencyCode, product->localizedPriceString);
        }
        label->SetText(text);
    }
}

void PanelShop::UpdateBtn() {
    InitButton();
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    const SaveManager::ServerSaveData& d = save->severData;
    auto set = [](const engine::Ref<ButtonBase>& b, bool on) {
        if (b) b->interactable = on;
    };
    for (auto& b : heroBuyBtn) set(b, d.ruby >= heroCost);
    // These buttons need ten times the single price: at a cost of 100, a balance of 999 ruby
    // leaves them disabled and 1000 enables them.
    for (auto& b : heroBuyBtn5) set(b, d.ruby >= heroCost * 10);
    // Pool 4 has its own price, so its buttons are set again after the loops, which have just
    // judged them by heroCost.
    if (heroBuyBtn.size() > 4) set(heroBuyBtn[4], d.ruby >= heroRandomCost);
    if (heroBuyBtn5.size() > 4) set(heroBuyBtn5[4], d.ruby >= heroRandomCost * 10);
    set(equipBuyBtn, d.gem >= equipCost);
    set(equipBuyBtn10, d.gem >= equipCost * 10);
    set(equipAdvanceBuyBtn, d.weaponChest >= equipAdvanceCost);
    // The order must match chestBuyBtn, because entry i decides button i. A package already owned
    // disables its button.
    const bool owned[6] = {d.purchase_chest1, d.purchase_chest2, d.purchase_chest3,
                           d.purchase_chest4, d.purchase_chest5, d.isSpeedPackage};
    for (size_t i = 0; i < chestBuyBtn.size() && i < 6; ++i) set(chestBuyBtn[i], !owned[i]);
}

void PanelShop::QuestCheck(std::string_view text, int times) {
    QuestManager* quests = QuestManager::instance;
    if (!quests) return;
    // The quest is reported once per hero, so a list summon counts as eleven purchases.
    for (int i = 0; i < times; ++i) quests->CheckQuest(text);
}

namespace {
// Pools 0 to 3 map to icons 2 to 5, and the cap gives pool 4 icon 5 as well, since 4 + 2 would be
// 6.
EffectIcon HeroIcon(int seed) {
    return static_cast<EffectIcon>(std::min(seed + 2, 5));
}
}  // namespace

void PanelShop::BuyHero(int seed) {
    // The price is picked by the same pool 4 rule as in UpdateBtn, so the amount charged matches
    // the one that enabled the button. Change both together.
    if (SaveManager* save = SaveManager::instance) save->UseRuby(seed == 4 ? heroRandomCost : heroCost);
    if (ShopEffectManager* fx = ShopEffectManager::instance)
        fx->StartEffect(HeroIcon(seed), EffectGrade::Grade0, seed);
    QuestCheck("Buy a unit", 1);
    UpdateBtn();
}

void PanelShop::BuyHero5(int seed) {
    // Ten summons are charged while kListCount heroes are requested: at a cost of 100, 1000 ruby
    // buys eleven.
    if (SaveManager* save = SaveManager::instance)
        save->UseRuby((seed == 4 ? heroRandomCost : heroCost) * 10);
    if (ShopEffectManager* fx = ShopEffectManager::instance)
        fx->StartEffectList(HeroIcon(seed), EffectGrade::Grade0, kListCount, seed);
    QuestCheck("Buy a unit", kListCount);
    UpdateBtn();
}

void PanelShop::BuyEquip() {
    if (SaveManager* save = SaveManager::instance) save->UseGem(equipCost);
    if (ShopEffectManager* fx = ShopEffectManager::instance)
        fx->StartEffect(EffectIcon::ChestNormal, EffectGrade::Grade0, 0);
    UpdateBtn();
}

// Follows the same ten-for-eleven rule as BuyHero5, paid in gems, but reports nothing to the
// quests.
void PanelShop::BuyEquip10() {
    if (SaveManager* save = SaveManager::instance) save->UseGem(equipCost * 10);
    if (ShopEffectManager* fx = ShopEffectManager::instance)
        fx->StartEffectList(EffectIcon::ChestNormal, EffectGrade::Grade0, kListCount, 0);
    UpdateBtn();
}

// Paid in weapon chests instead of gems, and started with Grade1 where the normal chest uses
// Grade0.
void PanelShop::BuyEquipAdvence() {
    if (SaveManager* save = SaveManager::instance) save->UseWeaponChest(equipAdvanceCost);
    if (ShopEffectManager* fx = ShopEffectManager::instance)
        fx->StartEffect(EffectIcon::ChestAdvance, EffectGrade::Grade1, 0);
    UpdateBtn();
}

void PanelShop::OpenPercentHero() {
    paneltools::SetShown(percentPopup.get(), true);
    // The rows are built anew on each opening, so the old ones must go first or they would pile
    // up. The popup is shown even when the row template or its parent is not set, only without
    // rows.
    paneltools::DestroyChildren(percentTrans.get());
    if (!percentObj || !percentTrans) return;
    static const char* kGrades[4] = {"Normal", "Rare", "Epic", "Legendary"};
    // The index g ties together the grade name, its colour and its chance, so all three must keep
    // the same order. A grade without a colour keeps the template's, and without a LegionManager
    // the chance shows as zero.
    for (int g = 0; g < 4; ++g) {
        GameObject* row = engine::Instantiate(*percentObj, percentTrans->transform());
        row->SetActive(true);
        row->transform()->SetLocalScale({1, 1, 1});
        auto* text = row->GetComponent<engine::Text>();
        if (!text) continue;
        if (static_cast<size_t>(g) < unitTypeColorList.size())
            text->color = unitTypeColorList[static_cast<size_t>(g)];
        float percent = LegionManager::instance ? LegionManager::instance->GetHeroRandomPercent(g) : 0.0f;
        text->SetText(engine::Localization::Get(kGrades[g]) + " " + engine::Format::F(percent, 2) + "%");
    }
}

void PanelShop::ClosePercent() {
    paneltools::SetShown(percentPopup.get(), false);
}

}  // namespace legion
