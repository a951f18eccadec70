// TownSelectPopup: the castle choice of a new game and of an arena run; every castle is offered.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/flow/CastleManager.h"
#include "game/ui/PanelBase.h"

namespace legion {

// A card per castle of the castle table, in table order: a copy of townSlot whose child "Btn" picks
// the castle, child 1 the picture, child 2 a frame holding the name text, child 3 the description.
// A new game's pick owns the castle (level 1) and makes it the saved castle, then opens the first
// hero picks; an arena run's pick is the run's castle only (ArenaModeManager::curCastleKey and the
// arena tree's race), then the run's hero picks.
class TownSelectPopup : public PanelBase {
  public:
    bool isArenaMode = false;
    engine::Ref<engine::GameObject> townSlot;   // card template (kept inactive)
    engine::Ref<engine::GameObject> townPanel;  // card parent
    engine::Ref<CastleManager> castleManager;   // falls back to CastleManager::instance
    engine::AudioClipPtr selectSound, openSound;

    // A new game's choice.
    void OpenStartMode();
    // An arena run's choice; it also clears both sides' squads from the board.
    void Open() override;
    // Rebuilds the cards.
    void InitSelect();
    // A pick; an unknown key is refused (logged).
    void SelectTown(const std::string& key);
    // Hides the popup and continues: the run's hero pick, or a new game's first hero picks.
    void ClosePanel();
    void Close() override { gameObject()->SetActive(false); }

  private:
    CastleManager* Castles() const;
};

}  // namespace legion
