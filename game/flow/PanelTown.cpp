// PanelTown: the slot cards, the selected building's readout and buttons, and the build list.
#include "game/flow/PanelTown.h"

#include <map>

#include "engine/core/Debug.h"
#include "game/battle/DragManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/PopupBuilding.h"
#include "game/flow/RewardManager.h"
#include "game/flow/Town.h"
#include "game/flow/TownManager.h"
#include "game/flow/TownRecord.h"
#include "game/ui/PanelTools.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::GameObject;
using paneltools::Named;
using paneltools::SetShown;

namespace {

// Draws the town screen from the shown town and its record, and turns presses into calls on Town.
// InitPanel rebuilds the slot cards and ends in UpdateInfo, which fills the readout and binds the
// buttons for the slot in curSelectIdx. A card with a building selects it, while an empty one
// opens the build list through OpenBuildPanel. That list borrows curSelectIdx for the slot to
// build on and keeps the former selection in prevIdx until ClosePopup puts it back. Button
// handlers hold Refs and test them, as a press may come after the panel or town has gone.
engine::Image* ImageOfChild(GameObject* root, int index) {
    if (!root || index >= root->transform()->childCount()) return nullptr;
    return root->transform()->GetChild(index)->gameObject()->GetComponent<engine::Image>();
}

void SetTerm(const engine::Ref<engine::Text>& label, const std::string& term) {
    if (label) Utility::SetLocalizeTerm(term, label.get());
}

void SetGenerated(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (!label) return;
    Utility::SetLocalizeAddLocalize(label.get());
    label->SetText(text);
}

// The currency icon of a grade step: gems for the hall, scrolls otherwise.
std::shared_ptr<engine::Sprite> StepIcon(int slotIdx) {
    RewardManager* reward = RewardManager::instance;
    if (!reward) return nullptr;
    // Slot 0 is the hall's place, so the slot number alone decides the currency icon.
    return slotIdx == 0 ? reward->gemSprite : reward->scrollSprite;
}

}  // namespace

Town* PanelTown::ShownTown() {
    TownManager* manager = TownManager::instance;
    return manager ? manager->CurrentTown() : nullptr;
}

// The price text is the button's child 2; a button without one keeps its look and still works.
void PanelTown::SetCost(engine::Button* button, int cost) {
    if (!button) return;
    if (engine::Text* text = paneltools::ChildText(button->gameObject(), 2))
        text->SetText("x" + std::to_string(cost));
}

void PanelTown::Open() {
    if (TutorialManager* tutorial = TutorialManager::instance) tutorial->DisableArrow(kTutorialTownBtn);
    // Passing -1 keeps the last selection, so a reopened panel shows the same building again.
    InitPanel(-1);
    PanelBase::Open();
}

// An index of -1 means "leave the selection alone"; another value replaces it before the readout
// is drawn.
void PanelTown::InitPanel(int curidx) {
    // 1. The selection, then the old cards away.
    if (curidx != -1) curSelectIdx = curidx;
    // Runs before the town is looked up, so without a town the grid ends up empty instead of
    // showing old cards.
    paneltools::DestroyChildren(townGridPanel.get());
    // 2-4. One card per usable slot of the shown town.
    Town* town = ShownTown();
    if (town && townSlot && townGridPanel) {
        // With 6 usable slots, cards appear for slots 0 to 5 and the remaining slots get none.
        int usable = town->UsableSlots();
        for (int slot = 0; slot < usable; ++slot) MakeCard(*town, slot);
    }
    // 5.
    UpdateInfo();
}

// Builds one card and chooses its press handler by what stands on the slot. The template has the
// icon as child 1 and the notification mark as child 2; either may be absent.
void PanelTown::MakeCard(Town& town, int slot) {
    GameObject* card = engine::Instantiate(*townSlot, townGridPanel->transform());
    card->SetActive(true);
    card->transform()->SetLocalScale({1, 1, 1});
    auto* button = card->GetComponent<engine::Button>();
    GameObject* mark =
        card->transform()->childCount() > 2 ? card->transform()->GetChild(2)->gameObject() : nullptr;
    engine::Image* icon = ImageOfChild(card, 1);
    engine::Ref<PanelTown> self(this);
    TownBuilding* building = town.BuildingAt(slot);
    std::function<void()> press;
    if (!building) {
        if (icon) icon->sprite = emptyImg;
        SetShown(mark, false);
        press = [self, slot] {
            if (self) self->OpenBuildPanel(slot);
        };
    } else {
        // The building gets the new card's mark in place of the one destroyed with the old card.
        // The next line sets its first state from activeReward.
        building->notifi = mark;
        SetShown(mark, building->activeReward);
        if (icon) icon->sprite = building->img;
        press = [self, slot] {
            if (!self) return;
            // Both indexes move together, so no older selection is left behind in prevIdx.
            self->curSelectIdx = self->prevIdx = slot;
            self->UpdateInfo();
        };
    }
    // Slot 1 is the one the tutorial points at, whether it is empty or built.
    if (slot == 1) {
        GameObject* arrow = Named(card, "Arrow");
        if (TutorialManager* tutorial = TutorialManager::instance) {
            tutorial->SetArrow(kTutorialTownSlot, arrow);
            tutorial->NextTutorial(kTutorialTownSlot);
        }
        // The usual handler is moved into the wrapper, which first removes the arrow and then
        // calls it. Capturing press by reference instead would make the wrapper call itself.
        press = [inner = std::move(press)] {
            if (TutorialManager* tutorial = TutorialManager::instance)
                tutorial->DisableArrow(kTutorialTownSlot);
            inner();
        };
    }
    // Bound last, once the tutorial step has had its chance to wrap the handler.
    paneltools::Rebind(button, std::move(press));
}

