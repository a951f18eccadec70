// Town: placing buildings, the player's construction, grade and worker steps, costs and visibility.
#include "game/flow/Town.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/visual/ShapeRenderer.h"
#include "game/data/SaveManager.h"
#include "game/flow/LightmapConnection.h"
#include "game/flow/PanelTown.h"
#include "game/flow/QuestManager.h"
#include "game/flow/RewardManager.h"
#include "game/flow/TownManager.h"
#include "game/flow/TownRecord.h"
#include "game/ui/AudioManager.h"

namespace legion {

using engine::GameObject;

namespace {

// Puts copies of building templates on the town's slots and keeps them in step with TownRecord,
// where kind -1 marks an empty slot. A new construction writes the record first and then lets
// Place make the copy; UpdateTownBuilding goes the other way and rebuilds the slots from the
// record. Grade and worker steps leave the placed copy alone: they work out the price, pay, raise
// the record's number and refresh the panel. One slot index serves townGrid and the record alike,
// and slot 0 has its own price and currency for grade steps.
void QuestCheck(std::string_view text) {
    if (QuestManager* quests = QuestManager::instance) quests->CheckQuest(text);
}

// Links `copy`'s renderer to the light of `source`'s, when the source has one.
void LinkLight(GameObject& copy, const GameObject& source) {
    auto* from = source.GetComponent<engine::Renderer>();
    if (!from) return;
    // The copy may have brought this component along from its template; reusing it avoids adding a
    // second one.
    auto* link = copy.GetComponent<LightmapConnection>();
    if (!link) link = copy.AddComponent<LightmapConnection>();
    link->connectedRenderer = from;
}

}  // namespace

void Town::Init() {
    // An unset entry is skipped but still counts, so gridIdx equals the position in townGrid that
    // Slot expects.
    for (size_t i = 0; i < townGrid.size(); ++i) {
        if (TownGrid* slot = townGrid[i].get()) slot->gridIdx = static_cast<int>(i);
    }
}

void Town::InitTown() {
    // Uses the template overload, so the hall appears without sound, payment or a change to the
    // record.
    if (hall) BuildTownBuilding(hall.get(), 0);
}

// Gives null both for an index out of range and for an unset entry, so callers need a single test.
TownGrid* Town::Slot(int slotIdx) const {
    if (slotIdx < 0 || static_cast<size_t>(slotIdx) >= townGrid.size()) return nullptr;
    return townGrid[static_cast<size_t>(slotIdx)].get();
}

TownBuilding* Town::BuildingAt(int slotIdx) const {
    TownGrid* slot = Slot(slotIdx);
    GameObject* building = slot ? slot->curBuilding.get() : nullptr;
    return building ? building->GetComponent<TownBuilding>() : nullptr;
}

int Town::UsableSlots() const {
    // Slot 0's grade opens the slots: grade 3 gives 4 of them, and with 6 in townGrid a grade of 9
    // still gives 6.
    int open = TownRecord::Info(curTownIdx, 0).grade + 1;
    return std::min(open, static_cast<int>(townGrid.size()));
}

// Every build path ends here. The slot's old children go before the copy is made, so the new
// building takes their place. Null means there was no such slot and nothing was changed.
GameObject* Town::Place(const GameObject& tmpl, int slotIdx) {
    TownGrid* slot = Slot(slotIdx);
    if (!slot) {
        engine::Debug::LogWarning("Town {}: no slot {} to build on", curTownIdx, slotIdx);
        return nullptr;
    }
    engine::Transform* at = slot->transform();
    // Runs from the last child down, so a removal cannot shift the indices still to be visited.
    for (int i = at->childCount() - 1; i >= 0; --i) engine::Destroy(at->GetChild(i)->gameObject());
    GameObject* copy = engine::Instantiate(tmpl, at);
    copy->transform()->SetLocalPosition({0, 0, 0});
    // The copy takes the template's baked light, and so does each direct child whose counterpart
    // in the template is drawn.
    LinkLight(*copy, tmpl);
    // Children are paired by index, and the smaller count keeps both lookups in range should the
    // two differ.
    int children = std::min(copy->transform()->childCount(), tmpl.transform()->childCount());
    for (int i = 0; i < children; ++i)
        LinkLight(*copy->transform()->GetChild(i)->gameObject(),
                  *tmpl.transform()->GetChild(i)->gameObject());
    slot->curBuilding = copy;
    auto* building = copy->GetComponent<TownBuilding>();
    // Set before SetActive and Active, so the building already knows its slot when it starts
    // working.
    if (building) building->curGridIdx = slotIdx;
    copy->SetActive(true);
    if (building) building->Active();
    return copy;
}

void Town::BuildTownBuilding(GameObject* townBuilding, int slotIdx) {
    if (!townBuilding) return;
    GameObject* copy = Place(*townBuilding, slotIdx);
    if (!copy) return;
    // A town other than the current one gets its building too, but with the renderers off until
    // EnableList turns them on.
    bool shown = curTownIdx == TownRecord::CurTown();
    for (engine::Renderer* r : copy->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(shown);
}

void Town::PlayBuildingSound() const {
    RewardManager* reward = RewardManager::instance;
    if (reward) AudioManager::PlaySound(reward->buildingSound, {}, 0);
}

void Town::RefreshPanel(int slotIdx) const {
    PanelTown* panel = PanelTown::instance;
    if (!panel) return;
    if (slotIdx == 0) {
        panel->InitPanel(0);
    } else {
        panel->OnClickBtn(slotIdx);
    }
}

void Town::BuildTownBuilding(int buildNum, int slotIdx, int idx) {
    PlayBuildingSound();
    // A taken slot ends the call before anything is written or paid, so a repeated press costs
    // nothing more.
    if (TownRecord::Kind(curTownIdx, slotIdx) != -1) return;
    // Template and slot are checked before SetKind; otherwise a failed build would leave a kind in
    // the record with no building on the slot.
    if (idx < 0 || static_cast<size_t>(idx) >= townBuildings.size() ||
        !townBuildings[static_cast<size_t>(idx)] || !Slot(slotIdx)) {
        engine::Debug::LogWarning("Town {}: no template {} or slot {} to build", curTownIdx, idx, slotIdx);
        return;
    }
    if (!TownRecord::SetKind(curTownIdx, slotIdx, buildNum)) return;
    // Starting at 1 makes the first grade step of an ordinary slot cost 1 + kGradeStepExtra.
    if (BuildingInfo* info = TownRecord::InfoSlot(curTownIdx, slotIdx)) info->grade = 1;
    QuestCheck("Building construction");
    Place(*townBuildings[static_cast<size_t>(idx)], slotIdx);
    if (PanelTown* panel = PanelTown::instance) panel->OnClickBtn(slotIdx);
    if (SaveManager* save = SaveManager::instance) save->UseScroll(BuildCost(buildNum, slotIdx));
}

void Town::LvUpTownBuilding(int buildNum, int slotIdx) {
    PlayBuildingSound();
    if (TownRecord::Kind(curTownIdx, slotIdx) == -1) return;
    BuildingInfo* info = TownRecord::InfoSlot(curTownIdx, slotIdx);
    if (!info) return;
    QuestCheck("Building grade up");
    // Taken before the grade rises, because LvUpCost reads it from the record: a step from grade 2
    // costs 2 + kGradeStepExtra, and asking afterwards would charge for grade 3. The balance is
    // not tested here; CheckLvUpCost is the matching test.
    int cost = LvUpCost(buildNum, slotIdx);
    if (SaveManager* save = SaveManager::instance) {
        save->AddMission(MissionNumber::BuildingLv, 1);
        // The hall is paid for in gems and other slots in scrolls. CheckLvUpCost makes the same
        // choice, so the two must change together.
        if (slotIdx == 0) {
            save->UseGem(cost);
        } else {
            save->UseScroll(cost);
        }
    }
    // A negative grade counts as 0: -1 becomes 1, while 3 becomes 4.
    info->grade = std::max(info->grade, 0) + 1;
    RefreshPanel(slotIdx);
}

void Town::PeopleTownBuilding(int buildNum, int slotIdx) {
    PlayBuildingSound();
    if (TownRecord::Kind(curTownIdx, slotIdx) == -1) return;
    BuildingInfo* info = TownRecord::InfoSlot(curTownIdx, slotIdx);
    if (!info) return;
    // Read before lv rises, as the price depends on it: at lv 4 it is 4 x kWorkerPerWorker +
    // kWorkerBase.
    int cost = PeopleUpCost(buildNum, slotIdx);
    SaveManager* save = SaveManager::instance;
    if (save) save->AddMission(MissionNumber::BuildingLv, 1);
    QuestCheck("Building level up");
    if (save) save->UseRuby(cost);
    info->lv = std::max(info->lv, 0) + 1;
    // Comes last so that the panel is refreshed with the raised level and the payment already
    // made.
    RefreshPanel(slotIdx);
}

int Town::BuildCost(int, int) const {
    return kBuildCost;
}

int Town::LvUpCost(int, int slotIdx) const {
    // The hall's price is flat, whereas that of other slots grows by one with each grade.
    if (slotIdx == 0) return kHallStepCost;
    return TownRecord::Info(curTownIdx, slotIdx).grade + kGradeStepExtra;
}

int Town::PeopleUpCost(int, int slotIdx) const {
    return kWorkerPerWorker * TownRecord::Info(curTownIdx, slotIdx).lv + kWorkerBase;
}

bool Town::CheckLvUpCost(int buildNum, int slotIdx) const {
    SaveManager* save = SaveManager::instance;
    if (!save) return false;
    int have = slotIdx == 0 ? save->severData.gem : save->severData.remainScroll;
    return have >= LvUpCost(buildNum, slotIdx);
}

bool Town::CheckPeopleUpCost(int buildNum, int slotIdx) const {
    SaveManager* save = SaveManager::instance;
    return save && save->severData.ruby >= PeopleUpCost(buildNum, slotIdx);
}

void Town::EnableList(bool enable) {
    for (const engine::Ref<GameObject>& go : disableList) {
        if (go) go->SetActive(enable);
    }
    for (const engine::Ref<TownGrid>& slot : townGrid) {
        if (!slot || slot->transform()->childCount() == 0) continue;
        GameObject* first = slot->transform()->GetChild(0)->gameObject();
        // Only renderers and sphere colliders are switched, so the building object itself stays
        // active while its town is hidden, unlike the objects of disableList.
        for (engine::Renderer* r : first->GetComponentsInChildren<engine::Renderer>(true))
            r->SetEnabled(enable);
        for (engine::SphereCollider* c : first->GetComponentsInChildren<engine::SphereCollider>(true))
            c->SetEnabled(enable);
    }
}

void Town::UpdateTownBuilding() {
    for (size_t s = 0; s < townGrid.size(); ++s) {
        int kind = TownRecord::Kind(curTownIdx, static_cast<int>(s));
        if (kind == -1) continue;
        const GameObject* tmpl = nullptr;
        for (const engine::Ref<GameObject>& t : townBuildings) {
            auto* b = t ? t->GetComponent<TownBuilding>() : nullptr;
            // Matches on the template's own buildingIdx, not on its position in townBuildings; if
            // two templates share a number, the later one is used. A kind without a template
            // leaves the slot as it stands.
            if (b && b->buildingIdx == kind) tmpl = t.get();
        }
        if (tmpl) Place(*tmpl, static_cast<int>(s));
    }
}

void Town::RestartReward() {
    for (size_t s = 0; s < townGrid.size(); ++s) {
        // Empty slots and objects without a TownBuilding come back as null and are passed over.
        if (TownBuilding* b = BuildingAt(static_cast<int>(s))) b->RewardRestart();
    }
}

// Clears the slots only. The record keeps its kinds and grades, so UpdateTownBuilding can put the
// buildings back.
void Town::ClearTownBuilding() {
    for (const engine::Ref<TownGrid>& slot : townGrid) {
        if (!slot) continue;
        engine::Transform* at = slot->transform();
        for (int i = at->childCount() - 1; i >= 0; --i) engine::Destroy(at->GetChild(i)->gameObject());
        // Reset together with the children, so BuildingAt finds nothing on a cleared slot.
        slot->curBuilding = nullptr;
    }
}

}  // namespace legion
