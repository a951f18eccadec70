// TutorialArrows: a tutorial manager with one arrow per name over its own stored settings, to read which
// arrows a feature shows and hides.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "game/ui/TutorialManager.h"

namespace tutorialtest {

// The twelve arrows of the tutorial.
inline const std::vector<std::string>& ArrowNames() {
    static const std::vector<std::string> names = {
        "tutorialStartBtn",      "tutorialTownBtn", "tutorialTownSlot",   "tutorialCastleBtn",
        "tutorialCastleUpgrade", "tutorialGridBtn", "tutorialAddHero",    "tutorialSecondHero",
        "tutorialThirdHero",     "tutorialExitBtn", "tutorialStartStage", "tutorialSynergyBtn"};
    return names;
}

// Create inside a running engine; the registry is built at the manager's Start (the next frame), so
// step once before asking for arrows. The settings live in a temporary file for the object's life.
class TutorialArrows {
  public:
    TutorialArrows() {
        char tmpl[] = "/tmp/legion-tutorial-XXXXXX";
        if (!mkdtemp(tmpl)) ADD_FAILURE() << "no temporary dir";
        dir_ = tmpl;
        engine::PlayerPrefs::Open(dir_ + "/save.db");
        engine::GameObject* root = engine::GameObject::Create("TutorialManager");
        manager = root->AddComponent<legion::TutorialManager>();
        for (const std::string& name : ArrowNames()) {
            engine::GameObject* arrow = engine::GameObject::Create(name, root->transform());
            arrow->SetActive(false);
            manager->listArrow.push_back({name, arrow});
            arrows[name] = arrow;
        }
    }
    ~TutorialArrows() {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TutorialArrows(const TutorialArrows&) = delete;
    TutorialArrows& operator=(const TutorialArrows&) = delete;

    bool Shown(const std::string& name) const { return arrows.at(name)->activeSelf(); }
    // The arrows shown now, in table order.
    std::vector<std::string> ShownNames() const {
        std::vector<std::string> out;
        for (const std::string& name : ArrowNames()) {
            if (Shown(name)) out.push_back(name);
        }
        return out;
    }
    void HideAll() { manager->DisableArrow(); }

    legion::TutorialManager* manager = nullptr;
    std::map<std::string, engine::GameObject*> arrows;

  private:
    std::string dir_;
};

}  // namespace tutorialtest
