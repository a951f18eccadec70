// UserInfoPanel: a player's profile as other players see it, from a copy of that player's cloud record.
#pragma once

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/data/SaveManager.h"
#include "game/ui/PanelBase.h"

namespace legion {

// The record is outside input: its name is shown escaped, a castle-level list too short for the
// castle shows no level, and heroes whose unit is unknown get no card.
class UserInfoPanel : public PanelBase {
  public:
    static inline engine::Ref<UserInfoPanel> instance;  // set by every panel that wakes

    // The record shown; set by the reader before the panel opens.
    std::optional<SaveManager::ServerSaveData> curData;
    engine::Ref<engine::Text> userId, userLv, userGrade, userRank, userRank2;
    engine::Ref<engine::Image> castleImg;
    engine::Ref<engine::Text> castleName, castleLv;
    engine::Ref<engine::GameObject> heroPanel;  // content object of the hero cards
    // Card template: child 0 the portrait frame (its child 3 the portrait), 1 the level text, 2 the
    // grade badge (its child 0 the grade text); the card carries a button.
    engine::Ref<engine::GameObject> heroSlot;

    void Awake() override;

    // Clears, opens and fills the panel from curData (open and empty without one).
    void OpenPanel();
    void ClearAllInfo();
    void MakeUnitPanel();

    // "Single Mode : " with the stage as chapter-stage, 21 stages a chapter, counted from 1.
    static std::string SingleModeText(int ladderStage);
};

}  // namespace legion
