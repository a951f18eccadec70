// PopupBuilding: filling the popup, its period progress and the hero and item claims.
#include "game/flow/PopupBuilding.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/flow/PanelTown.h"
#include "game/flow/RewardManager.h"
#include "game/flow/Town.h"
#include "game/flow/TownManager.h"
#include "game/flow/TownRecord.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelHeroPopup.h"
#include "game/ui/PanelItemPopupIngame.h"
#include "game/ui/PanelTools.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::GameObject;

// Shows one town building and lets the player raise it or claim what it has produced. OpenPanel
// activates the popup and calls InitInfo, which stores the building with its town and slot;
// FixedUpdate and the claims work from those stored values. A grade or worker press goes to the
// Town and then runs InitInfo again, so texts, costs and button states are read afresh. Both
// claims end in AfterClaim, which restarts the period and closes the popup.
PopupBuilding::PopupBuilding(const PopupBuilding& o) = default;

namespace {

// An index outside the list or an empty entry plays nothing, so a scene may leave clips unset.
void PlayClip(const std::vector<engine::AudioClipPtr>& clips, int index) {
    if (index >= 0 && static_cast<size_t>(index) < clips.size() && clips[static_cast<size_t>(index)])
        AudioManager::PlaySound(clips[static_cast<size_t>(index)], {}, 0);
}

void SetGenerated(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (!label) return;
    Utility::SetLocalizeAddLocalize(label.get());
    label->SetText(text);
}

Town* TownOf(int townIdx) {
    TownManager* manager = TownManager::instance;
    return manager ? manager->GetTown(townIdx) : nullptr;
}

}  // namespace

void PopupBuilding::OpenPanel(int townIdx, int curSelectIdx) {
    gameObject()->SetActive(true);
    InitInfo(townIdx, curSelectIdx);
}

void PopupBuilding::ClosePanel() {
    gameObject()->SetActive(false);
}

void PopupBuilding::SetClaimCaption(const char* term) {
    engine::Button* b = rewardBtn.get();
    if (auto* caption = b ? paneltools::NamedComponent<engine::Text>(b->gameObject(), "Text") : nullptr)
        Utility::SetLocalizeTerm(term, caption);
}

// The checks come before the first assignment, so a call that finds no building leaves the stored
// building, town and slot as they were.
void PopupBuilding::InitInfo(int townIdx, int curSelectIdx) {
    if (townIdx < 0 || curSelectIdx < 0) return;
    Town* town = TownOf(townIdx);
    TownBuilding* building = town ? town->BuildingAt(curSelectIdx) : nullptr;
    if (!building) {
        engine::Debug::LogWarning("PopupBuilding.InitInfo: no building on town {} slot {}", townIdx,
                                  curSelectIdx);
        return;
    }
    // 1.
    curtownIdx = townIdx;
    curSelectIdx_ = curSelectIdx;
    townBuilding = building;
    // 2.
    BuildingInfo info = TownRecord::Info(townIdx, curSelectIdx);
    if (infoName) Utility::SetLocalizeTerm("Name" + building->keyBuilding, infoName.get());
    SetGenerated(infoDesc, building->GetDesc(info.grade, info.lv));
    if (infoImg) {
        infoImg->sprite = building->img;
        infoImg->color = engine::Color::white();
    }
    SetGenerated(infoLv, std::to_string(info.grade));
    // The stored worker level counts from 0 and is shown from 1: a stored 0 reads "Lv. 1". The
    // grade above is shown as stored.
    SetGenerated(peopleLv, "Lv. " + std::to_string(info.lv + 1));
    // 3. Grade and worker steps, each followed by a redraw.
    const int kind = building->buildingIdx;
    // The handlers outlive this call, so they hold Refs and test them when pressed; a press after
    // the popup or the town is gone does nothing.
    engine::Ref<PopupBuilding> self(this);
    engine::Ref<Town> townRef(town);
    if (engine::Button* b = upgradeBtn.get()) {
        paneltools::Rebind(b, [self, townRef, kind, townIdx, curSelectIdx] {
            if (!self || !townRef) return;
            townRef->LvUpTownBuilding(kind, curSelectIdx);
            // The redraw also rebinds the claim, whose handler holds a copy of the grade and
            // level; without it a claim would still use the values from before the step.
            self->InitInfo(townIdx, curSelectIdx);
        });
        b->SetInteractable(town->CheckLvUpCost(kind, curSelectIdx));
        PanelTown::SetCost(b, town->LvUpCost(kind, curSelectIdx));
        // The cost icon depends on the slot, not on the kind of building: slot 0 shows the gem,
        // the others the scroll.
        if (RewardManager* reward = RewardManager::instance; reward && lvCostImg)
            lvCostImg->sprite = curSelectIdx == 0 ? reward->gemSprite : reward->scrollSprite;
    }
    if (engine::Button* b = peopleBtn.get()) {
        paneltools::Rebind(b, [self, townRef, kind, townIdx, curSelectIdx] {
            if (!self || !townRef) return;
            townRef->PeopleTownBuilding(kind, curSelectIdx);
            self->InitInfo(townIdx, curSelectIdx);
        });
        b->SetInteractable(town->CheckPeopleUpCost(kind, curSelectIdx));
        PanelTown::SetCost(b, town->PeopleUpCost(kind, curSelectIdx));
    }
    // 4. The claim, for hand-claimed kinds.
    engine::Button* claim = rewardBtn.get();
    if (!claim) return;
    const std::string key = building->keyBuilding;
    switch (building->rewardType) {
        case TownBuilding::RewardType::Hero:
        case TownBuilding::RewardType::Weapon: {
            claim->gameObject()->SetActive(true);
            SetClaimCaption(kClaimTerm);
            claim->SetInteractable(building->activeReward);
            bool hero = building->rewardType == TownBuilding::RewardType::Hero;
            // The key, grade and level are captured by value, because info is a local that is gone
            // by the time the button is pressed.
            paneltools::Rebind(claim, [self, key, info, hero] {
                if (!self) return;
                if (hero) {
                    self->GetRandomHero(key, info.grade, info.lv);
                } else {
                    self->GetRandomWeapon(key, info.grade, info.lv);
                }
            });
            break;
        }
        case TownBuilding::RewardType::Random:
            claim->gameObject()->SetActive(true);
            SetClaimCaption(PanelTown::kNotAvailableTerm);
            claim->SetInteractable(false);
            // Binding without a handler drops the claim of a building shown earlier, since the
            // same button serves them all.
            paneltools::Rebind(claim);
            break;
        default:
            claim->gameObject()->SetActive(false);
            break;
    }
}

