// TutorialManager: registering, showing once and hiding the arrows.
#include "game/ui/TutorialManager.h"

#include "engine/store/PlayerPrefs.h"

namespace legion {

void TutorialManager::Awake() {
    if (!instance) instance = this;
}

void TutorialManager::Start() {
    for (const TutorialStruct& entry : listArrow) dic[entry.tutorialName] = entry.arrow;
    registryBuilt_ = true;
    NextTutorial("tutorialStartBtn");
    NextTutorial("tutorialTownBtn");
}

void TutorialManager::NextTutorial(const std::string& tutorialName) {
    if (!registryBuilt_) return;
    engine::Ref<engine::GameObject>* arrow = dic.Find(tutorialName);
    // An arrow whose object is gone counts as unregistered: its flag stays for the next one.
    if (!arrow || !*arrow || engine::PlayerPrefs::GetInt(tutorialName, 0) != 0) return;
    (*arrow)->SetActive(true);
    engine::PlayerPrefs::SetInt(tutorialName, 1);
}

void TutorialManager::DisableArrow(const std::string& tutorialName) {
    engine::Ref<engine::GameObject>* arrow = dic.Find(tutorialName);
    if (arrow && *arrow) (*arrow)->SetActive(false);
}

void TutorialManager::DisableArrow() {
    for (auto& [name, arrow] : dic) {
        if (arrow) arrow->SetActive(false);
    }
}

void TutorialManager::SetArrow(const std::string& tutorialName, engine::GameObject* arrow) {
    dic[tutorialName] = arrow;
}

}  // namespace legion
