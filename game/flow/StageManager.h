// StageManager: the single-mode stage counter, its label, the deferred army build and the follow-up of a
// result.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

namespace legion {

class StageManager : public engine::Behaviour {
  public:
    // The singleton; the first one to wake keeps it.
    static inline engine::Ref<StageManager> instance;
    // The lobby's stage label.
    engine::Ref<engine::Text> stageText;
    // Copy of the record's 0-based curStage.
    int curStage = 0;

    void Awake() override;

    // Shows the stage label and builds the army of the record's curStage one physics step later.
    void InitStage();
    // The start button: a single-mode battle with the army on the board.
    void StartStage();
    // The follow-up button of the single/boss result panel: moves the stage (a win advances, by two
    // with the earned skip; a loss steps back, not below 0), grants the pending reward and builds
    // the next army. It acts once per battle result: without a pending single-mode reward (a second
    // press, or a press after another mode's result) it does nothing. Nothing in boss mode.
    void AfterStageClear(bool isClear);
    // "Stage " followed by the record's curStage + 1.
    void UpdateStageText();

  private:
    engine::Routine BuildAfterStep();
    engine::RoutineHandle deferredBuild_;
};

}  // namespace legion
