// PlayManager: the controller holder; tells code outside the lobby which screen controller is active.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/Singleton.h"

namespace legion {

class CtrBase;

class PlayManager : public Singleton<PlayManager> {
  public:
    // The active screen controller (set by every controller that wakes).
    engine::Ref<CtrBase> CurrentCtr;
};

}  // namespace legion
