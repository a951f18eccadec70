// PanelEquipList: the pop-in and the cards.
#include "game/ui/PanelEquipList.h"

#include "game/ui/PanelItemPopup.h"
#include "game/ui/PanelTools.h"

namespace legion {

// Shows the list, plays its pop-in and fills panel with one card per item number. InfoPanelUpdate
// does the rebuild by itself, so calling it directly refreshes the cards without the animation;
// ClosePanel destroys the cards before hiding.
void PanelEquipList::Open(const std::vector<int>& idxList) {
    gameObject()->SetActive(true);
    paneltools::PopIn(panel.get(), PanelItemPopup::kPopFrom, PanelItemPopup::kPopTo,
                      PanelItemPopup::kPopSeconds);
    InfoPanelUpdate(idxList);
}

void PanelEquipList::InfoPanelUpdate(const std::vector<int>& itemIdx) {
    engine::Transform* parent = panel.get();
    if (!parent) return;
    // Old cards go before the template check, so a missing itemSlot leaves an empty panel, not
    // stale cards.
    paneltools::DestroyChildren(parent->gameObject());
    if (!itemSlot) return;
    for (int n : itemIdx) {
        engine::GameObject* card = engine::Instantiate(*itemSlot, parent);
        card->SetActive(true);
        card->transform()->SetLocalPosition({0, 0, 0});
        card->transform()->SetLocalScale({1, 1, 1});
        if (auto* view = card->GetComponent<PanelItemPopup>()) view->InfoPanelUpdate(n);
    }
}

void PanelEquipList::ClosePanel() {
    if (panel) paneltools::DestroyChildren(panel->gameObject());
    gameObject()->SetActive(false);
}

}  // namespace legion
