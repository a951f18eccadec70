// PanelSynergy: a list of the tribe synergies of the placed squads: icon, name with the tier thresholds and
// the number of placed kinds, one row per synergy row that has a placed kind.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/battle/SynergyManager.h"

namespace legion {

// The synergy engine decides the tiers and calls UpdateItems after every recount; the panel only
// displays, and only while shown. A row (a copy of synergySlotOut) has the icon as child 0, a frame
// whose child 0 is the count text as child 1, the title text as child 2, and a UITooltipSlot. The panel
// shares its screen area with a damage meter (meterTrans): each hides the other.
class PanelSynergy : public engine::Behaviour {
  public:
    // Scene values.
    engine::Ref<engine::GameObject> synergyPanelOut;  // the row container
    engine::Ref<engine::GameObject> synergySlotOut;   // the row template (inactive)
    engine::Ref<engine::GameObject> meterTrans;       // the damage meter sharing the area; may be none
    engine::Ref<SynergyManager> synergyManager;       // falls back to SynergyManager::instance

    // State: synergy sheet row index to its row on screen.
    engine::Dictionary<int, engine::Ref<engine::GameObject>> dicPanelOut;

    // The open button: the tutorial arrow goes, the panel shows, the meter hides, the rows are built.
    void Open();
    // The close button: the panel and the meter hide.
    void ClosePanel();
    // While shown: InitSynergyPanel, then UpdateSynergy; nothing while hidden.
    void UpdateItems();
    // Recounts, then makes one row per synergy sheet row, in sheet order.
    void InitSynergyPanel();
    // Each row's title and count; a row with no placed kind is hidden, the others move to the
    // sibling position of their reached tier (a row with no tier keeps its place).
    void UpdateSynergy();

  private:
    SynergyManager* Engine() const;
};

}  // namespace legion
