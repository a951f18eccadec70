// PanelHeroPopup: everything about one hero, with level-up, grade-up, stat points and sale; and the card
// grid of several heroes obtained at once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/LegionManager.h"
#include "game/ui/HeroReadout.h"

namespace legion {

class PanelHero;
class PanelInventory;
class PopupOkCancle;
class StatePopup;

// A plain popup, not a lobby panel: opening and closing it leaves the lobby screen as it is. The
// spending buttons are enabled by the balance; the roster operations do not test it.
class PanelHeroPopup : public engine::Behaviour {
  public:
    PanelHeroPopup() = default;
    // Out of line: copying the links needs the complete linked types.
    PanelHeroPopup(const PanelHeroPopup& o);
    static constexpr float kPopFrom = 0.7f;
    static constexpr float kPopTo = 0.8f;
    static constexpr float kPopSeconds = 0.4f;  // real time
    static constexpr float kCardScale = 0.5f;

    HeroReadout readout;
    HeroMarks marks;
    engine::Ref<engine::Transform> popupPanel;              // plays the opening scale
    engine::Ref<engine::Button> lvBtn, gradeBtn, StateBtn;  // StateBtn's second child: points left
    engine::Ref<engine::Text> unitLvCost, unitGradeCost;
    engine::Ref<engine::Button> sellBtn;  // asks through the confirmation popup; the sale is final
    engine::Ref<PopupOkCancle> okCanclePopup;
    engine::Ref<StatePopup> statepopup;
    engine::Ref<PanelHero> panelHero;
    engine::Ref<PanelInventory> panelInventory;
    // The card grid: card template (carrying a PanelPopupUnit), its container and the grid's root.
    engine::Ref<engine::GameObject> heroPopupSlot, heroPopupSlotTran, heroPopupSlotTran2;

    int curSelectHero = -1;
    std::vector<int> curSelectHeroList;

    // An owned hero; item slots usable with weaponActive, the buttons shown for UnitGetType::None.
    void OpenWithHero(int heroIdx, bool weaponActive, UnitGetType isUpgrade);
    // A kind from its template (a hero not owned): no buttons, three empty disabled item slots.
    void OpenWithHeroString(const std::string& heroIdx);
    // One half-scale card per hero, each with its own mark and preview slot.
    void OpenWithHeroList(const std::vector<int>& heroIdx, const std::vector<UnitGetType>& isUpgrade,
                          bool weaponActive);
    void CloseHeroList();
    void ClosePanel();
    void UpdateHeroPanel(bool weaponActive, UnitGetType upgradeType);
    void UpdateBtns(UnitGetType isUpgrade);
    void OnLevelUp(int idx);
    void OnGradeUp(int idx);
    // Pays heroEnhGrade x 5 gems and removes the hero; nothing for a hero no longer in the roster.
    void OnSell(int idx);
    // The sale's question; its OK sells.
    void AskSell();
    // Switches the lobby to the equipment panel for the hero.
    void OpenInventory(int key);
    void HideSideBtn();
    void UpdateMark(UnitGetType upgradeType, std::shared_ptr<engine::Sprite> sprite) {
        marks.Show(upgradeType, sprite);
    }

  private:
    void PopIn();
    static void Punch(engine::Transform* t);
};

}  // namespace legion
