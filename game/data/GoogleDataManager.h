// GoogleDataManager: the holder of the start-up sheets and the sheet-dependent set-up of the other managers.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/Sheets.h"

namespace legion {

// ReadGoogleData runs once, inside SaveManager's wake-up, after every manager has registered.
class GoogleDataManager : public engine::Behaviour {
  public:
    // The singleton; the first one to wake keeps it.
    static inline engine::Ref<GoogleDataManager> instance;
    // Sheets (scene values).
    std::shared_ptr<const UNIT> unitData;
    std::shared_ptr<const Item> itemData;
    std::shared_ptr<const Enhance> enhData;
    std::shared_ptr<const EnhanceL> enhDataL;
    std::shared_ptr<const EnhanceS> enhDataS;
    std::shared_ptr<const CastleLevel> castleLevelData;

    void Awake() override;
    // First activation: the stage label and, one physics step later, the current stage's army.
    void Start() override;

    // In this order: the roster's tables, the unit sheet, the roster's hero stats, the grid cells,
    // the synergies, the castle table, an item manager when none is registered, the towns. A
    // missing manager is skipped with a log line.
    void ReadGoogleData();
};

}  // namespace legion
