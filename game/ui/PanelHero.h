// PanelHero: the lobby's hero roster: the sorted list of owned heroes, the selected hero's detail and its
// buttons.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/data/GameTypes.h"
#include "game/data/LegionManager.h"
#include "game/ui/HeroPortrait.h"
#include "game/ui/PanelBase.h"
#include "game/ui/StatePopup.h"

namespace legion {

class UnitSet;
class PanelHeroPopup;
class PanelInventory;

// All rules belong to LegionManager: the panel shows prices, enables the spending buttons by the
// balance and calls the roster's operations. A list slot (a copy of heroSlot) has the named
// children "Icon" (portrait image), "Portrait" (raw image of a portrait camera, when the scene has
// one for that position), "LvText", "GradeText", "Select", "Placed" and "Unplaced" (the frames
// shown while the hero is or is not on the board) and "Arrow" (tutorial anchor).
class PanelHero : public PanelBase {
  public:
    PanelHero() = default;
    // Out of line: copying the links needs the complete linked types.
    PanelHero(const PanelHero& o);
    struct sortHero {
        int dkey = 0;
        int lv = 0;
        int grade = 0;
    };

    // ---- Scene values ------------------------------------------------------------------------
    engine::Ref<engine::GameObject> heroPanel;  // list container
    engine::Ref<engine::GameObject> heroSlot;   // list slot template (inactive)
    engine::Ref<engine::Text> unitName, unitLv, unitGrade, unitType, unitDesc, unitGradeType;
    engine::Ref<engine::Image> unitTypeIcon, skillIcon;
    engine::Ref<engine::Image> unitPortrait;  // the large picture of the detail (under the 3D preview)
    engine::Ref<engine::Text> skillName, skillDesc;
    engine::Ref<engine::Slider> remainPointSlider;
    engine::Ref<engine::Text> remainPointText;
    // Tribe chips: child 0 the name text, child 1 the icon (UITooltipSlot::SetChip).
    engine::Ref<engine::GameObject> synergyPanel, synergySlot;
    // The skill area: children "Icon" (with the skill tooltip) and "Name".
    engine::Ref<engine::GameObject> skillSlot;
    // Equipment slots; each has a child "Equiped" shown while the slot is locked.
    engine::Ref<engine::Button> itemSlot1, itemSlot2, itemSlot3;
    // btnInsert's label is its child "Text".
    engine::Ref<engine::Button> btnInsert, btnInfo, lvBtn, gradeBtn, stateBtn;
    std::shared_ptr<engine::Sprite> insertBtnSel, insertBtnUnsel;
    engine::Ref<engine::Text> unitLvCost, unitGradeCost;
    engine::Ref<StatePopup> statePopup;
    engine::Ref<LegionManager> legionManager;  // falls back to LegionManager::instance
    // Per UNIYTYPE: icon and term; per UnitGradeType: colour (the roster's presentation tables).
    std::vector<std::shared_ptr<engine::Sprite>> unitTypeImageList;
    std::vector<std::string> unitTypeName = HeroPortrait::DefaultUnitTypeNames();
    std::vector<engine::Color> unitTypeColorList;
    engine::Ref<PanelHeroPopup> heroPopup;
    engine::Ref<PanelInventory> panelInventory;

    // ---- State -------------------------------------------------------------------------------
    engine::Dictionary<int, engine::Ref<engine::GameObject>> heroDic;
    int curHeroIdx = -1;

    static constexpr float kPunchScale = 1.2f;
    static constexpr float kPunchSeconds = 0.4f;

    // Rebuilds the list (selecting the first hero of the sorted list), then the base Open.
    void Open() override;
    // Hides the hero preview, then the base Close.
    void Close() override;

    void InitPanel();
    void OnHeroBtnClick(int key, bool isfirst, bool isJustinfo);
    void UpdateHeroSlot(int dKey);
    void UpdateHeroSlot();
    void OnInsert(int key);
    void OnRemoveRocate(int key);
    void OnLevelUp(int idx);
    void OnGradeUp(int idx);
    void OpenHeroPanel(int heroIdx);
    void OpenInventory(int key);
    void RemoveHero(int key);

    // Higher grade first, then higher level (the order of equal entries is not defined).
    static void SortHeroes(std::vector<sortHero>& list);
    // The roster's refresh calls (after a level-up, grade-up, grade point, sale) reach this panel.
    void BindRoster(LegionManager& legion);

  private:
    LegionManager* Legion() const;
    engine::GameObject* MakeSlot(int key, engine::GameObject* hero, int position);
    void SetSelectMark(int key, bool shown);
    void UpdateButtons();
    void UpdateDetail(int key, engine::GameObject* hero);
    void UpdateTribes(engine::GameObject* hero);
    void UpdateItems(int key, engine::GameObject* hero);
    static void Punch(engine::Transform* t);
};

}  // namespace legion
