// Town: one town: its row of building slots, the templates it offers, its hall and its scenery.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/flow/TownBuilding.h"

namespace legion {

// One building slot; no behaviour. The building placed on it is the slot object's first child.
class TownGrid : public engine::Component {
  public:
    int gridIdx = 0;                              // the slot's position in its town's list
    engine::Ref<engine::GameObject> curBuilding;  // the building standing on it, or none
};

// Slot 0 holds the hall; the hall's grade + 1 slots are usable. A town's buildings produce whether
// it is shown or not: hiding it only switches off their renderers and colliders. Costs are read
// from this town's record lists (curTownIdx); the operations do not test the balance (the panels
// offer only what is covered).
class Town : public engine::Behaviour {
  public:
    // Scene values.
    std::vector<engine::Ref<TownGrid>> townGrid;                 // the slots in slot order
    std::vector<engine::Ref<engine::GameObject>> townBuildings;  // the templates it can build (inactive)
    engine::Ref<engine::GameObject> hall;                        // the hall's template (inactive)
    std::vector<engine::Ref<engine::GameObject>> disableList;    // scenery shown only with this town
    int curTownIdx = 0;
    // The box the town's ground, buildings and figures stand in, in this object's space: the town's
    // looks update while it can be in the world camera's view (TownSight).
    engine::Vec3 sightCentre{0, 5, -1};
    engine::Vec3 sightHalfExtents{17, 5, 10};

    static constexpr int kBuildCost = 3;         // scrolls
    static constexpr int kHallStepCost = 10;     // gems
    static constexpr int kGradeStepExtra = 3;    // scrolls above the current grade
    static constexpr int kWorkerBase = 30;       // rubies
    static constexpr int kWorkerPerWorker = 10;  // rubies per worker already there

    // Numbers the slots.
    void Init();
    // The hall, when the town first becomes active.
    void Start() override { InitTown(); }
    void InitTown();

    // Places a copy of `townBuilding` (a template) on the slot: the hall's form.
    void BuildTownBuilding(engine::GameObject* townBuilding, int slotIdx);
    // The player builds template townBuildings[idx] of kind buildNum on an empty slot.
    void BuildTownBuilding(int buildNum, int slotIdx, int idx);
    // A grade step (gems for the hall, scrolls otherwise) and a worker (rubies).
    void LvUpTownBuilding(int buildNum, int slotIdx);
    void PeopleTownBuilding(int buildNum, int slotIdx);
    int BuildCost(int buildNum, int slotIdx) const;
    int LvUpCost(int buildNum, int slotIdx) const;
    int PeopleUpCost(int buildNum, int slotIdx) const;
    bool CheckLvUpCost(int buildNum, int slotIdx) const;
    bool CheckPeopleUpCost(int buildNum, int slotIdx) const;

    // Shows or hides the scenery and the buildings' renderers and colliders.
    void EnableList(bool enable);
    // Places the record's buildings again (after a load); kinds without a template are skipped.
    void UpdateTownBuilding();
    void RestartReward();
    // Every building removed.
    void ClearTownBuilding();

    // Slots 0 to the hall's grade, at most all of them.
    int UsableSlots() const;
    // The building standing on a slot, or nullptr.
    TownBuilding* BuildingAt(int slotIdx) const;
    TownGrid* Slot(int slotIdx) const;

  private:
    // Algorithm of placement: copy, light links, parent, Active.
    engine::GameObject* Place(const engine::GameObject& tmpl, int slotIdx);
    void PlayBuildingSound() const;
    void RefreshPanel(int slotIdx) const;
};

}  // namespace legion
