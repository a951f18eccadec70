// TownManager: the towns: their sheet rows, which are open, which is shown, and opening the next.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/data/Sheets.h"

namespace legion {

class PanelTown;
class Town;

// All towns stand at one place; only the shown one is visible, every one produces. Town 0 is open
// from the start; towns up to maxTownIdx open one after the other for newTownCost scrolls.
class TownManager : public engine::Behaviour {
  public:
    TownManager() = default;
    // Out of line: copying the panel link needs the complete panel type.
    TownManager(const TownManager& o);

    // The singleton; the first one to wake keeps it.
    static inline engine::Ref<TownManager> instance;

    // Scene values.
    std::shared_ptr<const Building> buildingData;
    std::vector<engine::Ref<engine::GameObject>> townList;    // each carries a Town; index = town number
    std::vector<engine::Ref<engine::Transform>> townListBtn;  // the tabs; a tab's fourth child marks it
    engine::Ref<PanelTown> panelTown;
    int newTownCost = 10;
    engine::Ref<engine::Button> newTownBtn;      // the new-town popup's confirm button
    engine::Ref<engine::GameObject> popUpPanel;  // the new-town popup
    int maxTownIdx = 2;
    engine::Ref<engine::GameObject> addBtn;
    // Where the shown town stands under its parent.
    static constexpr engine::Vec3 kTownLocalPos{4.79f, 0, 0};

    // State.
    int curTownIdx = 0;
    engine::Dictionary<std::string, BuildingData> buildingDic;
    engine::Ref<engine::GameObject> curActiveTown;

    void Awake() override;
    void OnDestroy() override;

    // Start-up (the sheet loader): tabs, the rows by buildingname, the towns' slots and templates.
    void Init();
    // Tab i shows while i <= curTownOpenIdx; the add button while another town can open.
    void TownBtnUpdate();
    void UpdateTownBuilding();
    // Shows town idx (every other hidden) and clears the town panel's selection. A number outside
    // the town list is refused (logged).
    void SetTown(int idx);
    void PopupTownPanel();
    void ClosseTownPanel();
    // Opens the next town for newTownCost scrolls and shows it; refused (logged) past maxTownIdx.
    void OpenNextTown();
    bool CheckNextTownOpen() const;
    // After a record reset: every town holds its hall only.
    void ResetTownBuilding();
    void RewardRestartAll();
    void OpenTown(int) {}

    // The row of a buildingname, or nullptr.
    const BuildingData* Row(const std::string& key) const;
    Town* GetTown(int idx) const;
    Town* CurrentTown() const { return GetTown(curTownIdx); }
};

}  // namespace legion
