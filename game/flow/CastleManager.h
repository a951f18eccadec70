// CastleManager: the castles, their levels and the unit-slot purchase; for now the slot button refresh.
#pragma once

#include "engine/core/Component.h"

class CastleManager : public engine::Behaviour {
  public:
    // The singleton; the first one to wake keeps it.
    static CastleManager* instance;

    void Awake() override;
    void OnDestroy() override;

    // Refreshes the unit-slot purchase button from the record's gold (the button comes with the
    // castle HUD; until then there is nothing to refresh).
    void UpdateGridButton();
};
