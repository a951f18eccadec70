// PanelSelect: the small panel over a squad tapped on the board: the hero's readout and its actions.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/ui/HeroReadout.h"

namespace legion {

class UnitSet;
class PanelArenaInventory;
class StatePopup;
class PanelHero;
class PanelItemPopupIngame;

// It follows its root on screen: the point 1.5 above the root through the field camera, in screen
// pixels, as its local position (its canvas counts one unit per pixel from the lower left). Actions
// by mode: none in PvP; the upgrade in arena points in an arena run; level-up, stat points and
// taking the squad off the board in the lobby. Buttons whose cost is not covered are disabled.
class PanelSelect : public engine::Behaviour {
  public:
    PanelSelect() = default;
    // Out of line: copying the links needs the complete linked types.
    PanelSelect(const PanelSelect& o);

    // The first panel that wakes.
    static inline engine::Ref<PanelSelect> instance;

    // Scene values.
    engine::Ref<engine::GameObject> panelTrans;  // the shown part
    engine::Ref<engine::RectTransform> rectT;
    engine::Ref<engine::Transform> root;
    engine::Ref<UnitSet> curHero;
    int prevHeroInx = -1;
    // The readout: unitGradeType, unitName, gradeText (unitGrade), unitTypeText (unitType),
    // unitTypeDesc (unitDesc), unitTypeImage (unitTypeIcon), the tribe chips, skillText (skillName),
    // skillDesc, skillImage (skillIcon), the ten stats and itemSlot1-3 (itemSlots; each with a lock
    // "Equiped" and a highlight "Select"). No level, grade points or marks.
    HeroReadout readout;
    engine::Ref<engine::GameObject> btnSet;
    engine::Ref<engine::Button> upgradeBtn, lvBtn, stateBtn, removeBtn;  // stateBtn's second child: marker
    engine::Ref<engine::Image> gradeImg;
    std::shared_ptr<engine::Sprite> gradeImg0, gradeImg1;  // lobby, arena
    engine::Ref<engine::Text> gradeCostText, levelCostText;
    engine::Ref<engine::GameObject> weaponInfo;
    engine::Ref<PanelArenaInventory> panelArenaInventory;
    engine::Ref<StatePopup> statePopup;
    engine::Ref<PanelHero> panelhero;
    engine::Ref<PanelItemPopupIngame> panelItemPopup;

    static constexpr float kLift = 1.5f;
    static constexpr float kPunchScale = 1.2f;
    static constexpr float kPunchSeconds = 0.4f;

    // Becomes the instance (first wins), starts closed and lets the popups it opens redraw it.
    void Awake() override;
    void Update() override { UpdatePos(); }

    void Open(engine::Transform* root_, UnitSet* curUnit);
    void Close();
    bool IsShown() const { return panelTrans && panelTrans->activeSelf(); }
    void UpdatePos();
    void UpdateInfo(bool isUptateUnitPanel);
    void UpdateBtns();
    void OnUpgradeBtn(int curSelectHero);
    void OnLevelUpBtn(int curSelectHero);
    void OnRemoveBtn(int curSelectHero);
    void OnOpenWeaponInfo(int idx, engine::GameObject* gridSlot);
    void OnCloseWeaponInfo();
    void OpenEquip(int unitKey);
    void OnRemoveWeapon(int idx);

    // After the roster placed a squad (none: took one off): the panel closes, or follows the new
    // squad while it is shown.
    void OnSquadPlaced(UnitSet* squad);
    // The shown squad's hero key, or -1.
    int HeroKey() const;
};

}  // namespace legion
