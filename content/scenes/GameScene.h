// GameScene: the builder of the game scene "Demo_Platform": board, managers, lobby canvas, woken in order.
#pragma once

#include <memory>
#include <string>

#include "content/battle/BoardBuilder.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Scene.h"

namespace legion {

class SaveManager;

// What the builder made, for the scene's own hooks and for tests (transient: valid while the scene is).
struct GameSceneObjects {
    BoardObjects board;
    LobbyObjects lobby;
    SaveManager* saveManager = nullptr;
};

// Builds the scene: the field camera, the board and the unit templates, every manager as a scene
// object, the lobby canvas and the audio manager; then wakes them in the start-up order with
// SaveManager last, whose wake-up runs the data start-up. The local store is opened in
// settings.dataDir.
GameSceneObjects BuildGameScene(engine::Scene& scene, const SceneSettings& settings);

}  // namespace legion
