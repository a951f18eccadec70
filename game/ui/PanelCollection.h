// PanelCollection: the lobby's collection sets: each set's level, its bonus and its three heroes' cards.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/PanelBase.h"
#include "game/ui/PanelHeroPopup.h"

namespace legion {

// A set row (a copy of collectionSlot) has children by position: 1 the holder of the three cards,
// 2 the bonus text, 3 the level text. A card (a copy of unitSlot, itself a button) has 0 the portrait
// frame (its child 3 the portrait), 1 a mark (always hidden), 2 the grade badge (its child 0 the
// grade text). Drawing a row writes its bonus into CollectionManager (the value battles read).
class PanelCollection : public PanelBase {
  public:
    // The first to wake.
    static inline engine::Ref<PanelCollection> instance;

    // Scene values.
    engine::Ref<engine::GameObject> collectionPanel;  // the rows' container
    engine::Ref<engine::GameObject> collectionSlot;   // the row template
    engine::Ref<engine::GameObject> unitSlot;         // the card template
    engine::Ref<PanelHeroPopup> popupPanel;           // the hero detail popup

    void Awake() override;
    // While shown, a language change redraws the rows.
    void OnEnable() override;
    void OnDisable() override;
    // Rebuilds every row, then the base Open.
    void Open() override;
    void InitPanel();
    // A card's tap: the detail of an owned hero, or of the kind when it is not owned.
    void OpenHeroPanel(const std::string& heroStr);

  private:
    int listener_ = 0;
};

}  // namespace legion
