// OverlayLv: the level label of a placed squad (level, grade, equipped items), shown outside battles.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace legion {

class UnitSet;

// Parts by name: "LvText", "GradeText", item icons "Items/Item0" .. "Items/Item2" (one level down, so that
// hiding and showing the label's children keeps empty icons hidden). The label hides while
// a battle plays and destroys itself once its squad is gone.
class OverlayLv : public engine::Behaviour {
  public:
    OverlayLv() = default;
    // Out of line: copying the links needs the complete linked types.
    OverlayLv(const OverlayLv& o);

    engine::Ref<engine::GameObject> unit;  // the squad root followed; cleared before the label is destroyed
    engine::Ref<UnitSet> unitSet;
    engine::Ref<engine::Text> textLv;
    engine::Ref<engine::Text> textGrade;
    engine::Ref<engine::Image> item0;
    engine::Ref<engine::Image> item1;
    engine::Ref<engine::Image> item2;
    engine::Ref<engine::GameObject> thisObj;
    engine::Ref<engine::RectTransform> rectT;
    engine::Ref<engine::CanvasGroup> canvasG;
    bool isInit = false;

    void SetUnit(engine::GameObject* tgtUnit);
    // "Lv. " + level, the grade, and the squad's three items (roster items for the player's squads,
    // the squad's own for a PvP opponent's, none for other enemies).
    void UpdateLvInfo();
    // Shows or hides every child of the label.
    void ActiveImage(bool isActive);

    void FixedUpdate() override;

  private:
    void FindParts();
};

}  // namespace legion
