// PanelTown: the town screen: the shown town's slot cards, the selected building and the build list.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/ui/PanelBase.h"

namespace legion {

class Town;
class TownBuilding;

// A slot card (a copy of townSlot) has the children: 0 its face, 1 the icon, 2 the notification mark
// (the building's notifi), "Arrow" the tutorial anchor. A build list entry (a copy of buildSlot) has
// "Name", "Desc", "Icon" and, as its fifth child, the build button. The level, worker and build
// buttons carry their cost text on their third child. The panel shows costs and enables only what
// the balance covers; the rules and the paying are the town's.
class PanelTown : public PanelBase {
  public:
    // The panel that woke last.
    static inline engine::Ref<PanelTown> instance;

    // Scene values.
    engine::Ref<engine::GameObject> townSlot;       // slot card template (inactive)
    engine::Ref<engine::GameObject> townGridPanel;  // the cards' container
    std::shared_ptr<engine::Sprite> emptyImg, noneImg;
    engine::Ref<engine::Text> infoName, infoDesc, infoGrade, infoPeople;
    engine::Ref<engine::Image> infoImg, lvCostImg;
    engine::Ref<engine::Button> lvBtn, peopleBtn, rewardBtn;
    engine::Ref<engine::GameObject> townPopup;      // the build list popup
    engine::Ref<engine::GameObject> buildSlot;      // build list entry template (inactive)
    engine::Ref<engine::GameObject> buildPopPanel;  // the entries' container
    // What the camera focus adds to a slot's position so that the slot shows at the screen's centre
    // (the town camera's position minus the ground point it looks at).
    engine::Vec3 focusOffset{0, 25, 28};

    // State.
    int curSelectIdx = -1;
    int prevIdx = -1;

    static constexpr const char* kTutorialTownBtn = "tutorialTownBtn";
    static constexpr const char* kTutorialTownSlot = "tutorialTownSlot";
    static constexpr const char* kNotAvailableTerm = "TownNotAvailable";

    void Awake() override { instance = this; }
    // Hides the town button's tutorial arrow, rebuilds the cards, then the base Open.
    void Open() override;

    void InitPanel(int curidx);
    void UpdateInfo();
    void OnClickBtn(int slotIdx);
    void OpenBuildPanel(int slotIdx);
    void ClosePopup();
    void UpdatePanel();
    void SetCamera() {}

    // The town the panel shows (TownManager's current town), or nullptr.
    static Town* ShownTown();
    // The label of a cost on a button's third child.
    static void SetCost(engine::Button* button, int cost);

  private:
    void MakeCard(Town& town, int slot);
    void ShowNoSelection();
};

}  // namespace legion
