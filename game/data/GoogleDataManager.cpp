// GoogleDataManager: the sheet-dependent set-up in its fixed order.
#include "game/data/GoogleDataManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/battle/GridIndexer.h"
#include "game/battle/SynergyManager.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/flow/CastleManager.h"
#include "game/flow/StageManager.h"
#include "game/flow/TownManager.h"

namespace legion {

using engine::Debug;

void GoogleDataManager::Awake() {
    if (!instance) instance = this;
}

void GoogleDataManager::Start() {
    if (StageManager::instance) {
        StageManager::instance->InitStage();
    } else {
        Debug::LogWarning("GoogleDataManager: no stage manager; no army is built");
    }
}

void GoogleDataManager::ReadGoogleData() {
    // 1-3. The roster: tables, the unit sheet into templates and pools, stats into held heroes.
    if (LegionManager* legion = LegionManager::instance) {
        legion->Init();
        if (unitData) {
            legion->ReadUnitData(*unitData);
        } else {
            Debug::LogError("GoogleDataManager: no UNIT sheet; the roster has no unit data");
        }
        legion->InitUnitData();
    } else {
        Debug::LogError("GoogleDataManager: no roster manager");
    }
    // 4. The board's cell lists.
    if (GridIndexer* grid = GridIndexer::instance.get()) {
        grid->AddGridSlot();
    } else {
        Debug::LogError("GoogleDataManager: no grid");
    }
    // 5-6. Synergies, the castle table.
    if (SynergyManager* synergy = SynergyManager::instance) {
        synergy->Init();
    } else {
        Debug::LogError("GoogleDataManager: no synergy engine");
    }
    if (CastleManager* castles = CastleManager::instance) {
        castles->ReadCastleData();
    } else {
        Debug::LogError("GoogleDataManager: no castle manager");
    }
    // 7. An item manager of its own when the scene has none.
    if (!ItemManager::instance) {
        Debug::Log("GoogleDataManager: no item manager registered; one is created");
        auto* items = engine::GameObject::Create("ItemManager")->AddComponent<ItemManager>();
        items->itemData = itemData;
        items->enhData = enhData;
        items->enhDataL = enhDataL;
        items->enhDataS = enhDataS;
    }
    // 8. Towns.
    if (TownManager::instance) TownManager::instance->Init();
}

}  // namespace legion
