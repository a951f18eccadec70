// ItemWidgets: filling the item info block and the item list slots from ItemManager.
#include "game/ui/ItemWidgets.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/ui/Selectable.h"
#include "game/data/ItemManager.h"
#include "game/ui/PanelTools.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::GameObject;

namespace {

// Fills two shared item views with data that ItemManager gives for an item number: the info block
// and the list slot. BuildList empties a list and runs Make for each item it keeps, and Make
// copies the template, then has Fill write the picture and texts. Each lookup passes the same true
// flag, so both views read from the same item set. Slot parts are found by child position, so the
// template's child order is part of the contract, while a missing part is skipped.
template <class T>
T* ChildPart(const GameObject* root, int index) {
    if (!root || index >= root->transform()->childCount()) return nullptr;
    return root->transform()->GetChild(index)->gameObject()->GetComponent<T>();
}

}  // namespace

// Without a manager or a matching item the block is cleared, so it never keeps showing the
// previous item. Past that point items is known to be non-null, which is why the later lines use
// it unchecked.
void ItemInfoBlock::Fill(int itemNum) const {
    ItemManager* items = ItemManager::instance;
    std::optional<ZRItem> item = items ? items->GetItem(itemNum, true) : std::nullopt;
    if (!item) {
        engine::Debug::LogWarning("ItemInfoBlock: no item {}", itemNum);
        Clear(items ? items->emptyImg : nullptr);
        return;
    }
    if (infoName) Utility::SetLocalizeTerm(item->itemKey, infoName.get());
    if (infoDesc) {
        Utility::SetLocalizeAddLocalize(infoDesc.get());
        infoDesc->SetText(items->GetItemDesc(itemNum, true));
    }
    if (infoGrade) infoGrade->SetText(std::string(ItemGradeName(item->grade)));
    if (infoLv) infoLv->SetText("+" + std::to_string(items->GetItemLv(itemNum, true)));
    if (img) {
        img->sprite = items->GetItemImg(itemNum, true);
        // Clear may have left the image fully transparent, so the colour has to be restored along
        // with the sprite.
        img->color = engine::Color::white();
    }
    if (imgBack) imgBack->color = items->GradeColor(item->grade);
    if (gradeFrame) gradeFrame->sprite = items->GradeImg(item->grade);
}

// Also reached from Fill when there is no ItemManager, so the manager is looked up again here and
// the backing keeps its old colour if it is null.
void ItemInfoBlock::Clear(std::shared_ptr<engine::Sprite> icon) const {
    for (const auto& t : {infoName, infoDesc, infoGrade, infoLv}) {
        if (!t) continue;
        t->SetText("");
        Utility::SetLocalizeTerm("", t.get());
    }
    if (img) {
        img->sprite = icon;
        // An image without a sprite would draw as a plain white rectangle; alpha 0 hides it.
        img->color = icon ? engine::Color::white() : engine::Color{1, 1, 1, 0};
    }
    ItemManager* items = ItemManager::instance;
    if (imgBack && items) imgBack->color = items->GradeColor(0);
}

namespace itemslot {

GameObject* Make(const GameObject& tmpl, GameObject* parent, int itemNum, std::function<void()> onTap) {
    GameObject* slot = engine::Instantiate(tmpl, parent ? parent->transform() : nullptr);
    slot->SetActive(true);
    // Instantiating under a parent can leave the copy with another scale, so it is set back to 1.
    slot->transform()->SetLocalScale({1, 1, 1});
    Fill(slot, itemNum);
    SetSelect(slot, false);
    paneltools::Rebind(slot->GetComponent<engine::Button>(), std::move(onTap));
    return slot;
}

// Expects the layout slot > frame (child 0) > icon (child 0 of the frame), with the texts at slot
// children 1 and 2. A slot without children gives a null frame, which ChildPart accepts.
void Fill(GameObject* slot, int itemNum) {
    ItemManager* items = ItemManager::instance;
    if (!slot || !items) return;
    int grade = items->GetItemGrade(itemNum, true);
    if (auto* back = slot->GetComponent<engine::Image>()) back->color = items->GradeColor(grade);
    GameObject* frame =
        slot->transform()->childCount() > 0 ? slot->transform()->GetChild(0)->gameObject() : nullptr;
    if (auto* f = frame ? frame->GetComponent<engine::Image>() : nullptr) f->sprite = items->GradeImg(grade);
    if (auto* icon = ChildPart<engine::Image>(frame, 0)) icon->sprite = items->GetItemImg(itemNum, true);
    if (auto* lv = ChildPart<engine::Text>(slot, 1))
        lv->SetText("+" + std::to_string(items->GetItemLv(itemNum, true)));
    if (auto* g = ChildPart<engine::Text>(slot, 2)) g->SetText(std::string(ItemGradeName(grade)));
}

void BuildList(engine::Dictionary<int, engine::Ref<GameObject>>& slots, const ItemManager::ItemMap& items,
               int shownHero, const GameObject& tmpl, GameObject* parent,
               const std::function<void(int)>& onTap, const std::function<bool(const ZRItem&)>& filter) {
    // The slot references are dropped before their objects are destroyed, so the dictionary holds
    // only slots of the new list.
    slots.Clear();
    paneltools::DestroyChildren(parent);
    for (const auto& [num, item] : items) {
        bool worn = item.equipedHeroKey >= 0;
        // With shownHero 3, an item with key -1 is free and listed, key 3 gets a hidden slot and
        // key 5 is skipped. With -1, no worn item can match, so only free ones remain.
        if (worn && shownHero != kEveryWearer && shownHero != item.equipedHeroKey) continue;
        if (filter && !filter(item)) continue;
        int n = num;
        // The closure owns copies of onTap and the number, so a tap works after the caller's
        // function and map entry are gone.
        GameObject* slot = Make(tmpl, parent, n, [onTap, n] { onTap(n); });
        // Must follow Make, which activates every copy.
        slot->SetActive(!worn);
        slots.Add(n, slot);
    }
}

void SetSelect(GameObject* slot, bool shown) {
    paneltools::SetShown(paneltools::Named(slot, "Select"), shown);
}

}  // namespace itemslot

}  // namespace legion
