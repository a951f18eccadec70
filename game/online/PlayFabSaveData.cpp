// PlayFabSaveData: registration and the save hand-over when no backend transport is present.
#include "game/online/PlayFabSaveData.h"

#include "engine/core/Debug.h"
#include "engine/input/Application.h"
#include "game/data/SaveManager.h"

namespace legion {

void PlayFabSaveData::Awake() {
    if (!instance) instance = this;
}

void PlayFabSaveData::FinishSave() {
    if (SaveManager::instance) SaveManager::instance->isSaving = false;
}

void PlayFabSaveData::SetUserDataAll(bool /*isAfterStageOnly*/) {
    if (isLogin && isServer) {
        // No backend transport is built into this object yet: the send fails like a refused request.
        engine::Debug::LogError("PlayFabSaveData: cloud save failed: no backend transport");
    }
    FinishSave();
}

void PlayFabSaveData::SaveAndExit() {
    if (!isLogin) {
        engine::Application::Quit();
        return;
    }
    engine::Debug::LogError(
        "PlayFabSaveData: save and exit failed: no backend transport; the app stays open");
}

}  // namespace legion
