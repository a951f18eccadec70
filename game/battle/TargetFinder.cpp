// TargetFinder: the target search and the random opponent.
#include "game/battle/TargetFinder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/battle/GridIndexer.h"
#include "game/battle/HeroMoveControl.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/MathManager.h"
#include "game/battle/UnitSet.h"

namespace legion {

using engine::GameObject;

void TargetFinder::Awake() {
    instance = this;
}

namespace {
using MoveType = HeroMoveControl::HeroMoveType;

bool HasMoveType(const HeroMoveControl* move, MoveType type) {
    return move && move->heroMoveType == type;
}

float OrderFor(FINDFIRST findfirst, float dist, const HeroMoveControl* move, bool isFar) {
    if (findfirst == FINDFIRST::GROUND && HasMoveType(move, MoveType::HERO_MOVE_TYPE_NORMAL)) {
        return isFar ? dist + 3 : dist - 3;
    }
    return dist;
}

// The combat state of a hit body, remembered per collider in a small table by the collider's
// address: an object's components are only ever appended, and dead ones never come back, so the
// first living state found stays the first while it lives. A slot holds the last collider that
// fell in it (a reused address is checked by the state's object); objects without a state (castle
// blocks) are looked up each time.
const HeroStateControl* StateOf(const engine::Collider* c, const GameObject* obj) {
    struct Known {
        const engine::Collider* collider = nullptr;
        engine::Ref<HeroStateControl> state;
    };
    static constexpr size_t kSlots = 2048;
    static thread_local std::vector<Known> known(kSlots);
    Known& k = known[(reinterpret_cast<uintptr_t>(c) >> 4) & (kSlots - 1)];
    if (k.collider == c) {
        const HeroStateControl* s = k.state.get();
        if (s && s->gameObject() == obj) return s;
    }
    auto* s = obj->GetComponent<HeroStateControl>();
    if (s) {
        k.collider = c;
        k.state = s;
    }
    return s;
}
}  // namespace

float TargetFinder::FindOrder(FINDFIRST findfirst, float dist, const GameObject* target, bool isFar) {
    return OrderFor(findfirst, dist, target ? target->GetComponent<HeroMoveControl>() : nullptr, isFar);
}

namespace {
// The nearest and farthest candidates among a query's hits (creation order: among equal keys the
// first found wins); keys of 200 or more are never chosen.
struct Choice {
    GameObject* nearest = nullptr;
    float nearestKey = 200;
    GameObject* farthest = nullptr;
    float farthestKey = -200;
};

Choice Choose(const std::vector<engine::Collider*>& hits, const DetectInfo& info, engine::Vec3 here,
              int castleLayer) {
    Choice ch;
    for (engine::Collider* c : hits) {
        GameObject* obj = c->gameObject();
        // A set-up body keeps its move control: no component lookup per body hit.
        const auto* state = StateOf(c, obj);
        const auto* move =
            state && state->isInit ? state->heroMoveControl.get() : obj->GetComponent<HeroMoveControl>();
        if (!info.isAir && HasMoveType(move, MoveType::HERO_MOVE_TYPE_FLY)) continue;
        if (obj->layer == castleLayer) {
            if (info.isUnitOnly) continue;
        } else {
            // A unit layer object without a combat state is no candidate.
            if (!state) continue;
            if (state->isTransporting && !info.isTransporting) continue;
            if (state->isDying) continue;
        }
        // Keyed only once it is a candidate: about a third of the hits are not (dying, carried, castle
        // blocks of a units-only search).
        float key = OrderFor(info.findFirst, MathManager::Distance2D(here, obj->transform()->position()),
                             move, info.isDetectFarUnit);
        if (key < ch.nearestKey) {
            ch.nearest = obj;
            ch.nearestKey = key;
        }
        if (key > ch.farthestKey) {
            ch.farthest = obj;
            ch.farthestKey = key;
        }
    }
    return ch;
}
}  // namespace

GameObject* TargetFinder::DetectTarget(const DetectInfo& info, const GameObject* curUnit, bool isPlayer,
                                       const GameObject* likely) {
    if (!engine::IsAlive(curUnit)) return nullptr;
    engine::Vec3 here = curUnit->transform()->position();
    int castleLayer = isPlayer ? engine::layers::kEnemyCasle : engine::layers::kPlayerCasle;
    int mask = isPlayer ? kPlayerSearchMask : kEnemySearchMask;
    // Every castle block would be passed over: the query need not find them.
    if (info.isUnitOnly) mask &= ~engine::LayerMask::Bit(castleLayer);
    // Searches run per body per step: one buffer serves them all (nothing below searches again).
    static thread_local std::vector<engine::Collider*> hits;
    if (likely && !info.isDetectFarUnit && engine::IsAlive(likely)) {
        // A candidate keying at most the guess's key lies within that key (+3 for the GROUND bias)
        // on the ground plane, so the near hits hold every such candidate, in the same order; when
        // one of them keys at most the guess's key, the nearest of them is the nearest of all.
        // The same holds for any bound: when nothing keys at most the guess's (a dying guess, say),
        // a wider disk is tried before every candidate in range.
        float bound = FindOrder(
            info.findFirst, MathManager::Distance2D(here, likely->transform()->position()), likely, false);
        for (int tries = 0; tries < 3 && bound < 200; ++tries) {
            float reach = info.findFirst == FINDFIRST::GROUND ? bound + 3 : bound;
            engine::Physics::OverlapSphereNear(here, info.detectRange, mask, reach * (1 + 1e-5f) + 1e-4f,
                                               hits);
            Choice near = Choose(hits, info, here, castleLayer);
            if (near.nearest && near.nearestKey <= bound) return near.nearest;
            bound = std::max(bound, 0.0f) * 2 + 4;
        }
    }
    engine::Physics::OverlapSphere(here, info.detectRange, mask, hits);
    if (hits.empty()) return nullptr;
    Choice ch = Choose(hits, info, here, castleLayer);
    return info.isDetectFarUnit ? ch.farthest : ch.nearest;
}

GameObject* TargetFinder::FindRandomTarget(bool isPlayer) {
    GridIndexer* board = GridIndexer::instance.get();
    std::vector<GameObject*> bodies;
    if (board) {
        const auto& squads = isPlayer ? board->curRocateHeroPlayer : board->curRocateHeroEnemy;
        for (const auto& [key, ref] : squads) {
            GameObject* root = ref.get();
            if (!root || !root->GetComponent<UnitSet>()) continue;
            for (engine::Transform* child : root->transform()->children()) {
                GameObject* body = child->gameObject();
                const auto* state = body->GetComponent<HeroStateControl>();
                if (state && !state->isDying) bodies.push_back(body);
            }
        }
    }
    if (bodies.empty()) {
        engine::Debug::Log("TargetFinder.FindRandomTarget: no living body on the {} side",
                           isPlayer ? "player" : "enemy");
        return nullptr;
    }
    return bodies[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(bodies.size())))];
}

}  // namespace legion
