// ShopEffectManager: the draws, the chest and effect by grade, the canvases, the results and the end.
#include "game/ui/ShopEffectManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/battle/HeroAbillity.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/LootBoxController.h"
#include "game/ui/PanelEquipList.h"
#include "game/ui/PanelHeroPopup.h"
#include "game/ui/PanelItemPopup.h"
#include "game/ui/PanelShop.h"
#include "game/ui/PanelTools.h"

namespace legion {

// Draws and grants the goods first, then stages their reveal. StartEffect and StartEffectList
// choose the chest and back effect, bind the result button to an action that carries the drawn
// keys, and let ShowChest swap the lobby for the reveal's canvas. Pressing the button runs one of
// the Get... methods, which goes through Finish for sound and effect and then opens a popup;
// CloseEffect brings the lobby back. curChest and curEffect carry the choice between these steps.
ShopEffectManager::ShopEffectManager() = default;
ShopEffectManager::ShopEffectManager(const ShopEffectManager&) = default;

using engine::GameObject;

namespace {

template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
    // Negative or too large indexes give null, so a grade with no scene entry selects nothing
    // instead of reading past the list.
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get() : nullptr;
}

bool IsHero(EffectIcon icon) {
    // A range test, so the hero values must stay contiguous in EffectIcon, from Hero0 to Hero3.
    return icon >= EffectIcon::Hero0 && icon <= EffectIcon::Hero3;
}

int ItemGradeOf(int item) {
    return ItemManager::instance ? ItemManager::instance->GetItemGrade(item, true) : 0;
}

// The hero's rarity in the current roster; -1 when it is not there.
int HeroGradeOf(int key) {
    if (key < 0 || !LegionManager::instance) return -1;
    GameObject* hero = LegionManager::instance->GetHero(key);
    auto* abil = hero ? hero->GetComponent<HeroAbillity>() : nullptr;
    return abil ? static_cast<int>(abil->heroTypeGrade) : -1;
}

}  // namespace

void ShopEffectManager::Awake() {
    if (!instance) instance = this;
}

bool ShopEffectManager::IsShowing() const {
    return canvas && canvas->activeSelf();
}

void ShopEffectManager::HideBackEffects() {
    if (itemPanel) itemPanel->ClosePanel();
    for (auto& e : backEffect) paneltools::SetShown(e.get(), false);
}

GameObject* ShopEffectManager::Look(const std::vector<engine::Ref<GameObject>>& list, EffectIcon icon) const {
    return At(list, static_cast<int>(icon));
}

void ShopEffectManager::ShowChest(EffectIcon effectIcon) {
    for (auto& c : disableCanvas) paneltools::SetShown(c.get(), false);
    paneltools::SetShown(canvas.get(), true);
    LootBoxController* chest = curChest;
    if (!chest) return;
    // Set before the chest is activated, so it does not come up with the icons of an earlier
    // reveal.
    chest->IconPrefabs = {Look(iconList, effectIcon), Look(iconList1, effectIcon),
                          Look(iconList2, effectIcon)};
    chest->gameObject()->SetActive(true);
    chest->ChangedFx(engine::Random::Range(0, 9));
}

void ShopEffectManager::StartEffect(EffectIcon effectIcon, EffectGrade, int seed) {
    HideBackEffects();
    auto bind = [this](std::function<void()> action) {
        if (skilBtn) paneltools::Rebind(skilBtn.get(), std::move(action));
    };
    if (effectIcon == EffectIcon::ChestNormal || effectIcon == EffectIcon::ChestAdvance) {
        int item = ItemManager::instance
                       ? ItemManager::instance->AddRandomItem(true, effectIcon == EffectIcon::ChestAdvance)
                       : -1;
        // The item number is copied into the action; the press only shows this item and draws
        // nothing.
        bind([this, item] { GetEquip(item); });
        int g = ItemGradeOf(item);
        curEffect = At(backEffect, g);
        curChest = At(weaponChest, g);
    } else if (IsHero(effectIcon)) {
        int key = LegionManager::instance ? LegionManager::instance->GetRandomHeroBuy(seed) : -1;
        bind([this, key] { GetHero(key); });
        // Hero reveals share the first back effect and one chest whatever the rarity, which is
        // heard only in the end sound.
        curEffect = At(backEffect, 0);
        curChest = At(weaponChest, kHeroChest);
    }
    ShowChest(effectIcon);
}

