// GridSlot: rings, board order and cell searches.
#include "game/battle/GridSlot.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/battle/MathManager.h"

namespace legion {

using engine::Vec3;

void GridSlot::Awake() {
    pos = transform()->position();
}

void GridSlot::Start() {
    InitGrid();
}

// Adds a cell once: a cell with several colliders is still one neighbour. The cell notes the ring
// build that took it last, so the check is one comparison.
void GridSlot::AddOnce(std::vector<engine::Ref<GridSlot>>& ring, int which, GridSlot* slot, uint64_t build) {
    if (slot->inRing_[which] == build) return;
    slot->inRing_[which] = build;
    ring.emplace_back(slot);
}

void GridSlot::InitGrid() {
    Vec3 here = transform()->position();
    pos = here;
    nearGridArray.clear();
    nearGridArray2.clear();
    // One query for the outer ring. Every collider that meets the inner sphere meets the outer one,
    // so the inner ring is the outer query's colliders that pass the query's own test at radius 1:
    // both rings keep the query's order.
    constexpr float kInner = 1.0f, kOuter = 2.0f;
    static std::vector<engine::Collider*> hits;  // main thread only, like every scene query
    static std::vector<GridSlot*> inner;         // the inner ring's cells, in order, before they are kept
    static uint64_t builds = 0;
    const uint64_t build = ++builds;
    engine::Physics::OverlapSphereLocal(here, kOuter, kGridMask, hits);
    // Every board cell keeps both rings for the scene's life: each is given the room it needs.
    nearGridArray2.reserve(hits.size() + 1);
    inner.clear();
    for (engine::Collider* c : hits) {
        engine::GameObject* go = c->gameObject();
        if (Vec3::Distance(go->transform()->position(), pos) <= 0.1f) continue;
        GridSlot* slot = go->GetComponent<GridSlot>();
        if (!slot) continue;
        AddOnce(nearGridArray2, 1, slot, build);
        if (c->OverlapsSphere(here, kInner, kInner * kInner)) inner.push_back(slot);
    }
    nearGridArray.reserve(inner.size() + 1);
    for (GridSlot* slot : inner) AddOnce(nearGridArray, 0, slot, build);
    AddOnce(nearGridArray, 0, this, build);
    AddOnce(nearGridArray2, 1, this, build);
    if (canRocate) {
        if (auto* box = GetComponent<engine::BoxCollider>()) box->size = Vec3{3, 0.1f, 3};
    }
}

int GridSlot::Compare(const GridSlot& b, bool reverse) const {
    Vec3 a = transform()->position();
    Vec3 o = b.transform()->position();
    if (std::fabs(a.z - o.z) >= 0.5f) {
        bool greater = a.z > o.z;
        return reverse ? (greater ? -1 : 1) : (greater ? 1 : -1);
    }
    if (std::fabs(a.x - o.x) < 0.5f) return 0;
    bool greater = a.x > o.x;
    return reverse ? (greater ? -1 : 1) : (greater ? 1 : -1);
}

GridSlot* GridSlot::FindNext(Vec3 dir, bool air) const {
    GridSlot* best = nullptr;
    float bestScore = 0;
    Vec3 d = dir.Normalized();
    for (const auto& ref : nearGridArray) {
        GridSlot* c = ref.get();
        if (!c) continue;
        Vec3 u = (c->pos - pos).Normalized();
        float score = air ? MathManager::Dot2D(u, d) : Vec3::Dot(u, d);
        bool free = air ? !c->curUnitAir : !c->curUnit;
        if (score > bestScore && free) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

GridSlot* GridSlot::FindNextGrid(Vec3 dir) const {
    return FindNext(dir, false);
}

GridSlot* GridSlot::FindNextGridAir(Vec3 dir) const {
    return FindNext(dir, true);
}

GridSlot* GridSlot::FindNuckBackGrid(Vec3 dir, float nuckBackDist) {
    GridSlot* best = nullptr;
    float bestDist = 0;
    Vec3 d = dir.Normalized();
    for (engine::Collider* col :
         engine::Physics::OverlapSphere(transform()->position(), nuckBackDist, kGridMask)) {
        GridSlot* c = col->gameObject()->GetComponent<GridSlot>();
        if (!c) continue;
        Vec3 u = (c->pos - pos).Normalized();
        if (Vec3::Dot(u, d) <= 0 || c->curUnit) continue;
        float dist = MathManager::Distance2D(c->pos, pos);
        if (dist > bestDist) {
            best = c;
            bestDist = dist;
        }
    }
    return best ? best : this;
}

}  // namespace legion
