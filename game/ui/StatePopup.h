// StatePopup: spends a hero's stat points (one per grade) on its eight stat kinds; free to spend, free to
// reset.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelBase.h"

namespace legion {

class PanelHeroPopup;
class PanelInventory;

// The hero is looked up in the current roster (the arena roster during a run). The points go into
// the hero's HeroAbillity.state at once and reach the record with the next roster save.
class StatePopup : public PanelBase, public engine::HookOwner {
  public:
    StatePopup() = default;
    // Out of line: copying the links needs the complete linked types.
    StatePopup(const StatePopup& o);
    // One stat row: the value text and the raise button.
    struct StateSlot {
        engine::Ref<engine::Text> value;
        engine::Ref<engine::Button> button;
    };

    // The popup that woke last.
    static inline engine::Ref<StatePopup> instance;

    // Panels refreshed when the popup closes; those not built yet are reached through hooks.
    struct Hooks {
        std::function<void()> updateSelectPanel;  // PanelSelect::UpdateInfo(false) when shown
        LEGION_HOOKS(updateSelectPanel)
    };
    Hooks hooks;
    void ForEachHook(const engine::HookVisitor& visit) const override { hooks.ForEach(visit); }

    // Scene values.
    std::vector<StateSlot> stateSlotList;  // eight rows in the hero's point order
    engine::Ref<engine::Text> textremain;
    engine::Ref<PanelBase> panelHero;  // the roster panel (a PanelHero)
    engine::Ref<PanelHeroPopup> panelUnit;
    engine::Ref<PanelInventory> panelInven;

    // Working state.
    std::vector<int> stateList;
    int remainPoint = 0;
    int curHeroIdx = -1;

    void Awake() override;

    // The base Open, then the rows of that hero.
    void OpenWithHero(int heroIdx);
    void UptatePanel(int heroIdx);
    // Spends one point on row idx (the button is shown only while points remain; refused without).
    void OnStateUP(int idx);
    // Every point of the hero back to 0.
    void Reset();
    // Loads the hero into the working state without drawing; whether points remain.
    bool CheckRemainPoint(int heroIdx);
    // Refreshes the open panels and hides itself; the lobby screen stays as it is.
    void Close() override;

    // A row's value: "3 (+4.5)" for three points worth 1.5 each.
    static std::string ValueText(int points, float perPoint);

  private:
    // Loads the working state; false (logged) when the hero or its stat block is missing.
    bool Load(int heroIdx);
    void WriteBack();
};

}  // namespace legion
