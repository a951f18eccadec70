// PanelSelect: following the squad, the readout, the mode's buttons and the item slot actions.
#include "game/ui/PanelSelect.h"

#include <array>

#include "engine/core/Debug.h"
#include "engine/tween/Tweens.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroItem.h"
#include "game/battle/HeroSynergy.h"
#include "game/battle/SynergyManager.h"
#include "game/battle/UnitSet.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/OverlayHPManager.h"
#include "game/ui/PanelArenaInventory.h"
#include "game/ui/PanelHero.h"
#include "game/ui/PanelItemPopupIngame.h"
#include "game/ui/PanelTools.h"
#include "game/ui/StatePopup.h"
#include "game/ui/UIOverlayLv.h"

namespace legion {

using engine::GameObject;
using paneltools::SetShown;

// Shows one squad's hero in a floating panel and keeps its buttons bound to that hero. Open stores
// the squad and its transform, and UpdateInfo then rebinds the buttons, fills the readout and lets
// UpdateBtns set the costs and the mode's buttons. The button handlers change the roster through
// LegionManager, then redraw or close the panel, while the popups redraw it through hooks that
// look up the static instance. UpdateInfo and UpdatePos do nothing while the panel is hidden, so
// it must be active before either is called.
PanelSelect::PanelSelect(const PanelSelect& o) = default;

namespace {

// False also when there is no game manager; with both mode checks false, the panel falls back to
// the lobby's buttons.
bool ArenaMode() {
    return ZRGameManager::instance && ZRGameManager::instance->isArenaMode;
}

bool PvPMode() {
    return ZRGameManager::instance && ZRGameManager::instance->isPvPMode;
}

// The popups the panel opens redraw it when they change the hero.
void Redraw(bool isUpdateUnitPanel) {
    if (PanelSelect* select = PanelSelect::instance) select->UpdateInfo(isUpdateUnitPanel);
}

}  // namespace

void PanelSelect::Awake() {
    // The hooks below go through the instance rather than through this object, so they redraw the
    // first panel even if a later one installed them.
    if (!instance) instance = this;
    Close();
    // Passing false leaves the roster panel alone; the other two popups pass true, so it selects
    // the hero again as well.
    if (StatePopup* stats = statePopup.get()) stats->hooks.updateSelectPanel = [] { Redraw(false); };
    if (PanelArenaInventory* picker = panelArenaInventory.get()) {
        picker->hooks.updateSelectPanel = [] { Redraw(true); };
        picker->hooks.closeWeaponInfo = [] {
            if (PanelSelect* select = PanelSelect::instance) select->OnCloseWeaponInfo();
        };
    }
    if (PanelItemPopupIngame* popup = panelItemPopup.get())
        popup->hooks.updateSelectPanel = [] { Redraw(true); };
    // The stats shown include the active synergies.
    readout.beforeStats = [](GameObject& hero) {
        if (auto* synergy = hero.GetComponent<HeroSynergy>()) synergy->UpdateSynergyValueForInfo();
    };
}

// Prefers the key in the squad's hero info and falls back to its unit record when there is no
// info. Without a squad the result equals the start value of prevHeroInx, and OnRemoveWeapon stops
// on any negative key.
int PanelSelect::HeroKey() const {
    UnitSet* squad = curHero.get();
    if (!squad) return -1;
    return squad->curHeroInfo ? squad->curHeroInfo->heroKeyNum : squad->cur.unitKeynum;
}

void PanelSelect::Open(engine::Transform* root_, UnitSet* curUnit) {
    curHero = curUnit;
    GameObject* shown = panelTrans.get();
    if (!shown) return;
    rectT = shown->GetComponent<engine::RectTransform>();
    // Activation comes before UpdateInfo and UpdatePos because both return early while the panel
    // is hidden. The root is set before UpdatePos, so the panel moves to the new squad in this
    // call instead of waiting for the next Update.
    shown->SetActive(true);
    root = root_;
    UpdateInfo(true);
    UpdatePos();
}

// Opening again is what retargets a shown panel. A squad placed while the panel is hidden takes
// the Close branch, so placing alone does not bring the panel up.
void PanelSelect::OnSquadPlaced(UnitSet* squad) {
    if (squad && IsShown()) {
        Open(squad->transform(), squad);
    } else {
        Close();
    }
}

// Only the shown part is switched off. curHero and prevHeroInx keep their values, so opening again
// on the same hero does not reset the item information.
void PanelSelect::Close() {
    SetShown(panelTrans.get(), false);
}

void PanelSelect::UpdatePos() {
    engine::Transform* follow = root.get();
    engine::RectTransform* rect = rectT.get();
    if (!IsShown() || !follow || !rect) return;
    OverlayHPManager* overlays = OverlayHPManager::instance;
    engine::Camera* cam = overlays ? overlays->curCamara.get() : nullptr;
    if (!cam) return;
    // The lift is added in world space, before the projection: a root at height 2 is projected
    // from height 3.5.
    engine::Vec3 screen = cam->WorldToScreenPoint(follow->position() + engine::Vec3{0, kLift, 0});
    rect->transform()->SetLocalScale({1, 1, 1});
    rect->transform()->SetLocalPosition({screen.x, screen.y, 0});
}

void PanelSelect::UpdateInfo(bool isUptateUnitPanel) {
    UnitSet* squad = curHero.get();
    if (!squad || !IsShown()) return;
    // 1. Another hero: its item information closes.
    const int heroKey = HeroKey();
    // Redraws of the same hero leave the item information as it is. Going from key 3 to key 7
    // closes it once and stores 7 for the next comparison.
    if (heroKey != prevHeroInx) {
        OnCloseWeaponInfo();
        prevHeroInx = heroKey;
    }
    // 2. The buttons' actions.
    engine::Ref<PanelSelect> self(this);
    // The handlers capture heroKey by value, so each redraw has to bind them again, or a button
    // would still act on the previous hero. They hold Refs and test them when pressed, because the
    // target may be gone by then.
    paneltools::Rebind(upgradeBtn.get(), [self, heroKey] {
        if (self) self->OnUpgradeBtn(heroKey);
    });
    paneltools::Rebind(lvBtn.get(), [self, heroKey] {
        if (self) self->OnLevelUpBtn(heroKey);
    });
    engine::Ref<StatePopup> stats = statePopup;
    paneltools::Rebind(stateBtn.get(), [stats, heroKey] {
        if (stats) stats->OpenWithHero(heroKey);
    });
    paneltools::Rebind(removeBtn.get(), [self, heroKey] {
        if (self) self->OnRemoveBtn(heroKey);
    });
    // 3. The readout, with the item slots' actions by what they hold.
    LegionManager* legion = LegionManager::instance;
    GameObject* hero = legion ? legion->GetHero(heroKey) : nullptr;
    if (hero) {
        readout.Fill(*hero, false, true);
        if (auto* items = hero->GetComponent<HeroItem>()) {
            // The order must match readout.itemSlots, since slot i acts on nums[i]. A value of -1
            // marks an empty slot, which opens the equip picker; another value opens the popup for
            // that item.
            std::array<int, 3> nums = {items->curItem0, items->curItem1, items->curItem2};
            for (size_t i = 0; i < readout.itemSlots.size(); ++i) {
                engine::Button* slot = readout.itemSlots[i].get();
                if (!slot) continue;
                const int item = nums[i];
                engine::Ref<GameObject> slotObj(slot->gameObject());
                if (item == -1) {
                    paneltools::Rebind(slot, [self, heroKey] {
                        if (self) self->OpenEquip(heroKey);
                    });
                } else {
                    paneltools::Rebind(slot, [self, item, slotObj] {
                        if (self) self->OnOpenWeaponInfo(item, slotObj.get());
                    });
                }
            }
        }
    } else {
        engine::Debug::LogWarning("PanelSelect.UpdateInfo: no hero {} in the roster", heroKey);
    }
    // 4.
    UpdateBtns();
    // 5. The roster panel follows the selection.
    PanelHero* roster = panelhero.get();
    // The roster panel is told only while it is visible in the hierarchy, and not during an arena
    // run.
    if (isUptateUnitPanel && !ArenaMode() && roster && roster->gameObject()->activeInHierarchy())
        roster->OnHeroBtnClick(heroKey, true, false);
}

void PanelSelect::UpdateBtns() {
    // 1. PvP: the readout only.
    if (PvPMode()) {
        // Returning here also leaves the cost texts and the unspent-points marker as they were.
        SetShown(btnSet.get(), false);
        return;
    }
    SetShown(btnSet.get(), true);
    const int heroKey = HeroKey();
    LegionManager* legion = LegionManager::instance;
    auto show = [](const engine::Ref<engine::Button>& b, bool shown) {
        if (b) b->gameObject()->SetActive(shown);
    };
    if (ArenaMode()) {
        // 2. The arena run: the level paid in arena points.
        if (gradeImg) gradeImg->sprite = gradeImg1;
        show(upgradeBtn, true);
        show(lvBtn, false);
        show(removeBtn, false);
        int cost = legion ? legion->GetLevelUpCost(heroKey) : 0;
        if (gradeCostText) gradeCostText->SetText(std::to_string(cost));
        ArenaModeManager* run = ArenaModeManager::instance;
        // An exact match is enough: 30 points cover a cost of 30. Without a running arena the
        // button is disabled.
        bool covered = run && run->curArenePoint >= cost;
        if (upgradeBtn) upgradeBtn->SetInteractable(covered);
    } else {
        // 2. The lobby: level-up for gold, and taking the squad off the board.
        if (gradeImg) gradeImg->sprite = gradeImg0;
        show(upgradeBtn, false);
        show(lvBtn, true);
        show(removeBtn, true);
        int levelCost = legion ? legion->GetLevelUpCost(heroKey) : 0;
        // The same text shows the level-up cost in an arena run but the grade-up cost here, where
        // the level-up has its own text.
        if (gradeCostText)
            gradeCostText->SetText(std::to_string(legion ? legion->GetGradeUpCost(heroKey) : 0));
        if (levelCostText) levelCostText->SetText(std::to_string(levelCost));
        SaveManager* save = SaveManager::instance;
        if (lvBtn) lvBtn->SetInteractable(save && save->severData.gold >= levelCost);
    }
    // 3. The unspent-points marker.
    if (engine::Button* b = stateBtn.get(); b && b->transform()->childCount() > 1) {
        StatePopup* stats = statePopup.get();
        b->transform()->GetChild(1)->gameObject()->SetActive(stats && stats->CheckRemainPoint(heroKey));
    }
}

void PanelSelect::OnUpgradeBtn(int curSelectHero) {
    LegionManager* legion = LegionManager::instance;
    if (!legion) return;
    // The points to spend are what LevelUpHero returns, so the level-up has to run before
    // UseArenaPoint. The redraw follows both, so the costs and the button state reflect the new
    // level and balance.
    int cost = legion->LevelUpHero(curSelectHero);
    if (ArenaModeManager* run = ArenaModeManager::instance) run->UseArenaPoint(cost);
    UpdateInfo(true);
    if (engine::Text* grade = readout.unitGrade.get()) {
        engine::Transform* t = grade->transform();
        // A tween left from an earlier press is killed first, or it would keep writing the scale
        // alongside the new one. The text then jumps to 1.2 and shrinks back to 1 within 0.4
        // seconds.
        engine::Tweens::Kill(t);
        t->SetLocalScale({kPunchScale, kPunchScale, kPunchScale});
        engine::Tweens::Scale(t, 1.0f, kPunchSeconds);
    }
}

void PanelSelect::OnLevelUpBtn(int curSelectHero) {
    if (LegionManager* legion = LegionManager::instance) legion->LevelUpHero(curSelectHero);
    UpdateInfo(true);
}

void PanelSelect::OnRemoveBtn(int curSelectHero) {
    // The removal comes first, so the roster panel and the synergies below work from the reduced
    // line-up. The roster is told directly because this handler closes the panel instead of going
    // through UpdateInfo.
    if (LegionManager* legion = LegionManager::instance) legion->RemoveCurRocateHero(curSelectHero);
    PanelHero* roster = panelhero.get();
    if (!ArenaMode() && roster && roster->gameObject()->activeInHierarchy())
        roster->OnHeroBtnClick(curSelectHero, true, false);
    if (SynergyManager* synergy = SynergyManager::instance) {
        // The old result is cleared before the check, and the tribe effects are applied last
        // because they build on the fresh check.
        synergy->ClearSynergy();
        synergy->CheckSynergy();
        synergy->ApplyTribe(true);
    }
    Close();
}

// The slot object is not used; the popup gets the item and the current squad.
void PanelSelect::OnOpenWeaponInfo(int idx, GameObject*) {
    if (PanelItemPopupIngame* popup = panelItemPopup.get()) popup->Open(idx, curHero.get());
}

void PanelSelect::OnCloseWeaponInfo() {
    SetShown(weaponInfo.get(), false);
    // The highlight is switched off on every slot, so nothing has to remember which one was
    // selected.
    for (const engine::Ref<engine::Button>& slot : readout.itemSlots) {
        if (slot) SetShown(paneltools::Named(slot->gameObject(), "Select"), false);
    }
}

void PanelSelect::OpenEquip(int unitKey) {
    if (PanelArenaInventory* picker = PanelArenaInventory::instance) picker->Open(unitKey);
}

void PanelSelect::OnRemoveWeapon(int idx) {
    LegionManager* legion = LegionManager::instance;
    ItemManager* items = ItemManager::instance;
    const int heroKey = HeroKey();
    if (!legion || !items || heroKey < 0) return;
    GameObject* hero = legion->GetHero(heroKey);
    if (auto* slots = hero ? hero->GetComponent<HeroItem>() : nullptr) slots->RemoveEquip(idx);
    // The optional holds its own item value, so the cleared owner reaches the inventory only
    // through SetItem. When no item is found, nothing is written.
    if (std::optional<ZRItem> item = items->GetItem(idx, true)) {
        item->equipedHeroKey = -1;
        items->SetItem(idx, *item, ArenaMode());
    }
    if (UIOverlayLv::instance) UIOverlayLv::instance->UpdateInfo(heroKey);
    // Called directly because UpdateInfo closes the item information only when the hero key
    // changes, and here it stays the same.
    OnCloseWeaponInfo();
    UpdateInfo(true);
}

}  // namespace legion
