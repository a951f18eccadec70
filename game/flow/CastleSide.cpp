// CastleSide: walking the placed squads of a side on the board.
#include "game/flow/CastleSide.h"

#include "engine/core/Transform.h"
#include "game/battle/GridIndexer.h"
#include "game/battle/HeroStateControl.h"

namespace legion {

namespace castleside {

// Gathers the bodies of one side that can still fight by walking the children of each squad root
// on the board; with no board the list comes back empty, so a caller's loop does nothing.
std::vector<engine::GameObject*> LivingBodies(bool isPlayer) {
    std::vector<engine::GameObject*> out;
    GridIndexer* board = GridIndexer::instance.get();
    if (!board) return out;
    const auto& squads = isPlayer ? board->curRocateHeroPlayer : board->curRocateHeroEnemy;
    for (const auto& [key, root] : squads) {
        if (!root) continue;
        for (engine::Transform* child : root->transform()->children()) {
            engine::GameObject* body = child->gameObject();
            // IsAlive is tested before the component lookup, so GetComponent is not called on a
            // removed body.
            auto* state = engine::IsAlive(body) ? body->GetComponent<HeroStateControl>() : nullptr;
            if (state && !state->isDying) out.push_back(body);
        }
    }
    return out;
}

}  // namespace castleside

}  // namespace legion
