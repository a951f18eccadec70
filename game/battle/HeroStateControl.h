// HeroStateControl: the combat state of one unit body (the fields the board, the stats and the search read).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/battle/BattleTypes.h"

// The combat step, damage intake and crowd control complete this component; what stands here is the
// state that placement, the stat model and the target search already rely on. Template values come
// from the unit table (findFirst, isBig, heroOffset, isDetectFar).
class HeroStateControl : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> target;   // current opposing body or castle block
    FINDFIRST findFirst = FINDFIRST::GROUND;  // template value
    float castleDamage = 1;
    bool isBig = false;         // template value: ignores stun, freeze and carrying
    bool isSpawn = false;       // summoned during a battle
    engine::Vec3 heroOffset{};  // template value: display offset (a flyer's height)
    bool isDetectFar = false;   // template value: seeks the farthest unit first
    bool isPlayer = false;
    bool isPrev = false;          // belongs to the drag preview
    bool isTransporting = false;  // being carried by a motion
    bool isDying = false;
    bool isStun = false;
    bool isFrozen = false;
};
