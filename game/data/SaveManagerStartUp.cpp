// SaveManager: the data start-up: the sheet set-up, the choice of the record source, the after-load refresh,
// the first-start popups.
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/store/SaveStore.h"
#include "game/data/GoogleDataManager.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/CastleManager.h"
#include "game/flow/StartModeManager.h"
#include "game/flow/TownManager.h"
#include "game/online/PlayFabSaveData.h"
#include "game/ui/HeroSelectPopup.h"
#include "game/ui/NamePopup.h"
#include "game/ui/TownSelectPopup.h"

namespace legion {

using engine::Debug;

void SaveManager::RunStartUp() {
    if (googleDataManager) {
        googleDataManager->ReadGoogleData();
    } else {
        Debug::LogError("SaveManager: no sheet holder; the managers are not set up");
    }
    LoadData();
    LoadES3();
}

void SaveManager::LoadData() {
    // 1. One load at a time.
    if (isLoading) return;
    isLoading = true;
    PlayFabSaveData* cloud = PlayFabSaveData::instance;
    // A signed-in start-up waits for the first-open answer (it comes within the backend's timeout):
    // choosing before it could play a fresh record over the cloud copy of a new device.
    if (cloud && cloud->isServer && cloud->isLogin && cloud->FirstOpenPending()) {
        if (popupLoading) popupLoading->SetActive(true);
        engine::Ref<SaveManager> self(this);
        cloud->AfterFirstOpen([self] {
            if (self) self->ChooseRecordSource();
        });
        return;
    }
    ChooseRecordSource();
}

void SaveManager::ChooseRecordSource() {
    // 2-3. The cloud road needs the cloud object with backend use, and a record known to be there:
    // the local flag (written by nothing here, so true), the backend's "first_open" answer, or a
    // cloud data version above 0.
    bool localFirstOpen = store ? store->LoadBool("isFirstOpen", true) : true;
    PlayFabSaveData* cloud = PlayFabSaveData::instance;
    bool cloudRoad = cloud && cloud->isServer && !cloud->cloudBroken &&
                     (!localFirstOpen || cloud->isFirstOpen == "false" || cloud->firstOpenDataVersion > 0);
    // A complete record stands while the answer is awaited.
    LoadGuestData();
    if (cloudRoad && cloud->isLogin) {
        if (popupLoading) popupLoading->SetActive(true);
        cloud->GetUserDataAll();
        return;
    }
    // 4. Local road.
    AfterLoad();
}

void SaveManager::AfterLoad() {
    // 1-3. Loading popup, items, the chosen castle.
    if (popupLoading) popupLoading->SetActive(false);
    ItemManager* items = GetItemManager();
    if (items) items->InitItem();
    CastleManager* castles = castleManager ? castleManager.get() : CastleManager::instance.get();
    if (castles) castles->Init();
    // 4. The roster from the hero save list.
    LegionManager* legion = GetLegionManager();
    if (legion) {
        legion->bInit = false;
        legion->LoadTotalDic();
    }
    // Items and slots that disagree about their wearer (a damaged save) are mended now that both stand.
    if (items && legion) items->RepairEquipment(*legion);
    // 5-6. First-start popups, then the squads of the formation in use.
    InitStart();
    if (legion) legion->ClearAndUpdateCurRocateHero();
    // 7-9. Towns, top bar, profile button.
    if (TownManager* town = TownManager::instance) {
        town->TownBtnUpdate();
        town->UpdateTownBuilding();
        town->SetTown(severData.curTown);
    }
    UpdateTopList();
    if (CastleHPUpdater::instance) CastleHPUpdater::instance->UpdateInfoBtn();
    // 10.
    isLoading = false;
    ReportSaveState();
}

void SaveManager::InitStart() {
    if (!severData.isNameSet) {
        NamePopup* popup = namePopup ? namePopup.get() : NamePopup::instance.get();
        if (popup) {
            popup->Open();
        } else {
            Debug::LogWarning("SaveManager.InitStart: no name popup");
        }
    }
    bool ownsCastle = std::any_of(castleLv.begin(), castleLv.end(), [](int lv) { return lv > 0; });
    StartModeManager* start = startModeManager ? startModeManager.get() : StartModeManager::instance.get();
    // The start-mode manager holds the popups' objects.
    TownSelectPopup* townPopup =
        start && start->townSelectPopup ? start->townSelectPopup->GetComponent<TownSelectPopup>() : nullptr;
    HeroSelectPopup* heroPopup =
        start && start->heroSelectPopup ? start->heroSelectPopup->GetComponent<HeroSelectPopup>() : nullptr;
    auto openCastleChoice = [&] {
        if (townPopup) {
            townPopup->OpenStartMode();
        } else {
            Debug::LogWarning("SaveManager.InitStart: no castle choice popup");
        }
    };
    if (heroSaveDB.empty()) {
        if (!ownsCastle) {
            openCastleChoice();
        } else if (heroPopup) {
            heroPopup->OpenStartMode();
        } else {
            Debug::LogWarning("SaveManager.InitStart: no hero pick popup");
        }
    } else if (!ownsCastle) {
        openCastleChoice();
    }
}

void SaveManager::AfterReset() {
    if (TownManager* town = TownManager::instance) town->ResetTownBuilding();
}

}  // namespace legion
