// Scenes: registration of the intro and the game scene, and the one-time load of the texts.
#include "content/scenes/Scenes.h"

#include "content/scenes/GameScene.h"
#include "content/scenes/IntroScene.h"
#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/text/Localization.h"
#include "game/ui/Intro.h"
#include "game/ui/PanelSettings.h"

namespace legion {

void RegisterScenes(const SceneSettings& settings) {
    static_assert(std::string_view(kGameScene) == std::string_view(Intro::kGameScene));
    // Once per process (and again after the texts were cleared), told by one of the lobby's terms.
    const std::string textDir = engine::Assets::Path("text");
    if (!engine::Localization::HasTerm("GameTitle") && engine::Localization::LoadDirectory(textDir) == 0)
        engine::Debug::LogError("RegisterScenes: no texts in '{}'", textDir);
    // The stored settings open before the intro, so that its texts already show the chosen language.
    if (!settings.dataDir.empty() && !engine::PlayerPrefs::IsOpen())
        engine::PlayerPrefs::Open(settings.dataDir + "/save.db");
    PanelSettings::ApplyStoredLanguage();
    engine::SceneManager::RegisterScene(kIntroScene, [](engine::Scene& scene) { BuildIntroScene(scene); });
    engine::SceneManager::RegisterScene(
        kGameScene, [settings](engine::Scene& scene) { BuildGameScene(scene, settings); });
}

}  // namespace legion