void PanelTown::ShowNoSelection() {
    SetTerm(infoName, "");
    if (infoName) infoName->SetText("");
    SetGenerated(infoDesc, "");
    SetGenerated(infoGrade, "");
    SetGenerated(infoPeople, "");
    if (infoImg) {
        infoImg->sprite = noneImg;
        // A clear colour hides the picture; UpdateInfo sets white again when a building is shown.
        infoImg->color = engine::Color::clear();
    }
    // The buttons are only hidden here; UpdateInfo binds them afresh before they are used again.
    for (const auto& b : {lvBtn, peopleBtn, rewardBtn}) {
        if (b) b->gameObject()->SetActive(false);
    }
}

void PanelTown::UpdateInfo() {
    Town* town = ShownTown();
    // Both no selection (-1) and an empty slot give null and lead to the blank readout.
    TownBuilding* building = town && curSelectIdx != -1 ? town->BuildingAt(curSelectIdx) : nullptr;
    // 1. Nothing selected (or nothing standing on the selected slot).
    if (!building) {
        ShowNoSelection();
        return;
    }
    // 2. The building.
    const int slot = building->curGridIdx;
    const int townIdx = town->curTownIdx;
    // Grade and level come from the record, while name, picture and description come from the
    // building object.
    BuildingInfo info = TownRecord::Info(townIdx, slot);
    SetTerm(infoName, "Name" + building->keyBuilding);
    SetGenerated(infoDesc, building->GetDesc(info.grade, info.lv));
    if (infoImg) {
        infoImg->sprite = building->img;
        infoImg->color = engine::Color::white();
    }
    SetGenerated(infoGrade, std::to_string(info.grade));
    // The level is stored from 0, so a stored 0 reads "Lv. 1"; the grade above is shown as stored.
    SetGenerated(infoPeople, "Lv. " + std::to_string(info.lv + 1));
    const int kind = building->buildingIdx;
    engine::Ref<Town> townRef(town);
    // 3. The grade step.
    if (engine::Button* b = lvBtn.get()) {
        b->gameObject()->SetActive(true);
        // Bound anew at each refresh, because the handler carries the kind and slot of the
        // building selected now.
        paneltools::Rebind(b, [townRef, kind, slot] {
            if (townRef) townRef->LvUpTownBuilding(kind, slot);
        });
        // Whether the step can be paid is judged only at this moment, so the readout must be
        // refreshed when the balance changes.
        b->SetInteractable(town->CheckLvUpCost(kind, slot));
        if (lvCostImg) lvCostImg->sprite = StepIcon(slot);
        SetCost(b, town->LvUpCost(kind, slot));
    }
    // 4. The worker step.
    if (engine::Button* b = peopleBtn.get()) {
        b->gameObject()->SetActive(true);
        paneltools::Rebind(b, [townRef, kind, slot] {
            if (townRef) townRef->PeopleTownBuilding(kind, slot);
        });
        b->SetInteractable(town->CheckPeopleUpCost(kind, slot));
        SetCost(b, town->PeopleUpCost(kind, slot));
    }
    // 5. The building popup.
    if (engine::Button* b = rewardBtn.get()) {
        b->gameObject()->SetActive(true);
        // Cleared before the popup is looked up, so a building without a PopupBuilding does not
        // keep the handler of the one selected before.
        paneltools::Rebind(b);
        auto* popup = building->rewardPanel ? building->rewardPanel->GetComponent<PopupBuilding>() : nullptr;
        if (popup) {
            engine::Ref<PopupBuilding> popupRef(popup);
            b->onClick.AddListener([popupRef, townIdx, slot] {
                if (popupRef) popupRef->OpenPanel(townIdx, slot);
            });
        }
    }
    // 6. The camera centres the slot.
    if (DragManager* drag = DragManager::instance) {
        // Part of every refresh with a building selected, so UpdatePanel moves the focus too.
        if (TownGrid* grid = town->Slot(slot)) drag->SetFocus(grid->transform()->position() + focusOffset);
    }
}

