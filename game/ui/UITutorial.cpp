// UITutorial: the guided steps in order and the roster's arrow chain.
#include "game/ui/UITutorial.h"

#include "engine/core/Debug.h"
#include "engine/store/PlayerPrefs.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/ui/PanelHero.h"
#include "game/ui/TutorialManager.h"

namespace legion {

namespace {

// Drives the roster's guided steps and the arrows that follow them. OnEnable starts the sequence
// at step 0; the step buttons do their work and call NextTutorial, which hides the current step
// and shows the next until the index passes the list and EndTutorial closes the overlay.
// SecondHeroArrow leaves the steps for the arrow chain, in which a handler hides its own arrow
// through TutorialManager before raising the next.
void NextArrow(const char* name) {
    if (TutorialManager* t = TutorialManager::instance) t->NextTutorial(name);
}

void HideArrow(const char* name) {
    if (TutorialManager* t = TutorialManager::instance) t->DisableArrow(name);
}

}  // namespace

void UITutorial::Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

void UITutorial::ShowStep(const TutorialGroup& step, bool shown) {
    Show(step.tutorialObject, shown);
    Show(step.tutorialText, shown);
    Show(step.tutorialButton, shown);
    for (const auto& go : step.activeUIList) Show(go, shown);
    // The opposite of the lines above: hiding a step brings these objects back.
    for (const auto& go : step.disableUIList) Show(go, !shown);
}

void UITutorial::OnEnable() {
    Tutorial(true);
}

void UITutorial::Tutorial(bool flag) {
    HideArrow("tutorialStartBtn");
    // Both cases go through EndTutorial, which also sets the flag, so Tutorial(false) counts as
    // having seen the sequence.
    if (engine::PlayerPrefs::GetInt(tutorialName, 0) != 0 || !flag) {
        EndTutorial();
        return;
    }
    for (const auto& go : tutorialObjList) Show(go, true);
    Show(tutorialPanel, true);
    tutorialIdx = 0;
    // Must run before StartTutorial: hiding a step shows its disableUIList, which would undo what
    // the first step hides.
    for (const TutorialGroup& step : tutorialList) ShowStep(step, false);
    StartTutorial();
    engine::PlayerPrefs::SetInt(tutorialName, 1);
}

void UITutorial::StartTutorial() {
    // Also ends the sequence at once when the list is empty.
    if (tutorialIdx >= static_cast<int>(tutorialList.size())) {
        EndTutorial();
        return;
    }
    for (const TutorialGroup& step : tutorialList) Show(step.tutorialObject, false);
    ShowStep(tutorialList[static_cast<size_t>(tutorialIdx)], true);
}

void UITutorial::NextTutorial() {
    // The old step is hidden before the new one is shown, so an object listed in both activeUIList
    // sets ends up visible.
    if (tutorialIdx >= 0 && tutorialIdx < static_cast<int>(tutorialList.size()))
        ShowStep(tutorialList[static_cast<size_t>(tutorialIdx)], false);
    ++tutorialIdx;
    StartTutorial();
}

void UITutorial::EndTutorial() {
    Show(tutorialPanel, false);
    for (const auto& go : tutorialObjList) Show(go, false);
    engine::PlayerPrefs::SetInt(tutorialName, 1);
}

void UITutorial::OnInsert() {
    if (panelhero) panelhero->OnInsert(panelhero->curHeroIdx);
    NextTutorial();
}

void UITutorial::OnLevelUp() {
    // The roster's level-up takes the gold without looking at the balance: level only when it covers
    // the price, and go on either way, so the sequence cannot stick on a player short of gold.
    LegionManager* legion = LegionManager::instance;
    SaveManager* save = SaveManager::instance;
    int key = panelhero ? panelhero->curHeroIdx : -1;
    // Without a selected hero nothing is levelled, yet the sequence still moves on.
    if (legion && save && key >= 0 && legion->GetHero(key)) {
        if (save->severData.gold >= legion->GetLevelUpCost(key)) {
            legion->LevelUpHero(key);
        } else {
            engine::Debug::Log("UITutorial: the gold does not cover the level-up; the step goes on");
        }
    }
    NextTutorial();
}

void UITutorial::SecondHeroArrow() {
    EndTutorial();
    NextArrow("tutorialSecondHero");
    isSecondHero = true;
}

void UITutorial::OnHeroSecondBtn() {
    // The flags change hands here, so the next placement is taken as the third hero's.
    isSecondHero = false;
    isThirdHero = true;
    HideArrow("tutorialSecondHero");
    NextArrow("tutorialThirdHero");
}

void UITutorial::OnHeroThirdBtn() {
    isThirdHero = false;
    HideArrow("tutorialThirdHero");
    NextArrow("tutorialExitBtn");
}

void UITutorial::OnExitBtn() {
    HideArrow("tutorialExitBtn");
    NextArrow("tutorialStartStage");
    NextArrow("tutorialSynergyBtn");
}

void UITutorial::OnStartStage() {
    HideArrow("tutorialStartStage");
}

bool UITutorial::IsRunning() const {
    // The index alone does not tell, because EndTutorial leaves it where it was; the hidden panel
    // is what makes this false.
    return tutorialPanel && tutorialPanel->activeInHierarchy() && CurrentButton();
}

engine::GameObject* UITutorial::CurrentButton() const {
    if (tutorialIdx < 0 || tutorialIdx >= static_cast<int>(tutorialList.size())) return nullptr;
    return tutorialList[static_cast<size_t>(tutorialIdx)].tutorialButton.get();
}

}  // namespace legion
