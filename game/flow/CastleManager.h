// CastleManager: the castles, their levels and the unit-slot purchase; for now the slot button refresh.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/data/Sheets.h"

class CastleManager : public engine::Behaviour {
  public:
    // The singleton; the first one to wake keeps it.
    static CastleManager* instance;

    // CastleLevel sheet; row 0 gives the castle hit points and the experience thresholds.
    std::shared_ptr<const CastleLevel> castleLevelData;

    void Awake() override;
    void OnDestroy() override;

    // Refreshes the unit-slot purchase button from the record's gold (the button comes with the
    // castle HUD; until then there is nothing to refresh).
    void UpdateGridButton();

    // Castle hit points of a player level: min(maxhp, starthp + perlevel x (lv - 1)); 0 (logged)
    // without row 0.
    int GetCastleHP(int lv) const;
    // Experience needed to complete level lv: min(maxexp, lexpstart + lexpfactor x (lv - 1)).
    int GetExpThreshold(int lv) const;
    // Adds experience to the player's level. A completed level pays its level-up reward
    // (RewardManager::SetLevelUpReward of the level not yet raised, granted at once, whose grant
    // ends in AddExp(0) so that remaining experience completes further levels), then raises
    // userLv. The level-up panel, sound and tutorial step come with the castle HUD. A threshold of
    // 0 or less (a bad sheet) never levels up (logged).
    void AddExp(int exp);
};
