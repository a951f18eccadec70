// ZRGameManager: the battle flow manager; for now only its singleton and mode flags.
#pragma once

#include "engine/core/Component.h"

class ZRGameManager : public engine::Behaviour {
  public:
    // The singleton; a later wake replaces it.
    static ZRGameManager* instance;

    bool isArenaMode = false;
    bool isPvPMode = false;
    bool isBossMode = false;

    void Awake() override;
    void OnDestroy() override;

    // True while an arena run is on (false when no battle flow manager exists).
    static bool ArenaMode() { return instance && instance->isArenaMode; }
};