// A waiting reward shows a full bar and the ready text, and the saved time is not read. Otherwise
// the bar follows the time that TownRecord holds for this slot.
void PopupBuilding::FixedUpdate() {
    TownBuilding* building = townBuilding.get();
    if (!building) return;
    if (building->activeReward) {
        if (slider) slider->SetValueWithoutNotify(1);
        if (sliderText) sliderText->SetText(kReadyText);
        // InitInfo sets the button only when it fills the popup, so a reward that falls due while
        // the popup is open becomes pressable here.
        if (engine::Button* claim = rewardBtn.get();
            claim && building->rewardType != TownBuilding::RewardType::Random) {
            claim->gameObject()->SetActive(true);
            claim->SetInteractable(true);
        }
        return;
    }
    if (curtownIdx < 0 || curSelectIdx_ < 0) return;
    float period = building->PeriodSeconds();
    // A null pointer means there is no saved time for the slot and counts as 0 seconds.
    const float* saved = TownRecord::TimeSlot(curtownIdx, curSelectIdx_);
    saveTime = saved ? *saved : 0.0f;
    // A period of 0 would divide by zero, so the bar stays empty then. With 30 seconds saved of
    // 120 it stands at 0.25.
    if (slider) slider->SetValueWithoutNotify(period > 0 ? saveTime / period : 0);
    if (sliderText)
        sliderText->SetText(engine::Format::F(saveTime, 0) + "/" + engine::Format::F(period, 0) + " (Sec)");
}

// The second draw is made only when the first succeeds. With a value of 30, index 0 comes up in
// about 70% of claims, index 1 in 21% (0.3 x 0.7) and index 2 in 9% (0.3 x 0.3). The index picks
// both the sound and the hero's grade.
void PopupBuilding::GetRandomHero(const std::string&, int lv, int people) {
    TownBuilding* building = townBuilding.get();
    if (!building) return;
    int v = building->GetValue(lv, people);
    int index = 0;
    while (index < 2 && engine::Random::value() < static_cast<float>(v) * 0.01f) ++index;
    PlayClip(getSound, index);
    LegionManager* legion = LegionManager::instance;
    // A key of -1 stands for no hero and keeps the hero popup shut.
    int heroKey = legion ? legion->GetRandomHeroType(static_cast<int>(building->seedType), index) : -1;
    if (heroKey >= 0 && popupPanel) popupPanel->OpenWithHero(heroKey, false, UnitGetType::None);
    AfterClaim();
}

// One draw decides the table: with a value of 25, about a quarter of the claims use the grade
// table. The same result picks the sound, so clip 1 goes with the grade table.
void PopupBuilding::GetRandomWeapon(const std::string&, int lv, int people) {
    TownBuilding* building = townBuilding.get();
    if (!building) return;
    int v = building->GetValue(lv, people);
    bool table = engine::Random::value() < static_cast<float>(v) * 0.01f;
    ItemManager* items = ItemManager::instance;
    int item = items ? items->AddRandomItem(table, false) : -1;
    PlayClip(getItemSound, table ? 1 : 0);
    if (item >= 0 && panelItemPopup) panelItemPopup->Open(item, nullptr);
    AfterClaim();
}

// Relies on the town and slot stored by InitInfo to find the time to clear. The time goes back to
// 0 before the building's Active runs, and the notification mark on its card is hidden in the same
// step.
void PopupBuilding::AfterClaim() {
    if (float* saved = TownRecord::TimeSlot(curtownIdx, curSelectIdx_)) *saved = 0;
    if (TownBuilding* building = townBuilding.get()) {
        building->Active();
        paneltools::SetShown(building->notifi.get(), false);
    }
    ClosePanel();
}

}  // namespace legion
