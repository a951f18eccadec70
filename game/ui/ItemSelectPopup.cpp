// ItemSelectPopup: drawing the item offer, its cards, the pick and the strip of picked free items.
#include "game/ui/ItemSelectPopup.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/ItemManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::Debug;
using engine::GameObject;
using engine::Transform;

namespace {

template <class T>
T* Named(GameObject* root, std::string_view name) {
    Transform* t = root ? root->transform()->Find(name) : nullptr;
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

void DestroyChildren(GameObject* g) {
    if (!g) return;
    Transform* t = g->transform();
    for (int i = t->childCount() - 1; i >= 0; --i) engine::Destroy(t->GetChild(i)->gameObject());
}

std::shared_ptr<engine::Sprite> IconOf(ItemManager& items, const std::string& itemKey) {
    const ZRItemDB* entry = items.dicItemDB.Find(itemKey);
    return entry ? entry->itemImg : items.emptyImg;
}

}  // namespace

void ItemSelectPopup::Open(int stage) {
    gameObject()->SetActive(true);
    curStage = stage;
    InitSelect();
}

int ItemSelectPopup::RollTier() const {
    int tier = 0;
    if (curStage < 0) return tier;
    for (int trial = 0; trial <= curStage && tier < 3; ++trial) {
        if (engine::Random::Range(0.0f, 1.0f) < lvUpFactor) ++tier;
    }
    return tier;
}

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
            BuildCard(*item, static_cast<int>(offer.size()) - 1);
        }
    }
    // An empty offer could never be picked from.
    if (offer.empty()) {
        Debug::LogWarning("ItemSelectPopup: no item of tier {} to offer; the offer closes", tier);
        ClosePanel();
    }
}

void ItemSelectPopup::BuildCard(const ZRItem& item, int index) {
    ItemManager* items = ItemManager::instance;
    if (!itemSlot || !itemPanel || !items) {
        Debug::LogWarning("ItemSelectPopup: no card template or card parent");
        return;
    }
    GameObject* card = engine::Instantiate(*itemSlot, itemPanel->transform());
    card->SetActive(true);
    card->transform()->SetLocalScale({kCardScale, kCardScale, kCardScale});
    engine::Ref<ItemSelectPopup> self(this);
    if (auto* btn = Named<engine::Button>(card, "Btn")) {
        btn->onClick.RemoveAllListeners();
        btn->onClick.AddListener([self, index] {
            if (self && index < static_cast<int>(self->offer.size())) {
                ZRItem picked = self->offer[static_cast<size_t>(index)];
                self->SelectItem(picked, true);
            }
        });
    }
    if (auto* name = Named<engine::Text>(card, "Name")) Utility::SetLocalizeTerm(item.itemKey, name);
    if (auto* icon = Named<engine::Image>(card, "Icon")) {
        icon->sprite = IconOf(*items, item.itemKey);
        icon->preserveAspect = true;
    }
    if (auto* frame = Named<engine::Image>(card, "Frame")) {
        frame->sprite = items->GradeImg(item.grade);
        frame->color = items->GradeColor(item.grade);
    }
    if (auto* grade = Named<engine::Text>(card, "Grade"))
        grade->SetText(std::string(ItemGradeName(item.grade)));
    if (auto* lv = Named<engine::Text>(card, "Lv")) lv->SetText("+" + std::to_string(item.lv));
    if (auto* desc = Named<engine::Text>(card, "Desc")) {
        Utility::SetLocalizeAddLocalize(desc);
        desc->SetText(items->GetItemDesc(item));
    }
}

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
    DestroyChildren(itemPanel.get());
    nonEquipList.push_back(items->AddArenaItem(key));
    UpdateNonEquipList();
    ClosePanel();
}

void ItemSelectPopup::UpdateNonEquipList() {
    if (!ZRGameManager::ArenaMode()) return;
    DestroyChildren(nonEquipPanel.get());
    ItemManager* items = ItemManager::instance;
    if (!items || !nonEquipPanel || !nonEquipSlot) return;
    for (int num : nonEquipList) {
        const ZRItem* item = items->dicItemArena.Find(num);
        if (!item || item->equipedHeroKey != -1) continue;
        GameObject* entry = engine::Instantiate(*nonEquipSlot, nonEquipPanel->transform());
        entry->SetActive(true);
        entry->transform()->SetLocalScale({1, 1, 1});
        if (auto* back = entry->GetComponent<engine::Image>()) back->color = items->GradeColor(item->grade);
        if (auto* icon = Named<engine::Image>(entry, "Icon")) icon->sprite = IconOf(*items, item->itemKey);
        if (auto* lv = Named<engine::Text>(entry, "Lv")) lv->SetText("+" + std::to_string(item->lv));
        if (auto* grade = Named<engine::Text>(entry, "Grade"))
            grade->SetText(std::string(ItemGradeName(item->grade)));
    }
}

}  // namespace legion
