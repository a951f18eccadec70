// TutorialManager: the registry of named tutorial arrows; each shows at most once per installation.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace legion {

// An arrow's name is also the key of its once-only flag in the stored settings (engine::PlayerPrefs,
// an int, 0 when absent), which a new game keeps: the flags belong to the installation, not to the
// player record. Names not in the registry are ignored.
class TutorialManager : public engine::Behaviour {
  public:
    struct TutorialStruct {
        std::string tutorialName;
        engine::Ref<engine::GameObject> arrow;
    };

    // The first to wake; later ones do not replace it.
    static inline engine::Ref<TutorialManager> instance;

    // The arrows placed in the scene (scene values); a later entry of a name replaces an earlier one.
    std::vector<TutorialStruct> listArrow;
    // The registry, name to arrow. It takes arrows from listArrow when the manager first becomes
    // active; panels add theirs with SetArrow.
    engine::Dictionary<std::string, engine::Ref<engine::GameObject>> dic;

    void Awake() override;
    // Builds the registry from listArrow, then shows "tutorialStartBtn" and "tutorialTownBtn".
    void Start() override;

    // Once the registry is built: shows the arrow of `tutorialName` and sets its flag when the flag is
    // 0. A name asked for before its arrow is registered is not remembered.
    void NextTutorial(const std::string& tutorialName);
    // Hides the arrow of `tutorialName`; the flag is not touched.
    void DisableArrow(const std::string& tutorialName);
    // Hides every registered arrow.
    void DisableArrow();
    // Registers `arrow` under the name, replacing an earlier one.
    void SetArrow(const std::string& tutorialName, engine::GameObject* arrow);

    bool registryBuilt() const { return registryBuilt_; }

  private:
    bool registryBuilt_ = false;
};

}  // namespace legion
