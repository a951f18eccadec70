// StatePopup: the stat point rows of one hero, the raise and reset actions and the refresh on close.
#include "game/ui/StatePopup.h"

#include <numeric>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/text/Localization.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/data/LegionManager.h"
#include "game/ui/PanelHero.h"
#include "game/ui/PanelHeroPopup.h"
#include "game/ui/PanelInventory.h"

namespace legion {

// Spends a hero's stat points on a working copy of its list and writes that copy back after each
// change. Load fills the working state from the roster, OnStateUP and Reset alter it, and
// WriteBack must run before UptatePanel: the redraw loads from the roster again and would
// otherwise drop the change. Close then brings the linked panels that are active up to date.
StatePopup::StatePopup(const StatePopup& o) = default;

void StatePopup::Awake() {
    instance = this;
}

std::string StatePopup::ValueText(int points, float perPoint) {
    return std::to_string(points) + " (+" + engine::Format::F(perPoint * static_cast<float>(points), 1) + ")";
}

// Both components are checked before a field is written, so a failed load leaves the working state
// of the earlier hero intact.
bool StatePopup::Load(int heroIdx) {
    LegionManager* legion = LegionManager::instance;
    const engine::Ref<engine::GameObject>* hero = legion ? legion->UnitDBKeyHero().Find(heroIdx) : nullptr;
    auto* abil = hero && *hero ? (*hero)->GetComponent<HeroAbillity>() : nullptr;
    auto* info = hero && *hero ? (*hero)->GetComponent<HeroInfo>() : nullptr;
    if (!abil || !info) {
        engine::Debug::LogWarning("StatePopup: no hero {} in the roster", heroIdx);
        return false;
    }
    curHeroIdx = heroIdx;
    stateList = abil->state;
    // The points left are derived, not stored: at grade 7, with 2 and 1 points spent and zeros
    // elsewhere, 7 - 3 = 4 remain.
    remainPoint = info->heroEnhGrade - std::accumulate(stateList.begin(), stateList.end(), 0);
    return true;
}

void StatePopup::WriteBack() {
    LegionManager* legion = LegionManager::instance;
    const engine::Ref<engine::GameObject>* hero = legion ? legion->UnitDBKeyHero().Find(curHeroIdx) : nullptr;
    if (auto* abil = hero && *hero ? (*hero)->GetComponent<HeroAbillity>() : nullptr) abil->state = stateList;
    // The hero's squad already on the board was copied from the roster object before the change:
    // its bodies take the new points too, so that they count in the next battle.
    if (!legion || !legion->playerHeros) return;
    for (HeroAbillity* body : legion->playerHeros->GetComponentsInChildren<HeroAbillity>()) {
        auto* info = body->GetComponent<HeroInfo>();
        // Several bodies can carry the same hero key, so the loop goes on after a match.
        if (info && info->heroKeyNum == curHeroIdx) body->state = stateList;
    }
}

// A successful call also makes heroIdx the current hero, so a later OnStateUP or Reset acts on
// that one.
bool StatePopup::CheckRemainPoint(int heroIdx) {
    return Load(heroIdx) && remainPoint > 0;
}

void StatePopup::OpenWithHero(int heroIdx) {
    PanelBase::Open();
    UptatePanel(heroIdx);
}

void StatePopup::UptatePanel(int heroIdx) {
    if (!Load(heroIdx)) return;
    if (textremain)
        textremain->SetText(engine::Localization::GetTranslation("RemainPoint").value_or("Points left: ") +
                            std::to_string(remainPoint));
    LegionManager* legion = LegionManager::instance;
    engine::Ref<StatePopup> self(this);
    for (size_t i = 0; i < stateSlotList.size(); ++i) {
        const StateSlot& row = stateSlotList[i];
        // The three lists may differ in length: a row past the stat list shows 0 points, and one
        // without a per-point value shows a bonus of 0.
        int points = i < stateList.size() ? stateList[i] : 0;
        float perPoint = legion && i < legion->stateValueList.size() ? legion->stateValueList[i] : 0;
        if (row.value) row.value->SetText(ValueText(points, perPoint));
        if (!row.button) continue;
        // The rows are redrawn after each spent point. Without this the listeners would pile up,
        // and one tap would spend several points.
        row.button->onClick.RemoveAllListeners();
        int idx = static_cast<int>(i);
        row.button->onClick.AddListener([self, idx] {
            if (self) self->OnStateUP(idx);
        });
        row.button->gameObject()->SetActive(remainPoint > 0);
    }
}

void StatePopup::OnStateUP(int idx) {
    // The buttons hide at 0 points; a call from elsewhere must not overspend or write past the list.
    if (remainPoint <= 0 || idx < 0 || idx >= static_cast<int>(stateList.size())) {
        engine::Debug::LogWarning("StatePopup.OnStateUP: no point to spend on row {}", idx);
        return;
    }
    remainPoint -= 1;
    stateList[idx] += 1;
    WriteBack();
    UptatePanel(curHeroIdx);
}

void StatePopup::Reset() {
    if (!Load(curHeroIdx)) return;
    // Zeroing keeps the list's length; the load inside UptatePanel then makes remainPoint equal to
    // the hero's grade again.
    std::fill(stateList.begin(), stateList.end(), 0);
    WriteBack();
    UptatePanel(curHeroIdx);
}

void StatePopup::Close() {
    if (hooks.updateSelectPanel) hooks.updateSelectPanel();
    if (auto* hero = dynamic_cast<PanelHero*>(panelHero.get());
        hero && hero->gameObject()->activeInHierarchy() && hero->stateBtn) {
        engine::Transform* t = hero->stateBtn->transform();
        // The marker belongs to the hero shown in the roster panel, which may not be the one
        // edited here, so its points are loaded afresh.
        bool marker = CheckRemainPoint(hero->curHeroIdx);
        if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(marker);
    }
    if (PanelHeroPopup* popup = panelUnit.get(); popup && popup->gameObject()->activeInHierarchy()) {
        popup->UpdateBtns(UnitGetType::None);
        popup->UpdateHeroPanel(true, UnitGetType::None);
    }
    if (PanelInventory* inventory = panelInven.get();
        inventory && inventory->gameObject()->activeInHierarchy())
        inventory->UpdateHeroPanel();
    gameObject()->SetActive(false);
}

}  // namespace legion