void PanelTown::OnClickBtn(int slotIdx) {
    curSelectIdx = prevIdx = slotIdx;
    UpdateInfo();
}

// Opens the list of kinds that can go on the given slot. A kind is left out once the town holds
// its maximum, and an entry it cannot pay for is listed with its button disabled.
void PanelTown::OpenBuildPanel(int slotIdx) {
    // 1.
    prevIdx = curSelectIdx;
    SetShown(townPopup.get(), true);
    // Set only after prevIdx has taken the old value, which ClosePopup needs.
    curSelectIdx = slotIdx;
    paneltools::DestroyChildren(buildPopPanel.get());
    Town* town = ShownTown();
    TownManager* manager = TownManager::instance;
    if (!town || !buildSlot || !buildPopPanel) return;
    // 2. The kinds standing in the town.
    std::map<int, int> standing;
    // Goes over the whole grid, not just the usable slots, so each recorded building counts
    // towards its maximum.
    for (int s = 0; s < static_cast<int>(town->townGrid.size()); ++s) {
        int kind = TownRecord::Kind(town->curTownIdx, s);
        // A kind of -1 marks an empty slot.
        if (kind != -1) ++standing[kind];
    }
    // 3. Every template still below its most per town.
    SaveManager* save = SaveManager::instance;
    engine::Ref<PanelTown> self(this);
    engine::Ref<Town> townRef(town);
    for (size_t i = 0; i < town->townBuildings.size(); ++i) {
        GameObject* tmpl = town->townBuildings[i].get();
        TownBuilding* building = tmpl ? tmpl->GetComponent<TownBuilding>() : nullptr;
        if (!building) continue;
        const BuildingData* row = manager ? manager->Row(building->keyBuilding) : nullptr;
        auto counted = standing.find(building->buildingIdx);
        // With a maxcount of 2, a kind standing once is still listed and one standing twice is
        // not. A kind not yet standing is listed without looking at the maximum; one that stands
        // but has no sheet row is left out.
        if (counted != standing.end() && (!row || counted->second >= row->maxcount)) continue;
        GameObject* entry = engine::Instantiate(*buildSlot, buildPopPanel->transform());
        entry->SetActive(true);
        entry->transform()->SetLocalScale({1, 1, 1});
        if (auto* name = paneltools::NamedComponent<engine::Text>(entry, "Name"))
            Utility::SetLocalizeTerm("Name" + building->keyBuilding, name);
        if (auto* desc = paneltools::NamedComponent<engine::Text>(entry, "Desc")) {
            Utility::SetLocalizeAddLocalize(desc);
            // Describes the building at grade 1 and stored level 0.
            desc->SetText(building->GetDesc(1, 0));
        }
        if (auto* icon = paneltools::NamedComponent<engine::Image>(entry, "Icon"))
            icon->sprite = building->img;
        engine::Button* build =
            entry->transform()->childCount() > 4
                ? entry->transform()->GetChild(4)->gameObject()->GetComponent<engine::Button>()
                : nullptr;
        // An entry without a button at child 4 stays in the list as plain information.
        if (!build) continue;
        int cost = town->BuildCost(building->buildingIdx, slotIdx);
        SetCost(build, cost);
        // A Random kind has no claim: it is listed but cannot be built.
        if (building->rewardType == TownBuilding::RewardType::Random) {
            if (auto* caption = paneltools::NamedComponent<engine::Text>(build->gameObject(), "Text"))
                Utility::SetLocalizeTerm(kNotAvailableTerm, caption);
            build->SetInteractable(false);
            paneltools::Rebind(build);
            continue;
        }
        // An exact balance is enough: 500 scrolls pay a cost of 500. Without a save record nothing
        // can be built.
        build->SetInteractable(save && save->severData.remainScroll >= cost);
        const int kind = building->buildingIdx;
        // The town needs both numbers: the kind of building and the template's place in
        // townBuildings, which need not be equal.
        const int idx = static_cast<int>(i);
        // 4. Build, close the list, select the new building.
        paneltools::Rebind(build, [self, townRef, kind, slotIdx, idx] {
            if (!self || !townRef) return;
            // Building precedes ClosePopup because that redraws the cards, and the slot's card
            // must be made from its new state.
            townRef->BuildTownBuilding(kind, slotIdx, idx);
            self->ClosePopup();
            self->prevIdx = self->curSelectIdx;
            self->UpdateInfo();
        });
    }
}

// Leaves the build list and returns to the earlier selection: with slot 3 selected and the list
// opened for slot 5, closing it selects 3 again. The index is restored before InitPanel, whose
// UpdateInfo reads it.
void PanelTown::ClosePopup() {
    curSelectIdx = prevIdx;
    InitPanel(-1);
    SetShown(townPopup.get(), false);
}

// Refreshes the readout and buttons only; the cards stay as InitPanel last made them.
void PanelTown::UpdatePanel() {
    prevIdx = curSelectIdx;
    UpdateInfo();
}

}  // namespace legion
