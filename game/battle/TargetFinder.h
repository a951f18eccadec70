// TargetFinder: nearest or farthest opposing unit or castle block in range, and a random living opponent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "game/battle/BattleTypes.h"

namespace legion {

// One search's parameters; made per search and owned by nobody.
struct DetectInfo {
    FINDFIRST findFirst = FINDFIRST::GROUND;
    float detectRange = 1;
    bool isDetectFarUnit = false;  // the farthest candidate instead of the nearest
    bool isUnitOnly = false;       // castle blocks are no candidates
    bool isTransporting = false;   // carried units are candidates too
    bool isAir = true;             // flying units are candidates
    bool isWall = false;           // carried for the callers; no search reads it

    DetectInfo() = default;
    DetectInfo(float range, bool _isDetectFarUnit, bool _isUnitOnly, bool _isTransporting, bool _isAir,
               bool _isWall, FINDFIRST _findFirst)
        : findFirst(_findFirst),
          detectRange(range),
          isDetectFarUnit(_isDetectFarUnit),
          isUnitOnly(_isUnitOnly),
          isTransporting(_isTransporting),
          isAir(_isAir),
          isWall(_isWall) {}
};

// The operations are static (they keep no state); `instance` is published for code that looks it up.
class TargetFinder : public engine::Behaviour {
  public:
    static inline engine::Ref<TargetFinder> instance;

    // Layers searched for each side: the opposing units and castle blocks.
    static constexpr int kPlayerSearchMask =
        engine::LayerMask::Bit(engine::layers::kEnemy) | engine::LayerMask::Bit(engine::layers::kEnemyCasle);
    static constexpr int kEnemySearchMask = engine::LayerMask::Bit(engine::layers::kPlayer) |
                                            engine::LayerMask::Bit(engine::layers::kPlayerCasle);

    // Becomes the instance, replacing an earlier one (last wins).
    void Awake() override;

    // The chosen opposing body or castle-block object for a unit of side isPlayer, or nullptr.
    // Among equal keys the collider made first wins. `likely` is the caller's guess at the answer (its
    // current target, say): a nearest search then looks only at candidates no farther than the guess
    // can be beaten from, and at the rest only when none of those keys at most the guess's key. The
    // answer is the same with any guess or none.
    static engine::GameObject* DetectTarget(const DetectInfo& info, const engine::GameObject* curUnit,
                                            bool isPlayer, const engine::GameObject* likely = nullptr);
    // Sort key of one candidate: walking ground units count 3 nearer (or farther when isFar) under GROUND.
    static float FindOrder(FINDFIRST findfirst, float dist, const engine::GameObject* target, bool isFar);
    // A uniformly drawn living body of the squads placed for side isPlayer; nullptr (logged) when none.
    static engine::GameObject* FindRandomTarget(bool isPlayer);
};

}  // namespace legion
