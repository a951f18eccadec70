// UITutorial: the hero roster's guided steps on a first opening, then the arrow chain that leads the
// player to place two more heroes, leave the roster and start a stage.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace legion {

class PanelHero;

// One guided step; every part may be absent.
struct TutorialGroup {
    engine::Ref<engine::GameObject> tutorialObject, tutorialText, tutorialButton;
    std::vector<engine::Ref<engine::GameObject>> activeUIList;   // shown during the step
    std::vector<engine::Ref<engine::GameObject>> disableUIList;  // hidden during the step
};

// On the roster panel's object. The sequence runs once per installation: its flag (`tutorialName`
// in the stored settings) is set when it starts, so quitting in its middle does not bring it back.
class UITutorial : public engine::Behaviour {
  public:
    // Scene values.
    engine::Ref<engine::GameObject> tutorialPanel;  // the overlay
    std::vector<engine::Ref<engine::GameObject>> tutorialObjList;
    std::vector<TutorialGroup> tutorialList;
    std::string tutorialName;
    engine::Ref<PanelHero> panelhero;

    int tutorialIdx = 0;
    // Which placement the arrow chain waits for (not stored).
    bool isSecondHero = false, isThirdHero = false;

    // Each time the roster shows: Tutorial(true).
    void OnEnable() override;

    // Hides the start arrow; runs the sequence unless its flag is set or `flag` is false.
    void Tutorial(bool flag);
    void StartTutorial();
    void NextTutorial();
    void EndTutorial();

    // Step buttons.
    void OnInsert();   // places the roster's selected hero, then the next step
    void OnLevelUp();  // levels the selected hero when the gold covers it, then the next step
    void SecondHeroArrow();

    // The roster after a placement while the chain waits for the second or third hero.
    void OnHeroSecondBtn();
    void OnHeroThirdBtn();
    void OnExitBtn();
    void OnStartStage();

    // True while the overlay shows a step (the step's button is the way on).
    bool IsRunning() const;
    // The current step's button, or null.
    engine::GameObject* CurrentButton() const;

  private:
    static void Show(const engine::Ref<engine::GameObject>& go, bool shown);
    void ShowStep(const TutorialGroup& step, bool shown);
};

}  // namespace legion
