// TownManager: start-up, tabs, showing a town, the new-town popup, reset and restart of the towns.
#include "game/flow/TownManager.h"

#include "engine/core/Debug.h"
#include "game/data/SaveManager.h"
#include "game/flow/PanelTown.h"
#include "game/flow/Town.h"
#include "game/flow/TownLook.h"
#include "game/flow/TownRecord.h"
#include "game/ui/PanelTools.h"

namespace legion {

using engine::GameObject;

TownManager::TownManager(const TownManager& o) = default;

// The first manager to wake keeps the instance. Watch may run for later ones too, since it
// registers its check once per engine.
void TownManager::Awake() {
    if (!instance) instance = this;
    TownSight::Watch();
}

void TownManager::OnDestroy() {
    TownSight::Unwatch();
}

// Gives nullptr for an index out of range, an empty entry or an object without a Town. The loops
// below lean on this to skip gaps in townList.
Town* TownManager::GetTown(int idx) const {
    if (idx < 0 || static_cast<size_t>(idx) >= townList.size()) return nullptr;
    GameObject* go = townList[static_cast<size_t>(idx)].get();
    return go ? go->GetComponent<Town>() : nullptr;
}

const BuildingData* TownManager::Row(const std::string& key) const {
    return buildingDic.Find(key);
}

// The rows must be in place before the templates' InitTown, which finds its row through
// TownManager::instance. Init therefore has to follow Awake. When two rows share a buildingname,
// the later one wins.
void TownManager::Init() {
    TownBtnUpdate();
    buildingDic.Clear();
    if (buildingData) {
        for (const BuildingData& row : buildingData->dataArray) buildingDic[row.buildingname] = row;
    } else {
        engine::Debug::LogWarning("TownManager.Init: no Building sheet; no building produces");
    }
    for (size_t i = 0; i < townList.size(); ++i) {
        Town* town = GetTown(static_cast<int>(i));
        if (!town) continue;
        town->Init();
        if (town->hall) {
            if (auto* b = town->hall->GetComponent<TownBuilding>()) b->InitTown();
        }
        for (const engine::Ref<GameObject>& t : town->townBuildings) {
            if (auto* b = t ? t->GetComponent<TownBuilding>() : nullptr) b->InitTown();
        }
    }
}

bool TownManager::CheckNextTownOpen() const {
    return TownRecord::OpenIdx() < maxTownIdx;
}

// With highest open town 1, tabs 0 and 1 show and the rest hide. The add button goes once the
// highest open index reaches maxTownIdx.
void TownManager::TownBtnUpdate() {
    int open = TownRecord::OpenIdx();
    for (size_t i = 0; i < townListBtn.size(); ++i) {
        if (engine::Transform* tab = townListBtn[i].get())
            tab->gameObject()->SetActive(static_cast<int>(i) <= open);
    }
    paneltools::SetShown(addBtn.get(), CheckNextTownOpen());
}

void TownManager::UpdateTownBuilding() {
    for (size_t i = 0; i < townList.size(); ++i) {
        if (Town* town = GetTown(static_cast<int>(i))) town->UpdateTownBuilding();
    }
}

// The index is checked before anything is hidden, so a bad one leaves the present town on view.
// All towns are then hidden before the chosen one is shown, which leaves exactly one visible
// whatever the state before.
void TownManager::SetTown(int idx) {
    Town* shown = GetTown(idx);
    if (!shown) {
        engine::Debug::LogWarning("TownManager.SetTown: no town {} (towns 0 to {})", idx,
                                  static_cast<int>(townList.size()) - 1);
        return;
    }
    for (size_t i = 0; i < townList.size(); ++i) {
        if (Town* town = GetTown(static_cast<int>(i))) town->EnableList(false);
    }
    curActiveTown = shown->gameObject();
    shown->EnableList(true);
    shown->transform()->SetLocalPosition(kTownLocalPos);
    for (size_t i = 0; i < townListBtn.size(); ++i) {
        engine::Transform* tab = townListBtn[i].get();
        // Child 3 of a tab is switched on for the chosen town only; a tab with fewer than four
        // children has none and is passed over.
        if (!tab || tab->childCount() < 4) continue;
        tab->GetChild(3)->gameObject()->SetActive(static_cast<int>(i) == idx);
    }
    // Stored before the panel is refreshed, so that a refresh reading the current town finds the
    // new one.
    curTownIdx = idx;
    if (PanelTown* panel = panelTown.get()) {
        panel->curSelectIdx = -1;
        panel->InitPanel(-1);
    }
}

void TownManager::PopupTownPanel() {
    GameObject* popup = popUpPanel.get();
    if (!popup) return;
    popup->SetActive(true);
    engine::Button* confirm = newTownBtn.get();
    if (!confirm) return;
    // The handler holds a Ref and tests it, so a click after the manager is gone does nothing
    // instead of using a dead pointer.
    engine::Ref<TownManager> self(this);
    paneltools::Rebind(confirm, [self] {
        if (self) self->OpenNextTown();
    });
    SaveManager* save = SaveManager::instance;
    // The balance is compared here, as the popup opens, and OpenNextTown does not compare it
    // again. A new caller of OpenNextTown must make sure that newTownCost is covered.
    confirm->SetInteractable(save && save->severData.remainScroll >= newTownCost);
    if (engine::Text* cost = paneltools::ChildText(confirm->gameObject(), 2))
        cost->SetText("x" + std::to_string(newTownCost));
}

void TownManager::ClosseTownPanel() {
    paneltools::SetShown(popUpPanel.get(), false);
}

void TownManager::OpenNextTown() {
    SaveManager* save = SaveManager::instance;
    int next = TownRecord::OpenIdx() + 1;
    if (!save || !CheckNextTownOpen() || !GetTown(next)) {
        engine::Debug::LogWarning("TownManager.OpenNextTown: town {} cannot open (highest {}, towns {})",
                                  next, maxTownIdx, townList.size());
        ClosseTownPanel();
        return;
    }
    // The new index is stored before TownBtnUpdate, which reads the open index to show the new tab
    // and decide on the add button.
    save->severData.curTownOpenIdx = next;
    save->UseScroll(newTownCost);
    TownBtnUpdate();
    ClosseTownPanel();
    // Raised only from 0 or below, so a grade already in the record is kept. It precedes SetTown
    // so that the panel refreshed there finds a built hall.
    if (BuildingInfo* hall = TownRecord::InfoSlot(next, 0); hall && hall->grade <= 0) hall->grade = 1;
    SetTown(next);
    if (PanelTown* panel = panelTown.get()) panel->Close();
}

// Clearing must come first, as it would otherwise remove the new hall as well. Each town with a
// hall template ends with the hall alone on slot 0.
void TownManager::ResetTownBuilding() {
    for (size_t i = 0; i < townList.size(); ++i) {
        Town* town = GetTown(static_cast<int>(i));
        if (!town) continue;
        town->ClearTownBuilding();
        if (town->hall) town->BuildTownBuilding(town->hall.get(), 0);
    }
}

// Goes through hidden towns too, since their buildings also produce.
void TownManager::RewardRestartAll() {
    for (size_t i = 0; i < townList.size(); ++i) {
        if (Town* town = GetTown(static_cast<int>(i))) town->RestartReward();
    }
}

}  // namespace legion
