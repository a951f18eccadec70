// MissionManager: the payout of a mission and the mission list rows.
#include "game/flow/MissionManager.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelTools.h"
#include "game/ui/UIMessage.h"

namespace legion {

using engine::GameObject;

// Turns mission counters in the save record into payouts and shows them as list rows. CheckReward
// compares one counter with its sheet row's target, takes the target off and credits the reward
// through SaveManager, while UpdatePanel only reads the same counters and rows. The mission number
// serves as index into both the sheet and questList, so the two must keep the same order. A payout
// does not redraw the list; Open and a language change do.
void MissionManager::Awake() {
    instance = this;
}

void MissionManager::OnEnable() {
    // The listener holds a Ref and tests it before use, so a call after this object is gone does
    // nothing.
    engine::Ref<MissionManager> self(this);
    listener_ = engine::Localization::AddLanguageListener([self] {
        if (self && self->slotList && self->slotList->activeInHierarchy()) self->UpdatePanel();
    });
}

void MissionManager::OnDisable() {
    engine::Localization::RemoveLanguageListener(listener_);
    // OnEnable stores a fresh id each time, so the pair must stay balanced for the right listener
    // to be removed.
    listener_ = 0;
}

// A type without a sprite gives null, which UpdatePanel takes as a sign to leave the template's
// own picture in place.
std::shared_ptr<engine::Sprite> MissionManager::RewardImage(const std::string& rewardtype) const {
    if (rewardtype == "Ruby") return ruby;
    if (rewardtype == "Diamond") return dia;
    if (rewardtype == "Steel") return steel;
    return nullptr;
}

void MissionManager::CheckReward(MissionNumber missionNum) {
    SaveManager* save = SaveManager::instance;
    auto i = static_cast<size_t>(missionNum);
    if (!save || !mission || i >= mission->dataArray.size() || i >= save->questList.size()) {
        engine::Debug::LogWarning("MissionManager: no mission row or counter {}",
                                  static_cast<int>(missionNum));
        return;
    }
    const MissionData& row = mission->dataArray[i];
    // A target of 0 or less would be reached by every event and pay each time.
    if (row.value1 <= 0) {
        // The insert succeeds only the first time for a row, which keeps a bad row from filling
        // the log on every event.
        if (badRowsTold_.insert(static_cast<int>(i)).second)
            engine::Debug::LogError("MissionManager: mission '{}' has target {}; it never pays", row.name,
                                    row.value1);
        return;
    }
    // A reference, so the subtraction below changes the record itself.
    int& counter = save->questList[i];
    if (counter < row.value1) return;
    AudioManager::PlaySound(sound, {0, 0, 0}, 0);
    // Subtracting instead of zeroing keeps the surplus: with a target of 10, a counter of 23 drops
    // to 13, and the next call pays again. One call pays at most once.
    counter -= row.value1;
    std::shared_ptr<engine::Sprite> image = RewardImage(row.rewardtype);
    if (row.rewardtype == "Ruby") {
        // The Use methods take an amount to spend, so a negated reward adds to the balance.
        save->UseRuby(-row.reward);
    } else if (row.rewardtype == "Diamond") {
        save->UseGem(-row.reward);
    } else if (row.rewardtype == "Steel") {
        save->UseStone(-row.reward);
    } else {
        return;
    }
    UIMessage::DisplayMessage(engine::Localization::Get("MissionReward"), image, false);
    UIMessage::DisplayPanel(row.rewardtype + " x " + std::to_string(row.reward),
                            engine::Format::Apply(engine::Localization::Get(row.name), row.value1), image,
                            false);
}

void MissionManager::UpdatePanel() {
    SaveManager* save = SaveManager::instance;
    if (!slotList || !questSlot || !mission || !save) {
        engine::Debug::LogWarning("MissionManager.UpdatePanel: no list, row template, sheet or record");
        return;
    }
    paneltools::DestroyChildren(slotList.get());
    for (size_t i = 0; i < mission->dataArray.size(); ++i) {
        const MissionData& row = mission->dataArray[i];
        // A sheet longer than the record's counter list shows the extra missions at 0.
        int count = i < save->questList.size() ? save->questList[i] : 0;
        GameObject* slot = engine::Instantiate(*questSlot, slotList->transform());
        slot->SetActive(true);
        if (auto* desc = paneltools::NamedComponent<engine::Text>(slot, "Desc"))
            desc->SetText(engine::Format::Apply(engine::Localization::Get(row.name), row.value1));
        slot->transform()->SetLocalPosition({0, 0, 0});
        slot->transform()->SetLocalScale({1, 1, 1});
        // Children 0 and 4 are both read below, hence at least five are needed.
        if (GameObject* bar = paneltools::Named(slot, "Slider"); bar && bar->transform()->childCount() > 4) {
            // The cast avoids integer division: 3 of 12 gives 0.25, where whole numbers would give
            // 0. A target of 0 or less shows an empty bar.
            if (auto* s = bar->transform()->GetChild(0)->gameObject()->GetComponent<engine::Slider>())
                s->SetValue(row.value1 > 0 ? static_cast<float>(count) / row.value1 : 0.0f);
            if (auto* t = bar->transform()->GetChild(4)->gameObject()->GetComponent<engine::Text>())
                t->SetText(std::to_string(count) + "/ " + std::to_string(row.value1));
        }
        if (GameObject* img = paneltools::Named(slot, "Image")) {
            if (auto* image = img->GetComponent<engine::Image>(); image && RewardImage(row.rewardtype))
                image->sprite = RewardImage(row.rewardtype);
            if (img->transform()->childCount() > 0) {
                if (auto* t = img->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
                    t->SetText("x" + std::to_string(row.reward));
            }
        }
    }
}

void MissionManager::Open() {
    gameObject()->SetActive(true);
    UpdatePanel();
}

void MissionManager::ClosePanel() {
    gameObject()->SetActive(false);
}

void MissionManager::OnClaim(int idx) {
    (void)idx;
    AudioManager::OnShopBuy();
}

}  // namespace legion
