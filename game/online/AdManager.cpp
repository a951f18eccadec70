// AdManager: the per-build offer, the roll, the pulse, the silence and the two rewards.
#include "game/online/AdManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tweens.h"
#include "game/data/SaveManager.h"
#include "game/flow/SpeedManager.h"
#include "game/online/AdmobController.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelTools.h"
#include "game/ui/PopupMsg.h"
#include "game/ui/PopupSpeedPanel.h"

namespace legion {

// Counts army builds towards a gold offer, rolls its amount, and pays out after a rewarded
// advertisement has been watched. CalulateResetReward runs once per build and either refreshes the
// offer button or asks AdmobController for an advertisement. GetReward and GetRewardSpeed silence
// the saved volume and start the show; GetRewardAfterAd later pays according to the AdType that
// AdmobController recorded. The muted_ flag ties the paths together: a payout, an exit or a failed
// show each end in RestoreVolume, and the first to arrive puts the cached volume back.
AdManager::AdManager() = default;
AdManager::AdManager(const AdManager&) = default;

namespace {
void SetLabel(engine::GameObject* btn, int child, const std::string& text) {
    engine::Transform* t = btn ? btn->transform() : nullptr;
    // Missing buttons and short child lists are skipped, so a scene without these labels still
    // works.
    if (!t || child >= t->childCount()) return;
    if (auto* label = t->GetChild(child)->gameObject()->GetComponent<engine::Text>()) label->SetText(text);
}
}  // namespace

void AdManager::Awake() {
    if (!instance) instance = this;
}

void AdManager::SetDebug(const char* text) {
    debugText = text;
    if (debug) debug->SetText(text);
}

void AdManager::CalulateResetReward() {
    // 1. Uses the offer state of the previous build.
    if (admobController && admobController->Isloaded()) {
        ShowButton();
    } else {
        SetDebug("Reward Not Loaded");
        if (admobController) admobController->RequestAndLoadRewardedAd();
    }
    // 2.
    curStageCount += 1;
    // The count must exceed stageCount: with 3, the fourth build sets the flag. ShowButton has
    // already run by then, so the button appears at the fifth build if an advertisement is loaded.
    isActiveReward = curStageCount > stageCount;
    SetDebug(isActiveReward ? "Reward Ready" : "Reward not Ready");
}

void AdManager::ShowButton() {
    SetDebug("Show Button");
    const SingleStageRewardData row =
        singleStageReward.empty() ? SingleStageRewardData{} : singleStageReward[0];
    const int maxStage = SaveManager::instance ? SaveManager::instance->severData.maxStage : 0;
    // 32-bit integers that wrap as the original's arithmetic does.
    const int64_t wide =
        int64_t(mulAd) * (int64_t(row.cleargoldstart) + int64_t(row.cleargoldperlevel) * (maxStage + 1));
    // The sum is formed in 64 bits and cut to its low 32, which avoids signed overflow.
    const int32_t x = static_cast<int32_t>(static_cast<uint32_t>(wide));
    const int lo = static_cast<int>(static_cast<float>(x) * 0.8f);
    const int hi = static_cast<int>(static_cast<float>(x) * 1.2f);
    // The roll spans 80% to 120% of the base. With mulAd 1, start 100, 10 per level and maxStage
    // 4, the base is 150 and the bounds are 120 and 180. A zero or negative base gives hi <= lo,
    // and lo is taken without a roll.
    curRewardGold = hi <= lo ? lo : engine::Random::Range(lo, hi);
    SetLabel(rewardBtn.get(), 3, "x" + std::to_string(curRewardGold));
    SetLabel(rewardBtn.get(), 5, "x" + std::to_string(kRewardRuby));
    const bool loaded = admobController && admobController->Isloaded();
    paneltools::SetShown(rewardBtn.get(), isActiveReward && loaded);
    if (popupSpeedPanel && popupSpeedPanel->adBtn) popupSpeedPanel->adBtn->interactable = loaded;
}

void AdManager::FixedUpdate() {
    const float now = engine::Time::time();
    if (now - lastTime <= kPulseEvery) return;
    // The timer restarts even when no offer is active, so the pulse keeps its three-second beat.
    lastTime = now;
    if (!isActiveReward || !rewardBtn) return;
    engine::Transform* t = rewardBtn->transform();
    // The running scale tween is ended first; otherwise it could fight the reset to 0.9.
    engine::Tweens::Kill(t);
    t->SetLocalScale({0.9f, 0.9f, 0.9f});
    engine::Tweens::Scale(t, 1.0f, 0.2f);
}

void AdManager::OnReward() {
    if (!popupMsg) return;
    popupMsg->OpenPanel(engine::Localization::Get("Adreward"), engine::Localization::Get("ADdesc2"), sprite,
                        "", curRewardGold);
}

void AdManager::Mute() {
    SaveManager* save = SaveManager::instance;
    if (!save) return;
    // A second request while silent keeps the volume cached by the first.
    if (!muted_) soundCache = save->audioValume;
    save->audioValume = 0;
    muted_ = true;
}

void AdManager::RestoreVolume() {
    if (!muted_) return;
    muted_ = false;
    if (SaveManager* save = SaveManager::instance) save->audioValume = soundCache;
}

void AdManager::GetReward() {
    Mute();
    // Read before the show, because showing may change the loaded state.
    const bool loaded = admobController && admobController->Isloaded();
    if (admobController) admobController->ShowRewardedAd(AdType::AdTypeGold);
    // Nothing that can show: the sound comes back now, not at an event that may never come.
    if (!loaded) RestoreVolume();
}

void AdManager::GetRewardSpeed() {
    Mute();
    const bool loaded = admobController && admobController->Isloaded();
    if (admobController) admobController->ShowRewardedAd(AdType::AdTypeSpeed);
    if (!loaded) RestoreVolume();
}

void AdManager::GetRewardAfterAd() {
    StartCoroutine(AfterAd());
}

engine::Routine AdManager::AfterAd() {
    co_await engine::Wait(kAfterAdDelay);
    SaveManager* save = SaveManager::instance;
    // The type is read after the delay; without a controller the gold reward is paid.
    const AdType type = admobController ? admobController->curAdType : AdType::AdTypeGold;
    if (type == AdType::AdTypeSpeed) {
        if (goldSound) AudioManager::PlaySound(goldSound, {0, 0, 0}, 0);
        if (SpeedManager* speed = SpeedManager::instance) speed->SetSpeedAfterAd();
        if (save) save->AddMission(MissionNumber::AD, 1);
    } else {
        isActiveReward = false;
        curStageCount = 0;
        paneltools::SetShown(rewardBtn.get(), false);
        if (goldSound) AudioManager::PlaySound(goldSound, {0, 0, 0}, 0);
        if (save) {
            // The Use functions spend their argument, so a negative amount adds to the balance.
            save->UseGold(-curRewardGold);
            save->UseRuby(-kRewardRuby);
            save->AddMission(MissionNumber::AD, 1);
        }
    }
    RestoreVolume();
}

void AdManager::ExitAd() {
    // The count and the active flag stay as they are, so the next build can offer the reward
    // again.
    paneltools::SetShown(rewardBtn.get(), false);
    if (popupSpeedPanel) {
        popupSpeedPanel->ClosePanel();
        if (popupSpeedPanel->adBtn) popupSpeedPanel->adBtn->interactable = false;
    }
    RestoreVolume();
}

void AdManager::OnFailedToShow() {
    RestoreVolume();
}

}  // namespace legion
