// Scenes: the two scenes of the game, the intro and the game scene "Demo_Platform", and their registration.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "content/ui/LobbyLayout.h"
#include "engine/visual/RenderTexture.h"
#include "game/data/LegionManager.h"
#include "game/flow/MissionManager.h"
#include "game/flow/SpeedManager.h"

namespace legion {

struct SceneSettings {
    // Where "save.db" (the typed save store and the stored settings) is opened; empty: no local
    // store (the record then neither loads nor saves, logged by the save manager).
    std::string dataDir;
    // Also receives the save's notices to the player (a damaged, read-only or unsaved record), which
    // are toasts; headless runs print them.
    std::function<void(const std::string&)> playerNotice = nullptr;
};

inline constexpr const char* kIntroScene = "Intro";
inline constexpr const char* kGameScene = "Demo_Platform";

// Loads the localisation terms (once) and registers both scene builders. Boot with
// SceneManager::LoadScene(kIntroScene); the intro loads the game scene itself.
void RegisterScenes(const SceneSettings& settings = {});

// What the panel layouts bind to: the roster (the hero panel), its preview texture, the battle
// speed (the battle screen). Without the speed manager the battle screen is an empty panel.
struct GamePanelContext {
    LegionManager* legion = nullptr;
    std::shared_ptr<engine::RenderTexture> rosterPreview;
    SpeedManager* speed = nullptr;
    MissionManager* missions = nullptr;  // the mission panel's list
};

// The lobby panels built by their own layouts, by panel index; the others are empty base panels.
// A new panel adds its factory here (content/scenes/GamePanels.cpp).
PanelFactories GamePanelFactories(const GamePanelContext& ctx = {});

}  // namespace legion
