// SpeedManager: the battle speed x1, x1.3 or x1.8, the x1.8 gate and the real-time speed-buff countdown.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Selectable.h"

namespace legion {

// x1.8 needs the bought speed package or the advertisement's speed buff. The buff lasts buffTime
// real seconds from SaveManager::speedTime, read on GameClock (the system's UTC clock here), so it
// survives a restart and does not follow the time scale.
class SpeedManager : public engine::Behaviour {
  public:
    static constexpr float kTimeScale[3] = {1.0f, 1.3f, 1.8f};

    // The singleton; a later wake replaces it.
    static inline engine::Ref<SpeedManager> instance;
    // The buff countdown; its child 1 holds the countdown text.
    engine::Ref<engine::GameObject> speedBuffPanel;
    bool isSpeedBuff = false;
    // Length of the speed buff in real seconds (scene value).
    double buffTime = 1800;
    // Chosen speed: 0 (x1), 1 (x1.3), 2 (x1.8); not saved.
    int curSpeed = 0;
    engine::Ref<engine::Button> speedBtn1, speedBtn2, speedBtn3;
    // Shown when x1.8 is chosen without the package or the buff.
    engine::Ref<engine::GameObject> popupMsg;

    void Awake() override;

    // Records the choice, then applies it: button alphas and the time scale (x1.8 only with the
    // right; otherwise popupMsg shows and nothing else changes).
    void SetSpeed(int speed);
    // At battle start: resumes a running buff's clock and applies the chosen speed (x1.8 falls
    // back to x1.3 once the buff has run out).
    void UpdateBtn();
    // Time scale back to 1 (battle end).
    void EndStage();
    // Starts the speed buff after a speed advertisement: x1.8 now, the clock from now.
    void SetSpeedAfterAd();

    // Real seconds left of the speed buff (negative when none runs).
    double RemainingBuffSeconds() const;
    // The countdown text "MM:SS" of `seconds` left, truncated to whole seconds.
    static std::string CountdownText(double seconds);

  private:
    void SetButtons(float a1, float a2, float a3);
    void RestartBuffClock();
    engine::Routine BuffClock();
    engine::RoutineHandle buffClock_;
};

}  // namespace legion
