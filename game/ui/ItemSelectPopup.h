// ItemSelectPopup: the arena run's pick-one-of-three item offer and the strip of picked items nobody wears.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/data/ZRItem.h"
#include "game/ui/PanelBase.h"

namespace legion {

// An offer is up to three independent draws of one tier (two or three may be alike); a tier the item
// sheet has no row for gives fewer, and an empty offer closes the popup at once. A card is a copy of
// itemSlot with the children "Btn" (the pick), "Name", "Icon", "Frame" (the grade frame), "Grade",
// "Lv" and "Desc". A strip entry is a copy of nonEquipSlot: its image in the grade colour, child
// "Icon", "Lv" and "Grade".
class ItemSelectPopup : public PanelBase {
  public:
    static constexpr int kOfferSize = 3;
    static constexpr float kCardScale = 0.9f;

    // Scene values.
    engine::Ref<engine::GameObject> itemSlot;   // card template (kept inactive)
    engine::Ref<engine::GameObject> itemPanel;  // card parent
    engine::AudioClipPtr selectSound, openSound;
    float lvUpFactor = 0.3f;
    engine::Ref<engine::GameObject> nonEquipPanel;  // the arena screen's strip
    engine::Ref<engine::GameObject> nonEquipSlot;   // strip entry template (kept inactive)

    // State.
    int curStage = 0;
    // Numbers of the items picked in this run, in pick order.
    std::vector<int> nonEquipList;
    // The items of the open offer, in card order (not stored until picked).
    std::vector<ZRItem> offer;

    void Open(int stage);
    void Open() override { Open(curStage); }
    // Builds an offer: the tier roll, then three draws of that tier.
    void InitSelect();
    // A pick of an offered item: it joins the run's items and the strip; one pick per offer.
    void SelectItem(const ZRItem& key, bool isFisrt);
    void ClosePanel() { gameObject()->SetActive(false); }
    void Close() override { ClosePanel(); }
    // Rebuilds the strip from nonEquipList: the picked items nobody wears; only during a run.
    void UpdateNonEquipList();

    // The offer tier of curStage: up to curStage + 1 trials below lvUpFactor, at most 3.
    int RollTier() const;

  private:
    void BuildCard(const ZRItem& item, int index);
};

}  // namespace legion
