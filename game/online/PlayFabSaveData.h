// PlayFabSaveData: the cloud-save object; for now its login state and the save hand-over points.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace legion {

class PlayFabSaveData : public engine::Behaviour {
  public:
    // The singleton; the first one to wake keeps it (it is registered in the intro scene and kept
    // across the scene switch). Null when the game runs without a cloud-save object.
    static inline engine::Ref<PlayFabSaveData> instance;

    bool isLogin = false;   // logged in to the backend
    bool isServer = false;  // backend use enabled
    std::string myPlayFabeId;
    // The backend's "first_open" value fetched at sign-in; empty until the answer arrives.
    std::optional<std::string> isFirstOpen;

    void Awake() override;

    // Sends the cloud copy of SaveManager's record (the town texts too unless isAfterStageOnly) and
    // clears SaveManager's isSaving when the request ends; at once when not logged in.
    virtual void SetUserDataAll(bool isAfterStageOnly);
    // Sends a full cloud copy and quits when it succeeds; quits at once when not logged in.
    virtual void SaveAndExit();

  protected:
    // Ends the save request of SaveManager (success or failure alike).
    static void FinishSave();
};

}  // namespace legion
