// CtrHome: the panel table's switch, the screen switches and the online buttons.
#include "game/ui/CtrHome.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/battle/DragManager.h"
#include "game/flow/QuestManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/online/PlayFabSaveData.h"
#include "game/ui/PanelSelect.h"

namespace legion {

namespace {
// Keeps one current panel in panelNum and matches the status bar's groups to it. There are two
// ways to switch: Click_Panel closes the current panel through its own Close and takes the groups
// from kPanelStatus, while the Set methods for whole screens deactivate all panels with
// HideAllPanel and pass their own flags. In both, panelNum is written after the old panels are
// gone and before the new one opens. Collaborators such as the quest manager, the camera
// controller and the hooks are optional and are tested before use.
constexpr CtrHome::StatusGroups kNone{false, false, false, false, false, false};
constexpr CtrHome::StatusGroups kBasic{true, true, true, false, false, false};
constexpr CtrHome::StatusGroups kScroll{true, true, true, false, true, false};
}  // namespace

// energy, gem, gold, stone, scroll, weapon chest
const std::array<CtrHome::StatusGroups, CtrHome::kPanelCount> CtrHome::kPanelStatus = {{
    kBasic,                                            // 0 home
    {true, true, true, true, false, true},             // 1
    {true, true, true, false, true, false},            // 2 castles: the scrolls an unlock spends
    kBasic,                                            // 3 inventory (then rebuilt)
    kBasic,                                            // 4
    kNone,                                             // 5
    kNone,                                             // 6
    {false, true, true, false, false, false},          // 7
    kNone,                                             // 8
    kNone,                                             // 9
    {false, false, false, false, false, false, true},  // 10 keeps what the return set
    kNone,                                             // 11 battle
    kScroll,                                           // 12
    {true, true, true, true, false, false},            // 13
    kScroll,                                           // 14
    kNone,                                             // 15
    kNone,                                             // 16 arena main
    kNone,                                             // 17 town (after the bonus button refresh)
    kNone,                                             // 18 PvP main
}};

bool CtrHome::IsField() {
    return !DragManager::instance || DragManager::isField;
}

void CtrHome::Start() {
    Click_Panel(kPanelHome);
    SetHome();
}

// Returns null both for a number outside the table, logged as an error, and for an empty entry,
// logged as a warning; OpenPanel and ClosePanel then do nothing.
PanelBase* CtrHome::Panel(int num) const {
    if (num < 0 || num >= kPanelCount) {
        engine::Debug::LogError("CtrHome: no panel {}", num);
        return nullptr;
    }
    PanelBase* p = panelBase[num].get();
    if (!p) engine::Debug::LogWarning("CtrHome: panel {} is not set", num);
    return p;
}

void CtrHome::OpenPanel(int num) {
    if (PanelBase* p = Panel(num)) p->Open();
}

void CtrHome::ClosePanel(int num) {
    if (PanelBase* p = Panel(num)) p->Close();
}

void CtrHome::UpdateQuestPanel() {
    if (QuestManager* quests = QuestManager::instance) quests->UpdatePanel();
}

void CtrHome::CloseQuestPanel() {
    if (QuestManager* quests = QuestManager::instance) quests->ClosePanel();
}

// The range is checked before anything closes, so a wrong number leaves the current panel open.
void CtrHome::Click_Panel(int num) {
    if (num == panelNum) return;
    if (num < 0 || num >= kPanelCount) {
        engine::Debug::LogError("CtrHome::Click_Panel: no panel {}", num);
        return;
    }
    // The base Close already returns to home or town (panelNum 0 or 17, that panel open beneath).
    ClosePanel(panelNum);
    // Must follow ClosePanel, whose return to home or town sets panelNum itself. Going from 3 to
    // 12 in the lobby passes through 0 and ends at 12.
    panelNum = num;
    OpenPanel(num);
    const StatusGroups& s = kPanelStatus[num];
    if (num == kPanelTown) Call(hooks.setFirstPurchase);
    if (!s.keep) SetStatus(s.energe, s.gem, s.gold, s.stone, s.scroll, s.weapon);
    if (num == kPanelInventory) Call(hooks.initInventoryPanel);
}

// HideAllPanel has to run before OpenPanel, because it deactivates the home panel too. The other
// screen methods keep the same order.
void CtrHome::SetHome() {
    UpdateQuestPanel();
    UpdateBtnNetworl();
    HideAllPanel();
    panelNum = kPanelHome;
    OpenPanel(kPanelHome);
    SetStatus(true, true, true, false, false, false);
}

// Shows every group but the weapon chest, whereas Click_Panel with the town's number applies the
// table's row and hides them all.
void CtrHome::SetTown() {
    UpdateQuestPanel();
    Call(hooks.setFirstPurchase);
    HideAllPanel();
    panelNum = kPanelTown;
    OpenPanel(kPanelTown);
    if (DragManager* drag = DragManager::instance) drag->SetTownView();
    SetStatus(true, true, true, true, true, false);
}

// Without a game manager this is a plain return home. In PvP mode the home screen is set up first
// and then replaced by panel 18; if both mode flags are set, PvP main also wins, since it is
// tested last.
void CtrHome::SetHomeFromTown() {
    ZRGameManager* game = ZRGameManager::instance;
    bool arena = game && game->isArenaMode;
    if (!arena) {
        SetHome();
    } else {
        SetArenaModeMain();
    }
    // PvP is not arena mode, so SetHome has run first.
    if (game && game->isPvPMode) SetPvPModeMain();
    UpdateBtnNetworl();
    if (DragManager* drag = DragManager::instance) drag->SetFieldView();
}

void CtrHome::SetArenaModeMain() {
    HideAllPanel();
    panelNum = kPanelArenaMain;
    OpenPanel(kPanelArenaMain);
    CloseQuestPanel();
    UpdateBtnNetworl();
    SetStatus(false, false, false, false, false, false);
}

void CtrHome::SetPvPModeMain() {
    HideAllPanel();
    panelNum = kPanelPvPMain;
    OpenPanel(kPanelPvPMain);
    CloseQuestPanel();
    UpdateBtnNetworl();
    SetStatus(false, false, false, false, false, false);
}

void CtrHome::SetGame() {
    HideAllPanel();
    panelNum = kPanelGame;
    OpenPanel(kPanelGame);
    CloseQuestPanel();
    SetStatus(false, false, false, false, false, false);
}

// Leaves the stone, scroll and weapon chest groups as they were, and does not write panelNum
// itself.
void CtrHome::HidePanel() {
    ClosePanel(panelNum);
    if (StatusBar* bar = statusBar.get()) {
        bar->SetEnerge(true);
        bar->SetGem(true);
        bar->SetGold(true);
    }
}

// Does not touch panelNum, so a caller must set it next. Calling Close here instead would bring
// home or town back during the switch.
void CtrHome::HideAllPanel() {
    for (auto& p : panelBase) {
        if (PanelBase* panel = p.get()) panel->gameObject()->SetActive(false);
    }
    if (PanelSelect* select = PanelSelect::instance) select->Close();
}

// Six flags in a row are easy to swap; their order is that of the StatusGroups fields.
void CtrHome::SetStatus(bool isEnerge, bool isGem, bool isGold, bool isStone, bool isScroll, bool isWeapon) {
    StatusBar* bar = statusBar.get();
    if (!bar) return;
    bar->SetEnerge(isEnerge);
    bar->SetGem(isGem);
    bar->SetGold(isGold);
    bar->SetStone(isStone);
    bar->SetScroll(isScroll);
    bar->SetWeaponChest(isWeapon);
}

// Reads the connection and login state once per call, so a later login or loss of connection needs
// another call to reach the buttons. With neither a login hook nor a cloud-save object, the
// buttons are off.
void CtrHome::UpdateBtnNetworl() {
    bool reachable = !hooks.isInternetReachable || hooks.isInternetReachable();
    bool loggedIn = hooks.isLoggedIn ? hooks.isLoggedIn()
                                     : (PlayFabSaveData::instance && PlayFabSaveData::instance->isLogin);
    bool on = reachable && loggedIn;
    for (auto& b : listBtnNetwork) {
        if (ButtonBase* btn = b.get()) btn->interactable = on;
    }
}

}  // namespace legion
