// FuzzScene: the shipped game scene built once per fuzzing process, without a data dir, quiet.
#pragma once

#include <memory>

#include "content/scenes/GameScene.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace fuzz {

struct Scene {
    std::unique_ptr<engine::Engine> engine;
    legion::GameSceneObjects objects;
};

// The scene of this process. The save manager has no store: a harness hands it one per input.
inline Scene& GameScene() {
    static Scene* scene = [] {
        engine::Debug::SetConsoleLevel(static_cast<engine::LogLevel>(3));  // above every level
        engine::Random::InitState(1);
        auto* s = new Scene;  // lives until the process ends, as the game's scene does
        s->engine = std::make_unique<engine::Engine>();
        s->objects = legion::BuildGameScene(*engine::SceneManager::GetActiveScene(), legion::SceneSettings{});
        s->engine->Tick(1.0 / 60.0);
        return s;
    }();
    return *scene;
}

// One frame: objects destroyed by an input are freed before the next one.
inline void Frame() {
    GameScene().engine->Tick(1.0 / 60.0);
}

}  // namespace fuzz
