// CtrHome: the lobby's screen controller: the 19-panel table, the screen switches and the status groups.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "game/ui/ButtonBase.h"
#include "game/ui/CtrBase.h"
#include "game/ui/PanelBase.h"
#include "game/ui/StatusBar.h"

namespace legion {

// Panel numbers the code opens by number; the others are opened only by lobby buttons.
enum PanelIndex : int {
    kPanelHome = 0,
    kPanelInventory = 3,
    kPanelGame = 11,
    kPanelArenaMain = 16,
    kPanelTown = 17,
    kPanelPvPMain = 18,
};

class CtrHome : public CtrBase, public engine::HookOwner {
  public:
    static constexpr int kPanelCount = 19;

    // Which status groups Click_Panel shows after opening a panel; keep leaves them as they are.
    struct StatusGroups {
        bool energe, gem, gold, stone, scroll, weapon;
        bool keep = false;
    };
    static const std::array<StatusGroups, kPanelCount> kPanelStatus;

    // Collaborators of other screens, wired by the scene; an unset one is skipped
    // (isInternetReachable counts as true, isLoggedIn falls back to the cloud-save object's flag).
    struct Hooks {
        std::function<void()> setFirstPurchase;     // PopupBonusPanel.SetFirstPurchase
        std::function<void()> initInventoryPanel;   // PanelInventory.InitInventoryPanel("")
        std::function<bool()> isInternetReachable;  // the device's internet reachability
        std::function<bool()> isLoggedIn;           // the backend client's login state
        LEGION_HOOKS(setFirstPurchase, initInventoryPanel, isInternetReachable, isLoggedIn)
    };
    Hooks hooks;
    void ForEachHook(const engine::HookVisitor& visit) const override { hooks.ForEach(visit); }

    // Scene values.
    engine::Ref<StatusBar> statusBar;
    std::array<engine::Ref<PanelBase>, kPanelCount> panelBase{};
    std::vector<engine::Ref<ButtonBase>> listBtnNetwork;  // the buttons that need the backend
    // Index of the panel last opened through the controller.
    int panelNum = 0;

    // The first controller becomes CtrBase::instance; this one becomes the holder's current.
    void Awake() override { CtrBase::Awake(); }
    // Click_Panel(0) (ignored: panelNum starts at 0), then SetHome.
    void Start() override;

    // The panel switch of the lobby buttons: nothing when num is the current panel; else closes the
    // current panel (its base Close returns to home or town), opens num and sets num's status groups.
    void Click_Panel(int num);
    void SetHome();
    void SetTown();
    void SetHomeFromTown();
    void SetArenaModeMain();
    void SetPvPModeMain();
    void SetGame();
    // Closes the current panel (virtual Close), then shows the energy, gem and gold groups.
    void HidePanel();
    // Deactivates every panel directly (no Close, no slide), then closes the field selection panel.
    void HideAllPanel();
    void SetStatus(bool isEnerge, bool isGem, bool isGold, bool isStone, bool isScroll, bool isWeapon);
    // Online buttons: none interactable without internet; otherwise interactable while logged in.
    void UpdateBtnNetworl();
    void RewardPanel() {}

    // DragManager.isField; without a camera controller in the scene the lobby stays on the field.
    static bool IsField();

  private:
    PanelBase* Panel(int num) const;
    void OpenPanel(int num);
    void ClosePanel(int num);
    // The quest banner (QuestManager's instance; none: nothing).
    static void UpdateQuestPanel();
    static void CloseQuestPanel();
    static void Call(const std::function<void()>& hook) {
        if (hook) hook();
    }
};

}  // namespace legion
