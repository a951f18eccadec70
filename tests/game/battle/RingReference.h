// Reference neighbour rings: scans of every collider, replayed over a sequence of ring builds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/battle/GridSlot.h"

namespace ringref {

using legion::GridSlot;
using Ring = std::vector<GridSlot*>;

// A ring by its definition: the cells of the grid colliders that meet the sphere round the cell, found
// by testing every collider, in collider creation order, each cell once, colliders whose object stands
// within 0.1 of the cell left out; then the cell itself.
inline Ring ScannedRing(GridSlot& cell, float radius) {
    const engine::Vec3 here = cell.transform()->position();
    std::vector<engine::Collider*> hits;
    engine::Physics::OverlapSphereLinear(here, radius, GridSlot::kGridMask, hits);
    Ring ring;
    for (engine::Collider* c : hits) {
        if (engine::Vec3::Distance(c->transform()->position(), here) <= 0.1f) continue;
        auto* slot = c->GetComponent<GridSlot>();
        if (slot && std::find(ring.begin(), ring.end(), slot) == ring.end()) ring.push_back(slot);
    }
    if (std::find(ring.begin(), ring.end(), &cell) == ring.end()) ring.push_back(&cell);
    return ring;
}

inline Ring Raw(const std::vector<engine::Ref<GridSlot>>& ring) {
    Ring out;
    for (const auto& r : ring) out.push_back(r.get());
    return out;
}

struct Rings {
    Ring inner, outer;
};

// Box sizes of cells, taken before their rings are built, to put the scene back to that state.
using Sizes = std::map<GridSlot*, engine::Vec3>;

inline Sizes BoxSizes(const std::vector<GridSlot*>& cells) {
    Sizes sizes;
    for (GridSlot* c : cells) {
        if (auto* box = c->GetComponent<engine::BoxCollider>()) sizes[c] = box->size;
    }
    return sizes;
}

inline void Restore(const Sizes& sizes) {
    for (const auto& [cell, size] : sizes) cell->GetComponent<engine::BoxCollider>()->size = size;
}

// Replays ring builds in the given order on the live scene: each build's rings by the scans, then,
// as a build leaves it, a placeable cell's box grown to its squad block. The last build of each cell
// is kept.
inline std::map<GridSlot*, Rings> Replay(const std::vector<GridSlot*>& builds) {
    std::map<GridSlot*, Rings> out;
    for (GridSlot* c : builds) {
        out[c] = Rings{ScannedRing(*c, 1.0f), ScannedRing(*c, 2.0f)};
        if (c->canRocate) c->GetComponent<engine::BoxCollider>()->size = engine::Vec3{3, 0.1f, 3};
    }
    return out;
}

// The cells' rings as built, against the replay; every cell in `cells` must have been replayed.
inline void ExpectRings(const std::vector<GridSlot*>& cells, const std::map<GridSlot*, Rings>& replayed) {
    for (GridSlot* c : cells) {
        auto it = replayed.find(c);
        ASSERT_NE(it, replayed.end());
        const engine::Vec3 p = c->transform()->position();
        ASSERT_EQ(Raw(c->nearGridArray), it->second.inner)
            << "inner ring of the cell at " << p.x << "," << p.z;
        ASSERT_EQ(Raw(c->nearGridArray2), it->second.outer)
            << "outer ring of the cell at " << p.x << "," << p.z;
    }
}

// Cells by creation order of their first collider: the order their Start runs in.
inline std::vector<GridSlot*> ByCreation(std::vector<GridSlot*> cells) {
    std::stable_sort(cells.begin(), cells.end(), [](GridSlot* a, GridSlot* b) {
        return a->GetComponent<engine::Collider>()->order() < b->GetComponent<engine::Collider>()->order();
    });
    return cells;
}

}  // namespace ringref
