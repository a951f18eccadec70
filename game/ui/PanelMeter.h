// PanelMeter: the battle's damage meter of one side: a row per squad with portrait, name, total and share,
// best first.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/flow/MeterManager.h"

namespace legion {

class UnitSet;

// A row (a copy of damageSlot) has children: 0 the portrait image, 1 the name text, 2 a group whose
// child 0 is the share bar (a slider from 0 to 1) and child 4 the value text. Rows are made once per
// squad and kept for the whole battle, also for squads that have died.
class PanelMeter : public engine::Behaviour {
  public:
    // The last meter that woke.
    static inline engine::Ref<PanelMeter> instance;

    static constexpr float kRedrawSeconds = 0.5f;  // real time between redraws
    static constexpr engine::Vec2 kBigSize{260, 450};
    static constexpr engine::Vec2 kSmallSize{260, 250};

    struct sortItem {
        UnitSet* unit = nullptr;
        engine::GameObject* obj = nullptr;
        float value = 0;
    };

    // The side's damage table of the meter service (handed over when it clears the meters; not
    // owned, transient entries).
    const std::vector<MeterManager::Entry>* dic = nullptr;
    // Squad to its row, keyed by the identity of the table's handle to the squad, which outlives
    // the squad: a squad that dies keeps its row (and a later squad at the same address gets its own).
    engine::Dictionary<const void*, engine::Ref<engine::GameObject>> dicPanel;
    static const void* RowKey(const engine::Ref<UnitSet>& unit) { return unit.lifeBlock().get(); }

    // Scene values.
    engine::Ref<engine::GameObject> damageSlot;  // the row template (inactive)
    engine::Ref<engine::GameObject> slotPanel;   // the row container
    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<engine::RectTransform> sizePanel;
    engine::Ref<engine::GameObject> upBtn, smallBtn;
    engine::Ref<engine::GameObject> synergyTrans;
    bool isBig = false;
    float oldTime = 0;  // unscaled time of the last redraw

    void Awake() override;

    // Redraws when more than 0.5 real seconds have passed since the last redraw, and only while
    // the meter is shown.
    void UpdateItems();
    // Builds missing rows, writes every row's text and bar and orders the rows by total.
    void InitUnitPanel();
    // Destroys every row.
    void ClearMeter();
    // Clears both sides' tables through the meter service, then this meter's rows.
    void InitMeter();

    // Button actions.
    void Open();
    void ClosePanel();
    void HidePanel();
    void SizeUp();
    void SizeSmall();
    void UpdatePowerText() {}

    // The row text of a total and its share of the side: "1,234.5 ( 61.7% )".
    static std::string ValueText(float value, float share);
    // Connects the meter service to the two meters: each damage record refreshes its side's meter,
    // and a clear empties both meters and hands each its side's table.
    static void Bind(MeterManager& meter, PanelMeter* playerMeter, PanelMeter* enemyMeter);

  private:
    engine::GameObject* MakeRow(const engine::Ref<UnitSet>& unit);
};

}  // namespace legion