void ShopEffectManager::StartEffectList(EffectIcon effectIcon, EffectGrade, int count, int seed) {
    HideBackEffects();
    if (IsHero(effectIcon)) {
        // The list is static and outlives a reveal; without clearing it, entries of an earlier
        // purchase would shift against the new keys.
        PanelShop::unitgetList.clear();
        std::vector<int> keys;
        for (int i = 0; i < count; ++i) {
            keys.push_back(LegionManager::instance ? LegionManager::instance->GetRandomHeroBuy(seed) : -1);
            // Read straight after each draw, so that entry i belongs to keys[i]; GetHeroList hands
            // both lists to the popup together.
            PanelShop::unitgetList.push_back(LegionManager::unitget);
        }
        curEffect = At(backEffect, 0);
        curChest = At(weaponChest, kHeroChest);
        if (skilBtn) paneltools::Rebind(skilBtn.get(), [this, keys] { GetHeroList(keys); });
    } else if (effectIcon == EffectIcon::ChestNormal) {
        std::vector<int> items;
        int g = 0;
        for (int i = 0; i < count; ++i) {
            int item = ItemManager::instance ? ItemManager::instance->AddRandomItem(true, false) : -1;
            items.push_back(item);
            // The best item decides the chest: grades 1, 3 and 0 give chest 3. GetEquipList works
            // out the same maximum again for the sound.
            g = std::max(g, ItemGradeOf(item));
        }
        curEffect = At(backEffect, g);
        curChest = At(weaponChest, g);
        if (skilBtn) paneltools::Rebind(skilBtn.get(), [this, items] { GetEquipList(items); });
    }
    ShowChest(effectIcon);
}

void ShopEffectManager::Finish(int grade) {
    if (grade >= 0) {
        // There are five item grades but four sounds, so grade 4 plays the sound of grade 3.
        int g = std::min(grade, 3);
        if (static_cast<size_t>(g) < endSound.size() && endSound[static_cast<size_t>(g)])
            AudioManager::PlaySound(endSound[static_cast<size_t>(g)], {0, 0, 0}, 0);
    }
    // Hidden so that the same result cannot be opened by a second press.
    if (skilBtn) skilBtn->gameObject()->SetActive(false);
    paneltools::SetShown(curEffect.get(), true);
}

void ShopEffectManager::GetEquip(int item) {
    Finish(ItemGradeOf(item));
    if (itemPanel) itemPanel->Open(item);
}

void ShopEffectManager::GetHero(int hero) {
    if (hero < 0) {
        // No hero was granted: no grade sound, no popup.
        if (skilBtn) skilBtn->gameObject()->SetActive(false);
        paneltools::SetShown(curEffect.get(), true);
        return;
    }
    // A hero missing from the roster has grade -1, which Finish would leave silent; raised to 0,
    // it gets the lowest sound.
    Finish(std::max(HeroGradeOf(hero), 0));
    if (popupPanel) popupPanel->OpenWithHero(hero, false, LegionManager::unitget);
}

void ShopEffectManager::GetEquipList(const std::vector<int>& itemList) {
    int g = 0;
    for (int item : itemList) g = std::max(g, ItemGradeOf(item));
    Finish(g);
    if (itemListPanel) itemListPanel->Open(itemList);
}

void ShopEffectManager::GetHeroList(const std::vector<int>& hero) {
    int g = 0;
    for (int key : hero) {
        // Failed draws do not count towards the grade, yet they stay in the list passed on, so its
        // positions still match unitgetList.
        if (key >= 0) g = std::max(g, HeroGradeOf(key));
    }
    Finish(g);
    if (popupPanel) popupPanel->OpenWithHeroList(hero, PanelShop::unitgetList, false);
}

void ShopEffectManager::CloseEffect() {
    if (itemPanel) itemPanel->ClosePanel();
    if (popupPanel) popupPanel->ClosePanel();
    for (auto& c : disableCanvas) paneltools::SetShown(c.get(), true);
    if (curChest) curChest->gameObject()->SetActive(false);
    paneltools::SetShown(canvas.get(), false);
}

}  // namespace legion
