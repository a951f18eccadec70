// SpeedManager: the speed table, the x1.8 gate and the buff clock on real seconds.
#include "game/flow/SpeedManager.h"

#include <string>

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/SaveManager.h"
#include "game/flow/GameClock.h"

namespace legion {

namespace {

// Turns a chosen speed index into the engine's time scale and runs the timed x1.8 buff. SetSpeed
// records curSpeed before it tests the right to x1.8, so a refused choice is remembered and
// applies once the buff is won. SetSpeedAfterAd stamps speedTime and starts BuffClock, which works
// out the time left from that stamp on each pass and lowers the speed when it runs out. UpdateBtn
// picks a running buff up again from the same stamp, while EndStage resets the time scale and
// leaves curSpeed alone.
bool HasPackage() {
    return SaveManager::instance && SaveManager::instance->severData.isSpeedPackage;
}

void SetAlpha(engine::Button* button, float alpha) {
    if (!button) return;
    if (auto* img = button->gameObject()->GetComponent<engine::Image>())
        img->color = engine::Color{0, 0, 0, alpha};
}

}  // namespace

void SpeedManager::Awake() {
    instance = this;
}

void SpeedManager::SetButtons(float a1, float a2, float a3) {
    SetAlpha(speedBtn1.get(), a1);
    SetAlpha(speedBtn2.get(), a2);
    SetAlpha(speedBtn3.get(), a3);
}

void SpeedManager::SetSpeed(int speed) {
    curSpeed = speed;
    if (speed == 2 && !HasPackage() && !isSpeedBuff) {
        if (popupMsg) popupMsg->SetActive(true);
        return;
    }
    // kTimeScale has three entries, so no other index may reach the lookup below.
    if (speed < 0 || speed > 2) return;
    SetButtons(speed == 0 ? 1.0f : 0.5f, speed == 1 ? 1.0f : 0.5f, speed == 2 ? 1.0f : 0.5f);
    engine::Time::SetTimeScale(kTimeScale[speed]);
}

double SpeedManager::RemainingBuffSeconds() const {
    SaveManager* save = SaveManager::instance;
    // Without a record the result is negative, which UpdateBtn and BuffClock both read as no buff.
    if (!save) return -1;
    // An unset speedTime (the minimum date) gives a large negative value: no buff.
    return buffTime - (GameClock::Now() - save->speedTime).TotalSeconds();
}

std::string SpeedManager::CountdownText(double seconds) {
    // 125.9 seconds become 125 and give "02:05"; minutes are not wrapped into hours, so 5400 gives
    // "90:00".
    int s = static_cast<int>(seconds);
    return engine::Format::Apply("{0:D2}:{1:D2}", s / 60, s % 60);
}

void SpeedManager::UpdateBtn() {
    if (HasPackage()) {
        SetSpeed(curSpeed);
        return;
    }
    if (RemainingBuffSeconds() > 0) {
        RestartBuffClock();
    } else if (curSpeed == 2) {
        // Lowered before SetSpeed, which could otherwise refuse the 2 and open popupMsg as the
        // battle starts.
        curSpeed = 1;
    }
    SetSpeed(curSpeed);
}

void SpeedManager::EndStage() {
    engine::Time::SetTimeScale(1.0f);
    // The offer belongs to the battle: left open it would sit over the result and the lobby.
    if (popupMsg) popupMsg->SetActive(false);
}

void SpeedManager::SetSpeedAfterAd() {
    SetButtons(0.5f, 0.5f, 1.0f);
    engine::Time::SetTimeScale(kTimeScale[2]);
    if (SaveManager::instance) SaveManager::instance->speedTime = GameClock::Now();
    RestartBuffClock();
}

void SpeedManager::RestartBuffClock() {
    // Stopping the old clock keeps two loops from writing the same text and each ending the buff.
    if (buffClock_.running()) StopCoroutine(buffClock_);
    buffClock_ = StartCoroutine(BuffClock());
}

engine::Routine SpeedManager::BuffClock() {
    if (speedBuffPanel) speedBuffPanel->SetActive(true);
    isSpeedBuff = true;
    double remaining = RemainingBuffSeconds();
    while (remaining >= 0) {
        if (speedBuffPanel && speedBuffPanel->transform()->childCount() > 1) {
            if (auto* text =
                    speedBuffPanel->transform()->GetChild(1)->gameObject()->GetComponent<engine::Text>())
                text->SetText(CountdownText(remaining));
        }
        co_await engine::WaitReal(1.0f);
        remaining = RemainingBuffSeconds();
    }
    isSpeedBuff = false;
    // A 2 becomes 1, because a 2 without the package would open popupMsg here; 0 and 1 are applied
    // again unchanged.
    SetSpeed(curSpeed == 2 ? 1 : curSpeed);
    if (speedBuffPanel) speedBuffPanel->SetActive(false);
}

}  // namespace legion
