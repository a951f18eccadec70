// ItemSelectPopup: drawing the item offer, its cards, the pick and the strip of picked free items.
#include "game/ui/ItemSelectPopup.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/ItemManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelTools.h"
#include "game/ui/SelectOffer.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::Debug;
using engine::GameObject;
using engine::Transform;

using paneltools::DestroyChildren;
using paneltools::NamedComponent;

namespace {

// Draws up to kOfferSize items for a stage, shows them as cards, turns the picked one into an
// arena item and redraws the strip of items no hero wears. Open stores the stage, and InitSelect
// rolls the tier from it and fills `offer`, where each card finds its item by index. SelectItem
// empties `offer`, so an offer yields one pick, and keeps the number AddArenaItem returns in
// nonEquipList. UpdateNonEquipList looks these numbers up again each time it rebuilds the strip.
// An item key without a table entry is drawn with the manager's empty picture.
std::shared_ptr<engine::Sprite> IconOf(ItemManager& items, const std::string& itemKey) {
    const ZRItemDB* entry = items.dicItemDB.Find(itemKey);
    return entry ? entry->itemImg : items.emptyImg;
}

}  // namespace

// The panel is shown before the draw because InitSelect closes it again when nothing could be
// drawn; the other order would leave an empty panel open.
void ItemSelectPopup::Open(int stage) {
    gameObject()->SetActive(true);
    curStage = stage;
    InitSelect();
}

// Uses the same tier rule as the hero offer, but with this popup's own lvUpFactor.
int ItemSelectPopup::RollTier() const {
    return selectoffer::RollTier(curStage, lvUpFactor);
}

// Cards and `offer` are cleared together, since a card knows its item only by its index. A missing
// item manager leaves the offer empty and so ends in the same closing step as a tier without
// items.
void ItemSelectPopup::InitSelect() {
    AudioManager::PlaySound(openSound, {0, 0, 0}, 0);
    int tier = RollTier();
    DestroyChildren(itemPanel.get());
    offer.clear();
    ItemManager* items = ItemManager::instance;
    if (!items) {
        Debug::LogWarning("ItemSelectPopup: no item manager; nothing to offer");
    } else {
        // Three independent draws: an offer may repeat a kind.
        for (int i = 0; i < kOfferSize; ++i) {
            std::optional<ZRItem> item = items->GetRandomItemArena(false, tier);
            if (!item) continue;  // logged by the draw: the tier has no row
            offer.push_back(*item);
            // The index is the place in `offer`, not the draw number. If the second of three draws
            // gives nothing, the first and third items get indexes 0 and 1; using `i` would point
            // the last card past the end.
            BuildCard(*item, static_cast<int>(offer.size()) - 1);
        }
    }
    // An empty offer could never be picked from.
    if (offer.empty()) {
        Debug::LogWarning("ItemSelectPopup: no item of tier {} to offer; the offer closes", tier);
        ClosePanel();
    }
}

// Parts are found by child name, and a card without one of them simply goes without it.
void ItemSelectPopup::BuildCard(const ZRItem& item, int index) {
    ItemManager* items = ItemManager::instance;
    if (!itemSlot || !itemPanel || !items) {
        Debug::LogWarning("ItemSelectPopup: no card template or card parent");
        return;
    }
    engine::Ref<ItemSelectPopup> self(this);
    GameObject* card = selectoffer::NewCard(*itemSlot, itemPanel->transform(), kCardScale, [self, index] {
        if (self && index < static_cast<int>(self->offer.size())) {
            // Copied on purpose: SelectItem takes a reference and clears `offer` before it hands
            // the item to AddArenaItem, so a reference into the list would no longer be valid
            // there.
            ZRItem picked = self->offer[static_cast<size_t>(index)];
            self->SelectItem(picked, true);
        }
    });
    if (auto* name = NamedComponent<engine::Text>(card, "Name")) Utility::SetLocalizeTerm(item.itemKey, name);
    if (auto* icon = NamedComponent<engine::Image>(card, "Icon")) {
        icon->sprite = IconOf(*items, item.itemKey);
        icon->preserveAspect = true;
    }
    if (auto* frame = NamedComponent<engine::Image>(card, "Frame")) {
        frame->sprite = items->GradeImg(item.grade);
        frame->color = items->GradeColor(item.grade);
    }
    if (auto* grade = NamedComponent<engine::Text>(card, "Grade"))
        grade->SetText(std::string(ItemGradeName(item.grade)));
    if (auto* lv = NamedComponent<engine::Text>(card, "Lv")) lv->SetText("+" + std::to_string(item.lv));
    if (auto* desc = NamedComponent<engine::Text>(card, "Desc")) {
        Utility::SetLocalizeAddLocalize(desc);
        desc->SetText(items->GetItemDesc(item));
    }
}

// Both checks come before anything changes, so a pick refused for want of the item manager leaves
// the offer and its cards in place.
void ItemSelectPopup::SelectItem(const ZRItem& key, bool) {
    // One pick per offer: the offer is gone once picked (a stale card does nothing).
    if (offer.empty() || !gameObject()->activeSelf()) {
        Debug::LogWarning("ItemSelectPopup: no open offer to pick from");
        return;
    }
    ItemManager* items = ItemManager::instance;
    if (!items) {
        Debug::LogWarning("ItemSelectPopup: no item manager; the pick is refused");
        return;
    }
    AudioManager::PlaySound(selectSound, {0, 0, 0}, 0);
    offer.clear();
    // The clicked card is among those destroyed, so its handler must do nothing more once this
    // method returns.
    DestroyChildren(itemPanel.get());
    // Recorded before the strip is rebuilt, so that the new item appears there at once.
    nonEquipList.push_back(items->AddArenaItem(key));
    UpdateNonEquipList();
    ClosePanel();
}

// Rebuilds the whole strip, and only in arena mode. Old entries are removed before the manager,
// panel and slot checks, so a missing manager or slot leaves the strip empty rather than outdated.
void ItemSelectPopup::UpdateNonEquipList() {
    if (!ZRGameManager::ArenaMode()) return;
    DestroyChildren(nonEquipPanel.get());
    ItemManager* items = ItemManager::instance;
    if (!items || !nonEquipPanel || !nonEquipSlot) return;
    for (int num : nonEquipList) {
        const ZRItem* item = items->dicItemArena.Find(num);
        // Worn items stay in nonEquipList and are only passed over. An item with equipedHeroKey 3
        // is hidden, and once the value is -1 again the next rebuild shows it. A number that
        // dicItemArena does not hold is skipped too.
        if (!item || item->equipedHeroKey != -1) continue;
        GameObject* entry = engine::Instantiate(*nonEquipSlot, nonEquipPanel->transform());
        entry->SetActive(true);
        entry->transform()->SetLocalScale({1, 1, 1});
        if (auto* back = entry->GetComponent<engine::Image>()) back->color = items->GradeColor(item->grade);
        if (auto* icon = NamedComponent<engine::Image>(entry, "Icon"))
            icon->sprite = IconOf(*items, item->itemKey);
        if (auto* lv = NamedComponent<engine::Text>(entry, "Lv")) lv->SetText("+" + std::to_string(item->lv));
        if (auto* grade = NamedComponent<engine::Text>(entry, "Grade"))
            grade->SetText(std::string(ItemGradeName(item->grade)));
    }
}

}  // namespace legion
