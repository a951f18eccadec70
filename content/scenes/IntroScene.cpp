// IntroScene: the first scene: the intro canvas, its event system and the cloud-save object that outlives it.
#include "content/scenes/IntroScene.h"

#include "content/ui/IntroLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/online/PlayFabSaveData.h"

namespace legion {

void BuildIntroScene(engine::Scene&) {
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // The cloud-save object registers here and survives the switch to the game scene.
    if (!PlayFabSaveData::instance) {
        engine::GameObject* cloud = engine::GameObject::Create("PlayFabSaveData");
        cloud->AddComponent<PlayFabSaveData>();
        engine::SceneManager::DontDestroyOnLoad(cloud);
    }
    BuildIntroCanvas();
}

}  // namespace legion
