// HeroMoveControl: first cell and next-cell lookup.
#include "game/battle/HeroMoveControl.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/MathManager.h"

namespace legion {

void HeroMoveControl::InitStartPos() {
    // A preview body has to leave before any cell is marked, or the cell would count as occupied
    // by a body that is only being dragged.
    if (auto* state = GetComponent<HeroStateControl>(); state && state->isPrev) return;
    if (auto* abil = GetComponent<HeroAbillity>(); abil && abil->slotType == SLOTTYPE::AIR) {
        heroMoveType = HeroMoveType::HERO_MOVE_TYPE_FLY;
    }
    engine::Vec3 here = transform()->position();
    float best = 100;
    engine::Collider* nearest = nullptr;
    for (engine::Collider* c : engine::Physics::OverlapSphere(here, 2.0f, GridSlot::kGridMask)) {
        GridSlot* slot = c->gameObject()->GetComponent<GridSlot>();
        if (!slot) continue;
        float d = MathManager::Distance2D(here, c->transform()->position());
        // The strict comparison keeps the first of equally near cells: with distances 1.5, 0.7 and
        // 0.7 the second one stays.
        if (d < best) {
            best = d;
            nearest = c;
            curGridSlot = slot;
        }
    }
    if (!nearest) return;
    GridSlot* cell = curGridSlot.get();
    engine::GameObject* self = gameObject();
    if (heroMoveType == HeroMoveType::HERO_MOVE_TYPE_FLY) cell->curUnitAir = self;
    // A flyer holds this ground place only until HeroStateControl::GameStart, which clears curUnit
    // if it is still this body.
    cell->curUnit = self;
    transform()->SetPosition(nearest->transform()->position());
}

// Changes no occupancy: HeroStateControl::MoveToTarget moves the body's place to the returned
// cell, and on nullptr waits and searches for a target again.
GridSlot* HeroMoveControl::FindNextGrid(engine::Vec3 dir) const {
    GridSlot* cell = curGridSlot.get();
    if (!cell) return nullptr;
    switch (heroMoveType) {
        case HeroMoveType::HERO_MOVE_TYPE_FLY:
            return cell->FindNextGridAir(dir);
        case HeroMoveType::HERO_MOVE_TYPE_NORMAL:
            return cell->FindNextGrid(dir);
        case HeroMoveType::HERO_MOVE_TYPE_HOLD:
            return nullptr;
    }
    // Reached only when heroMoveType holds a value outside the three kinds.
    return nullptr;
}

}  // namespace legion
