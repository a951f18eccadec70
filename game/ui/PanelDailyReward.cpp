// PanelDailyReward: the time request, the slots, the one-second countdown and the claim.
#include "game/ui/PanelDailyReward.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelHeroPopup.h"
#include "game/ui/PanelTools.h"
#include "game/ui/Utility.h"

namespace legion {

// Offers one reward a day, timed by the backend's clock instead of the device's. Open requests the
// time, and OnGetTimeSuccess stores it in curTime, draws the slots, shows the panel and starts
// RewardActive, which advances curTime and switches the claim button. GetReward pays the row at
// lastDailyRewardCount, records curTime as the claim time and moves the index on. It therefore
// needs curTime to have been set by a successful request in this opening.
PanelDailyReward::PanelDailyReward() = default;
PanelDailyReward::PanelDailyReward(const PanelDailyReward&) = default;

using engine::Debug;
using engine::GameObject;

namespace {

// The values are the codes in the sheet's rows and also the positions in rewardImageList1 and
// rewardImageList2, so renumbering them would change both the payout and the picture.
enum DailyRewardType { Ticket = 0, Rare = 1, Chest = 2, Epic = 3, Legiondary = 4 };
// Unscoped enumerators share the surrounding scope, so a second Chest would not compile; hence
// Chest2.
enum DailyRewardType2 { Gem = 0, Steel = 1, Chest2 = 2 };

engine::Graphic* GraphicAt(GameObject* slot, int i) {
    engine::Transform* t = slot->transform();
    return i < t->childCount() ? t->GetChild(i)->gameObject()->GetComponent<engine::Graphic>() : nullptr;
}

template <class T>
T* At(GameObject* slot, int i) {
    engine::Transform* t = slot->transform();
    return i < t->childCount() ? t->GetChild(i)->gameObject()->GetComponent<T>() : nullptr;
}

// The rarity a first part selects (Rare 1, Epic 2, Legendary 3), or -1 for tickets and chests.
int HeroGrade(int type) {
    switch (type) {
        case Rare:
            return 1;
        case Epic:
            return 2;
        case Legiondary:
            return 3;
        default:
            // The negative result lets callers use grade > 0 as the test for a hero reward.
            return -1;
    }
}

}  // namespace

void PanelDailyReward::Awake() {
    if (!instance) instance = this;
}

void PanelDailyReward::Open() {
    // The daily reward counts on the backend's clock only.
    if (!engine::Services::GetBackend().IsClientLoggedIn()) {
        PanelBase::Close();
        return;
    }
    // The panel is not shown yet; that waits for the answer, so no slot or countdown appears with
    // an old time.
    GetTime();
}

void PanelDailyReward::GetTime() {
    // The answer can arrive after the panel is gone, so both callbacks test the handle first.
    engine::Ref<PanelDailyReward> self(this);
    engine::Services::GetSecureClock().RequestTime(
        [self](const engine::DateTime& t) {
            if (self) self->OnGetTimeSuccess(t);
        },
        [self](const engine::ServiceError& e) {
            if (self) self->LogFailure(e);
        });
}

void PanelDailyReward::OnGetTimeSuccess(engine::DateTime time) {
    curTime = time;
    InitPanel();
    PanelBase::Open();
    // Reopening must end the earlier countdown: two loops would each add a second per second, and
    // curTime would run at double speed.
    StopAllCoroutines();
    StartCoroutine(RewardActive());
}

void PanelDailyReward::LogFailure(const engine::ServiceError& error) {
    Debug::LogWarning("PanelDailyReward: the server time was not read: {}", error.code);
    // Without a server time there is nothing to count from, so the panel closes and does not fall
    // back to the device's clock.
    PanelBase::Close();
}

bool PanelDailyReward::IsClaimable(engine::DateTime now) const {
    SaveManager* save = SaveManager::instance;
    if (!save) return false;
    // The comparison is strict: after a claim at 10:00:00, the next day's 10:00:00 is still too
    // early and 10:00:01 is enough.
    return now > save->severData.lastDailyRewardTime.Get().AddDays(1);
}

engine::Routine PanelDailyReward::RewardActive() {
    while (true) {
        curTime = curTime.AddSeconds(1);
        SaveManager* save = SaveManager::instance;
        // Without a record due equals curTime, so the test below fails and the button stays
        // closed.
        engine::DateTime due = save ? save->severData.lastDailyRewardTime.Get().AddDays(1) : curTime;
        if (curTime > due) {
            if (claimBtn) claimBtn->interactable = true;
            if (remainTime) remainTime->SetText(engine::Localization::Get("RewardGetOK"));
        } else {
            if (claimBtn) claimBtn->interactable = false;
            // After a claim at 10:00:00, a curTime of 10:00:01 leaves 23:59:59, so hours, minutes
            // and seconds are enough and no day part is shown.
            engine::TimeSpan left = due - curTime;
            if (remainTime)
                remainTime->SetText(
                    engine::Localization::Get("RewardGetTime") + engine::Format::D(left.Hours(), 2) + ":" +
                    engine::Format::D(left.Minutes(), 2) + ":" + engine::Format::D(left.Seconds(), 2));
        }
        // The wait has to match the one second added at the top of the loop, or curTime drifts
        // from the backend's clock.
        co_await engine::WaitReal(1.0f);
    }
}

void PanelDailyReward::InitPanel() {
    paneltools::DestroyChildren(collectionPanel.get());
    SaveManager* save = SaveManager::instance;
    if (!dailySlot || !collectionPanel || !save) return;
    // The index of the next row is also the number of rows paid in this round: at 2, Day 1 and Day
    // 2 are dimmed and Day 3 is next. After the last row it returns to 0 and all slots are bright
    // again.
    const int paid = save->severData.lastDailyRewardCount;
    for (size_t i = 0; i < dailyData.size(); ++i) {
        const DailyData& row = dailyData[i];
        GameObject* slot = engine::Instantiate(*dailySlot, collectionPanel->transform());
        slot->SetActive(true);
        slot->transform()->SetLocalScale({1, 1, 1});
        const bool dimmed = static_cast<int>(i) < paid;
        if (auto* day = At<engine::Text>(slot, 0)) day->SetText("Day " + std::to_string(i + 1));
        // The cast turns a negative type into a huge number, so this one comparison rejects values
        // on both sides of the range and the template's image stays.
        if (auto* img = At<engine::Image>(slot, 1);
            img && static_cast<size_t>(row.dailyrewardtype) < rewardImageList1.size())
            img->sprite = rewardImageList1[static_cast<size_t>(row.dailyrewardtype)];
        if (auto* text = At<engine::Text>(slot, 2)) {
            // HeroGrade gives 1 to 3 or -1, so entry 0 is not read here; it keeps the names lined
            // up with the grades.
            static const char* kGrades[4] = {"Normal", "Rare", "Epic", "Legendary"};
            int grade = HeroGrade(row.dailyrewardtype);
            if (grade > 0) {
                Utility::SetLocalizeTerm(kGrades[grade], text);
            } else {
                text->SetText(std::to_string(row.rewardcount));
            }
        }
        if (auto* img = At<engine::Image>(slot, 3);
            img && static_cast<size_t>(row.dailyrewardtype2) < rewardImageList2.size())
            img->sprite = rewardImageList2[static_cast<size_t>(row.dailyrewardtype2)];
        if (auto* text = At<engine::Text>(slot, 4)) text->SetText(std::to_string(row.rewardcount2));
        if (slot->transform()->childCount() > 5)
            slot->transform()->GetChild(5)->gameObject()->SetActive(dimmed);
        // Only children 0 to 4 are faded; the paid mark at 5 keeps its full strength over them.
        for (int c = 0; c < 5; ++c) {
            if (engine::Graphic* g = GraphicAt(slot, c)) g->color.a = dimmed ? kDimmed : 1.0f;
        }
    }
}

void PanelDailyReward::GetReward() {
    SaveManager* save = SaveManager::instance;
    if (!save || dailyData.empty()) return;
    // 1.
    if (goldSound) AudioManager::PlaySound(goldSound, {0, 0, 0}, 0);
    // 2. The next row (an index left out of range by an older sheet starts over).
    int& index = save->severData.lastDailyRewardCount;
    if (index < 0 || index >= static_cast<int>(dailyData.size())) index = 0;
    const DailyData row = dailyData[static_cast<size_t>(index)];
    // 3. The first part.
    int grade = HeroGrade(row.dailyrewardtype);
    if (row.dailyrewardtype == Ticket) save->severData.arenaScroll += row.rewardcount;
    // The Use calls take an amount to spend, so a reward is passed negated: 3 chests go in as -3.
    // The second part works the same way.
    if (row.dailyrewardtype == Chest) save->UseWeaponChest(-row.rewardcount);
    // 4. The second part.
    switch (row.dailyrewardtype2) {
        case Gem:
            save->UseGem(-row.rewardcount2);
            break;
        case Steel:
            save->UseStone(-row.rewardcount2);
            break;
        case Chest2:
            save->UseWeaponChest(-row.rewardcount2);
            break;
        default:
            break;
    }
    // 5.
    if (grade > 0) GetRandomHero(grade);
    // 6-7.
    save->severData.lastDailyRewardTime = curTime;
    index += 1;
    // With 7 rows, claiming the one at index 6 gives 7, which wraps to 0, so the next claim pays
    // Day 1 again.
    if (index >= static_cast<int>(dailyData.size())) index = 0;
    save->UpdateTopList();
    // 8.
    PanelBase::Close();
}

void PanelDailyReward::GetRandomHero(int grade) {
    LegionManager* legion = LegionManager::instance;
    if (!legion) return;
    int pools = static_cast<int>(legion->heroRandomTypeList.size());
    // One pool is picked at random and the hero is then drawn from it by grade. A negative key
    // means no hero, and the popup stays closed.
    int key = legion->GetRandomHeroType(engine::Random::Range(0, pools), grade);
    if (key >= 0 && popupPanel) popupPanel->OpenWithHero(key, false, UnitGetType::None);
}

}  // namespace legion
