// PanelHeroPopup: opening, the readout and buttons, the spending and sale, the way to the equipment panel.
#include "game/ui/PanelHeroPopup.h"

#include "engine/core/Debug.h"
#include "engine/tween/Tweens.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/data/SaveManager.h"
#include "game/ui/CtrHome.h"
#include "game/ui/HeroPortrait.h"
#include "game/ui/PanelHero.h"
#include "game/ui/PanelInventory.h"
#include "game/ui/PanelPopupUnit.h"
#include "game/ui/PanelTools.h"
#include "game/ui/PopupOkCancle.h"
#include "game/ui/StatePopup.h"

namespace legion {

using engine::GameObject;
using paneltools::Rebind;
using paneltools::SetShown;

// Drives the popup for one hero, the sale confirmation and the card grid for several heroes.
// curSelectHero is the shared state: an opening for an owned hero sets it first, the readout and
// button updates look the hero up through it, and the button callbacks read it again at the moment
// of the click. Level-up and grade-up change the roster first and then refresh buttons and
// readout, while a sale goes through the confirmation, clears curSelectHero and closes the popup.
// A template opening leaves curSelectHero alone and hides the action buttons instead.
PanelHeroPopup::PanelHeroPopup(const PanelHeroPopup& o) = default;

namespace {

// Yields null both without a LegionManager and for a key that is not in the roster, so callers
// need a single test. The hero is looked up on each use and not kept, because a sale can remove it
// while the popup is open.
GameObject* RosterHero(int key) {
    LegionManager* legion = LegionManager::instance;
    const engine::Ref<GameObject>* hero = legion ? legion->unitDBKeyHeroInfo.Find(key) : nullptr;
    return hero ? hero->get() : nullptr;
}

}  // namespace

void PanelHeroPopup::PopIn() {
    gameObject()->SetActive(true);
    paneltools::PopIn(popupPanel.get(), kPopFrom, kPopTo, kPopSeconds);
}

void PanelHeroPopup::Punch(engine::Transform* t) {
    if (!t) return;
    // Ends a tween still running on the transform, so that two quick level-ups do not leave two
    // tweens working on one scale. The scale then jumps to 1.2 and settles at 1.0 over 0.4
    // seconds.
    engine::Tweens::Kill(t);
    t->SetLocalScale({1.2f, 1.2f, 1.2f});
    engine::Tweens::Scale(t, 1.0f, 0.4f)->SetUpdate(true);
}

// ---- Opening -------------------------------------------------------------------------------------

void PanelHeroPopup::OpenWithHero(int heroIdx, bool weaponActive, UnitGetType isUpgrade) {
    PopIn();
    // Has to be set before the two updates below, which take the hero from curSelectHero and not
    // from a parameter.
    curSelectHero = heroIdx;
    UpdateHeroPanel(weaponActive, isUpgrade);
    UpdateBtns(isUpgrade);
}

void PanelHeroPopup::OpenWithHeroString(const std::string& heroIdx) {
    PopIn();
    LegionManager* legion = LegionManager::instance;
    const engine::Ref<GameObject>* tmpl = legion ? legion->unitDB.Find(heroIdx) : nullptr;
    // Both tests are needed: the first covers an unknown unit name, the second an entry whose
    // reference is empty.
    if (tmpl && *tmpl) {
        readout.Fill(**tmpl, true, false);
        auto* info = (*tmpl)->GetComponent<HeroInfo>();
        marks.Show(UnitGetType::None, info ? info->heroImg : nullptr);
        legion->UpdateHeroCamera(heroIdx);
    } else {
        engine::Debug::LogWarning("PanelHeroPopup: no unit template '{}'", heroIdx);
    }
    // Also runs when the template was not found. curSelectHero may still name an owned hero from
    // an earlier opening, and the hidden buttons would act on that one.
    HideSideBtn();
}

void PanelHeroPopup::OpenWithHeroList(const std::vector<int>& heroIdx,
                                      const std::vector<UnitGetType>& isUpgrade, bool weaponActive) {
    // CloseHeroList is the counterpart that turns this camera mode off again; ClosePanel does not
    // touch it.
    if (LegionManager* legion = LegionManager::instance) legion->SetCameraList(true);
    SetShown(heroPopupSlotTran2.get(), true);
    curSelectHeroList = heroIdx;
    paneltools::DestroyChildren(heroPopupSlotTran.get());
    if (!heroPopupSlot || !heroPopupSlotTran) return;
    for (size_t i = 0; i < heroIdx.size(); ++i) {
        GameObject* card = engine::Instantiate(*heroPopupSlot, heroPopupSlotTran->transform());
        card->SetActive(true);
        card->transform()->SetPosition({0, 0, 0});
        card->transform()->SetLocalScale({kCardScale, kCardScale, kCardScale});
        // The mark list may be shorter than the hero list. With three heroes and one mark, the
        // second and third card get None.
        UnitGetType type = i < isUpgrade.size() ? isUpgrade[i] : UnitGetType::None;
        if (auto* view = card->GetComponent<PanelPopupUnit>())
            view->UpdateHeroPanel(static_cast<int>(i), heroIdx[i], weaponActive, type);
    }
}

void PanelHeroPopup::CloseHeroList() {
    SetShown(heroPopupSlotTran2.get(), false);
    if (LegionManager* legion = LegionManager::instance) legion->SetCameraList(false);
}

void PanelHeroPopup::ClosePanel() {
    gameObject()->SetActive(false);
}

// ---- Readout and buttons -------------------------------------------------------------------------

void PanelHeroPopup::UpdateHeroPanel(bool weaponActive, UnitGetType upgradeType) {
    GameObject* hero = RosterHero(curSelectHero);
    // For a hero no longer in the roster the previous readout stays as it is.
    if (!hero) return;
    auto* info = hero->GetComponent<HeroInfo>();
    marks.Show(upgradeType, info ? info->heroImg : nullptr);
    readout.Fill(*hero, false, weaponActive);
    engine::Ref<PanelHeroPopup> self(this);
    for (const auto& slot : readout.itemSlots) {
        Rebind(slot.get(), [self] {
            // The key is read at click time, so the binding follows a later change of
            // curSelectHero.
            if (self) self->OpenInventory(self->curSelectHero);
        });
    }
    if (LegionManager* legion = LegionManager::instance; legion && info)
        legion->UpdateHeroCamera(info->unitKey);
}

void PanelHeroPopup::UpdateBtns(UnitGetType isUpgrade) {
    // The four action buttons appear for None; another mark hides them all. The bindings and costs
    // below are still updated while they are hidden.
    bool shown = isUpgrade == UnitGetType::None;
    for (const auto& b : {lvBtn, gradeBtn, StateBtn, sellBtn}) SetShown(b ? b->gameObject() : nullptr, shown);
    engine::Ref<PanelHeroPopup> self(this);
    Rebind(lvBtn.get(), [self] {
        if (self) self->OnLevelUp(self->curSelectHero);
    });
    Rebind(gradeBtn.get(), [self] {
        if (self) self->OnGradeUp(self->curSelectHero);
    });
    engine::Ref<StatePopup> stats = statepopup;
    Rebind(StateBtn.get(), [self, stats] {
        if (self && stats) stats->OpenWithHero(self->curSelectHero);
    });
    Rebind(sellBtn.get(), [self] {
        if (self) self->AskSell();
    });
    LegionManager* legion = LegionManager::instance;
    SaveManager* save = SaveManager::instance;
    // Costs need a hero in the roster. Without one the buttons are bound, but their prices and
    // enabled states keep the previous values.
    if (!legion || !RosterHero(curSelectHero)) return;
    int lvCost = legion->GetLevelUpCost(curSelectHero);
    int gradeCost = legion->GetGradeUpCost(curSelectHero);
    // An exact balance is enough: 300 gold enables a level-up that costs 300. Without a
    // SaveManager both spending buttons are disabled.
    if (lvBtn) lvBtn->SetInteractable(save && save->severData.gold >= lvCost);
    if (gradeBtn) gradeBtn->SetInteractable(save && save->severData.ruby >= gradeCost);
    // The points-left mark is the second child, so at least two children must exist before
    // GetChild(1).
    if (StateBtn && StateBtn->transform()->childCount() > 1) {
        bool left = statepopup && statepopup->CheckRemainPoint(curSelectHero);
        StateBtn->transform()->GetChild(1)->gameObject()->SetActive(left);
    }
    if (unitLvCost) unitLvCost->SetText("x" + std::to_string(lvCost));
    if (unitGradeCost) unitGradeCost->SetText("x" + std::to_string(gradeCost));
}

void PanelHeroPopup::HideSideBtn() {
    for (const auto& b : {lvBtn, StateBtn, gradeBtn, sellBtn}) SetShown(b ? b->gameObject() : nullptr, false);
}

// ---- Actions -------------------------------------------------------------------------------------

void PanelHeroPopup::OnLevelUp(int) {
    if (LegionManager* legion = LegionManager::instance) legion->LevelUpHero(curSelectHero);
    // Refreshed after the roster call, so that the price and enabled state are worked out for the
    // hero as it is now. The method's own argument is ignored in favour of curSelectHero.
    UpdateBtns(UnitGetType::None);
    UpdateHeroPanel(true, UnitGetType::None);
    if (readout.unitLv) Punch(readout.unitLv->transform());
}

void PanelHeroPopup::OnGradeUp(int) {
    // Follows the same order as OnLevelUp: change the roster, refresh buttons and readout, then
    // punch the grade text.
    if (LegionManager* legion = LegionManager::instance) legion->GradeUpHero(curSelectHero);
    UpdateBtns(UnitGetType::None);
    UpdateHeroPanel(true, UnitGetType::None);
    if (readout.unitGrade) Punch(readout.unitGrade->transform());
}

void PanelHeroPopup::AskSell() {
    GameObject* hero = RosterHero(curSelectHero);
    if (!hero) return;
    // The sale cannot be undone, so without a popup to ask the question it is refused and not
    // carried out directly.
    if (!okCanclePopup) {
        engine::Debug::LogWarning("PanelHeroPopup: no confirmation popup; the hero is not sold");
        return;
    }
    auto* info = hero->GetComponent<HeroInfo>();
    engine::Ref<PanelHeroPopup> self(this);
    okCanclePopup->OpenConfirm("SellHero", "SellHeroDesc",
                               HeroPortrait::Of(info, hero->GetComponent<HeroAbillity>()), [self] {
                                   // The hero is taken when OK is pressed, and OnSell checks it
                                   // against the roster once more.
                                   if (self) self->OnSell(self->curSelectHero);
                               });
}

void PanelHeroPopup::OnSell(int) {
    // A popup left open on a hero that is gone (or on none) sells nothing.
    LegionManager* legion = LegionManager::instance;
    if (curSelectHero < 0 || !legion || !RosterHero(curSelectHero)) return;
    // The negative amount turns spending into a credit: a hero of heroEnhGrade 3 sells for 15
    // gems, passed as -15. The price is asked before RemoveHero, while the key still leads to a
    // hero.
    if (SaveManager* save = SaveManager::instance) save->UseGem(-legion->GetSellCost(curSelectHero));
    legion->RemoveHero(curSelectHero);
    // A second call, such as a repeated OK, now stops at the check above and pays nothing.
    curSelectHero = -1;
    ClosePanel();
}

void PanelHeroPopup::OpenInventory(int key) {
    // The lobby switches panels first, and the equipment panel is then filled for the hero. The
    // popup does not deactivate itself here.
    if (CtrHome* home = PanelBase::CurrentHome()) home->Click_Panel(kPanelInventory);
    PanelInventory* inventory = panelInventory ? panelInventory.get() : PanelInventory::instance.get();
    if (inventory) inventory->OpenWithHero(key);
}

}  // namespace legion
