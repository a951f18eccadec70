// Collider registry and queries: overlap spheres and the nearest ray hit through a uniform grid of cells
// on the ground plane.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
float MaxMagnitude(Vec3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}
// The identity turn, as a box's closest-point test may skip it.
bool Unturned(Quat r) {
    return r.x == 0 && r.y == 0 && r.z == 0 && std::isfinite(r.w);
}
}  // namespace

// The overlap index: each collider filed by its layer in the ground-plane cells its bounding sphere
// covers. A collider is re-filed lazily, at the next query, after its transform went stale (moved,
// turned, scaled, re-parented), a shape value or its object's layer changed. Queries take the
// colliders of the mask's layers in the cells the query sphere covers (every collider of those layers
// for a wide query), run the exact test on each once and return the hits in creation order, so they
// return what a scan of every collider returns.
struct PhysicsIndex {
    static constexpr float kCell = 2.0f;
    static constexpr int kMaxSpan = 24;        // a collider wider than this many cells is never filed
    static constexpr int kMaxQueryCells = 36;  // a query over more cells takes its layers' whole lists
    static constexpr int kLayers = 32;

    std::vector<Collider*> colliders;  // creation order
    unsigned long long nextOrder = 1;
    // One cell's colliders in four parts, by whether their filed cells start before the cell's column
    // (part bit 1) and before its row (part bit 2). A query over a range of cells meets each of its
    // colliders first in the corner of that collider's cells inside the range: in a cell past the
    // range's first column only the colliders starting in that column, past its first row only those
    // starting in that row. So it reads only the parts whose colliders it meets first there.
    struct Cell {
        std::vector<Collider*> part[4];
    };
    static int PartOf(const Collider& c, int x, int z) { return (c.x0_ < x ? 1 : 0) | (c.z0_ < z ? 2 : 0); }
    std::unordered_map<unsigned long long, Cell> cells;
    std::vector<Collider*> byLayer[kLayers];  // filed colliders per layer, creation order
    // Ground-plane centres of byLayer's colliders at their last filing, index for index: a near
    // query reads these instead of each collider.
    struct Spot {
        float x, z;
    };
    typedef float F4 __attribute__((vector_size(16)));
    typedef int I4 __attribute__((vector_size(16)));
    // Every lane of a comparison's result set.
    static bool AllSet(I4 m) {
#if defined(__SSE__)
        return __builtin_ia32_movmskps(reinterpret_cast<F4>(m)) == 0xF;
#else
        return (m[0] & m[1] & m[2] & m[3]) != 0;
#endif
    }
    std::vector<Spot> spots[kLayers];
    std::vector<Collider*> wide;   // not filed (too wide, not finite, no object): candidates of every query
    std::vector<Collider*> stale;  // to be re-filed before the next query
    std::vector<Collider*> due;    // the stale ones being re-filed (kept for its room)
    // Per layer, the largest ground-plane distance between a filed collider's world centre and its
    // object's position seen so far (it only grows): how far beyond a near query's disk a collider of
    // an object within the disk may be centred.
    float layerOffset[kLayers] = {};
    float layerOffsetSq[kLayers] = {};  // the largest squared offset seen
    // A watched transform's colliders; the transform keeps a pointer to its list (map nodes stay where
    // they are until erased).
    std::unordered_map<const Transform*, std::vector<Collider*>> byTransform;
    std::vector<Collider*> candidates;
    // Change counts of each layer's list and of the wide list; a wide query's merged candidates are
    // kept per mask until one of the lists they were made of changes (the counts only grow, so their
    // sum over the lists moves whenever one does).
    unsigned long long layerVersion[kLayers] = {};
    unsigned long long wideVersion = 0;
    struct Merged {
        int mask = 0;
        unsigned long long stamp = 0;
        std::vector<Collider*> list;
    };
    std::vector<Merged> merged;

    static unsigned long long Key(int layer, int x, int z) {
        return (static_cast<unsigned long long>(layer) << 58) ^
               (static_cast<unsigned long long>(static_cast<unsigned>(x) & 0x1FFFFFFFu) << 29) ^
               (static_cast<unsigned long long>(static_cast<unsigned>(z) & 0x1FFFFFFFu));
    }
    // floor(v) for a finite |v| <= 1e6 (so the truncation is exact and in range).
    static int FloorSmall(float v) {
        const int i = static_cast<int>(v);
        return i - (v < static_cast<float>(i) ? 1 : 0);
    }
    static bool CellRange(float cx, float cz, float r, int& x0, int& x1, int& z0, int& z1) {
        float lx = (cx - r) / kCell, hx = (cx + r) / kCell, lz = (cz - r) / kCell, hz = (cz + r) / kCell;
        // Not finite or far out (a NaN fails every comparison).
        if (!(std::fabs(lx) <= 1e6f && std::fabs(hx) <= 1e6f && std::fabs(lz) <= 1e6f &&
              std::fabs(hz) <= 1e6f))
            return false;
        if (hx - lx > kMaxSpan || hz - lz > kMaxSpan) return false;
        x0 = FloorSmall(lx);
        x1 = FloorSmall(hx);
        z0 = FloorSmall(lz);
        z1 = FloorSmall(hz);
        return true;
    }
    static bool ByOrder(const Collider* a, const Collider* b) {
        return a->order() < b->order();
    }

    // A kept collider that lies clearly within (1) or clearly beyond (-1) the query's reach, by the
    // squared distance of its centre against its inner and bounding radii; 0 where the exact
    // closest-point test must decide. The slack exceeds the exact test's rounding (relative to the
    // radii and to the coordinates' magnitude), so a clear case always agrees with it; anything not
    // finite falls through to it.
    static int ClearCase(const Collider& c, Vec3 center, float reach, float centerMagnitude) {
        if (!c.geometryKept_) return 0;
        Vec3 d = c.keptCenter_ - center;
        float d2 = d.SqrMagnitude();
        float slack = 1e-3f * (reach + c.keptReach_) + 1e-6f * (centerMagnitude + c.keptMagnitude_) + 1e-4f;
        if (!std::isfinite(d2) || !std::isfinite(slack)) return 0;
        float inside = reach - slack + c.keptInner_;
        if (inside > 0 && d2 <= inside * inside) return 1;
        float beyond = reach + slack + c.keptReach_;
        if (d2 >= beyond * beyond) return -1;
        return 0;
    }

    // A kept collider whose bounding sphere the ray (unit dir) clearly misses: passing beside it,
    // starting outside it and heading away, or reaching it only beyond maxDistance. The slack exceeds
    // the rounding of these tests and of the exact ray test, so a collider passed over here is one the
    // exact test finds no hit on within maxDistance.
    static bool RayClearlyMisses(const Collider& c, Vec3 origin, Vec3 dir, float maxDistance,
                                 float originMagnitude) {
        if (!c.geometryKept_) return false;
        Vec3 oc = c.keptCenter_ - origin;
        float b = Vec3::Dot(oc, dir);
        float oc2 = oc.SqrMagnitude();
        float slack =
            1e-3f * (c.keptReach_ + std::fabs(b)) + 1e-6f * (originMagnitude + c.keptMagnitude_) + 1e-4f;
        if (!std::isfinite(oc2) || !std::isfinite(b) || !std::isfinite(slack)) return false;
        float reach = c.keptReach_ + slack;
        if (oc2 <= reach * reach) return false;  // starts at or inside the bounding sphere
        if (b < 0) return true;
        if (oc2 - b * b > reach * reach) return true;
        return b - reach > maxDistance;
    }

    static void Erase(std::vector<Collider*>& v, Collider* c) {
        auto it = std::find(v.begin(), v.end(), c);
        if (it == v.end()) return;
        *it = v.back();
        v.pop_back();
    }

    void UnfileCells(Collider& c) {
        for (int x = c.x0_; x <= c.x1_; ++x) {
            for (int z = c.z0_; z <= c.z1_; ++z) {
                auto it = cells.find(Key(c.filedLayer_, x, z));
                if (it != cells.end()) Erase(it->second.part[PartOf(c, x, z)], &c);
            }
        }
        c.x0_ = 1;
        c.x1_ = 0;
    }

    void Unlist(Collider& c) {
        if (c.filedLayer_ < 0) return;
        auto& v = byLayer[c.filedLayer_];
        auto it = std::lower_bound(v.begin(), v.end(), &c, ByOrder);
        if (it != v.end() && *it == &c) {
            spots[c.filedLayer_].erase(spots[c.filedLayer_].begin() + (it - v.begin()));
            v.erase(it);
        }
        ++layerVersion[c.filedLayer_];
        c.filedLayer_ = -1;
    }

    void Unwiden(Collider& c) {
        if (c.wide_) Erase(wide, &c);
        c.wide_ = false;
        ++wideVersion;
    }

    void Unfile(Collider& c) {
        UnfileCells(c);
        Unlist(c);
        Unwiden(c);
    }

    void MarkStale(Collider& c) {
        c.geometryKept_ = false;
        if (c.stale_) return;
        c.stale_ = true;
        stale.push_back(&c);
    }

    // Records a listed collider's ground-plane centre; its last index is tried before a search.
    void Place(Collider& c, int layer, Vec3 at) {
        auto& v = byLayer[layer];
        size_t i = c.spot_;
        if (i >= v.size() || v[i] != &c) {
            i = static_cast<size_t>(std::lower_bound(v.begin(), v.end(), &c, ByOrder) - v.begin());
            c.spot_ = i;
        }
        assert(i < v.size() && v[i] == &c && spots[layer].size() == v.size());
        spots[layer][i] = Spot{at.x, at.z};
    }

    // Grows the layer's offset bound to a filed centre's ground distance from its object's position.
    // The largest offset is the root of the largest square seen (the root keeps the order).
    void KeepOffset(int layer, Vec3 at, Vec3 p) {
        float dx = at.x - p.x, dz = at.z - p.z;
        float off2 = dx * dx + dz * dz;
        if (!(off2 <= layerOffsetSq[layer])) {
            float off = std::sqrt(off2);
            if (!(off <= layerOffset[layer])) layerOffset[layer] = std::isfinite(off) ? off : 1e30f;
            layerOffsetSq[layer] = std::isfinite(off2) ? off2 : INFINITY;
        }
    }

    // File's path for a body that moved or turned within its cells: a watched collider filed in cells
    // under its object's layer, on an active object, whose new bounding sphere covers the same cells
    // (or whose kept centre and reach did not change) has its kept geometry, ground centre and its
    // layer's offset brought up to date where it is. False when it needs File; only its kept
    // geometry is brought up to date then, as File would.
    bool RefileInPlace(Collider& c) {
        GameObject* go = c.gameObject();
        Transform* t = go ? go->transform() : nullptr;
        if (!t || c.watched_ != t || c.geometryKept_ || c.wide_ || c.x0_ > c.x1_ || !go->activeInHierarchy())
            return false;
        const int layer = static_cast<int>(go->layer);
        if (layer != c.filedLayer_) return false;
        t->WatchRead();
        const Vec3 center = c.keptCenter_;
        const float reach = c.keptReach_;
        c.KeepGeometry();
        c.geometryKept_ = true;
        const bool sameGeometry = std::memcmp(&center, &c.keptCenter_, sizeof center) == 0 &&
                                  std::memcmp(&reach, &c.keptReach_, sizeof reach) == 0;
        if (!sameGeometry) {
            int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
            const float r = c.keptReach_;
            if (!CellRange(c.keptCenter_.x, c.keptCenter_.z, r + r * 1e-3f + 1e-3f, x0, x1, z0, z1) ||
                x0 != c.x0_ || x1 != c.x1_ || z0 != c.z0_ || z1 != c.z1_)
                return false;
            Place(c, layer, c.keptCenter_);
        }
        KeepOffset(layer, c.keptCenter_, t->position());
        return true;
    }

    // Files a collider by its layer and world bounding sphere; one without an object stays wide until
    // it has one. A collider still in the same cells of the same layer stays where it is.
    void File(Collider& c) {
        GameObject* go = c.gameObject();
        Transform* t = go ? go->transform() : nullptr;
        if (t) t->WatchRead();
        if (t && c.watched_ != t) {
            c.watched_ = t;
            auto& list = byTransform[t];
            list.push_back(&c);
            t->SetWatched(&list);
        }
        // Watched from here on: any change the world values depend on drops them again. A collider
        // whose kept centre and reach come out bit for bit as at its last filing (a body that only
        // turned) stays in its cells and keeps its recorded ground centre.
        bool sameGeometry = false;
        if (t && !c.geometryKept_) {
            const Vec3 center = c.keptCenter_;
            const float reach = c.keptReach_;
            c.KeepGeometry();
            c.geometryKept_ = true;
            sameGeometry = std::memcmp(&center, &c.keptCenter_, sizeof center) == 0 &&
                           std::memcmp(&reach, &c.keptReach_, sizeof reach) == 0;
        }
        // No overlap query returns a collider of an inactive object: it is filed nowhere until its
        // object is active again (an activation change marks it stale).
        if (go && !go->activeInHierarchy()) {
            UnfileCells(c);
            Unlist(c);
            if (c.wide_) Unwiden(c);
            return;
        }
        int layer = go ? static_cast<int>(go->layer) : -1;
        if (sameGeometry && c.filedLayer_ == layer && c.x0_ <= c.x1_ && !c.wide_) {
            KeepOffset(layer, c.keptCenter_, t->position());
            return;
        }
        int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
        bool filed = t && layer >= 0 && layer < kLayers;
        // Kept from here on (a collider on an object): its world centre, and its bounding radius with
        // a margin so rounding never drops a collider the exact test accepts.
        if (filed) {
            const float r = c.keptReach_;
            filed = CellRange(c.keptCenter_.x, c.keptCenter_.z, r + r * 1e-3f + 1e-3f, x0, x1, z0, z1);
        }
        if (!filed) {
            UnfileCells(c);
            Unlist(c);
            if (!c.wide_) {
                c.wide_ = true;
                wide.push_back(&c);
                ++wideVersion;
            }
            // Without an object nothing tells the index when it gets one.
            if (!t) MarkStale(c);
            return;
        }
        if (c.wide_) Unwiden(c);
        const Vec3 at = c.keptCenter_;
        KeepOffset(layer, at, t->position());
        const bool sameCells =
            c.filedLayer_ == layer && c.x0_ == x0 && c.x1_ == x1 && c.z0_ == z0 && c.z1_ == z1;
        if (!sameCells) UnfileCells(c);
        if (c.filedLayer_ != layer) {
            Unlist(c);
            auto& v = byLayer[layer];
            auto it = v.insert(std::upper_bound(v.begin(), v.end(), &c, ByOrder), &c);
            c.spot_ = static_cast<size_t>(it - v.begin());
            spots[layer].insert(spots[layer].begin() + (it - v.begin()), Spot{at.x, at.z});
            ++layerVersion[layer];
            c.filedLayer_ = layer;
        }
        Place(c, layer, at);
        if (sameCells) return;
        c.x0_ = x0, c.x1_ = x1, c.z0_ = z0, c.z1_ = z1;
        for (int x = x0; x <= x1; ++x) {
            for (int z = z0; z <= z1; ++z) cells[Key(layer, x, z)].part[PartOf(c, x, z)].push_back(&c);
        }
    }

    void Refile() {
        if (stale.empty()) return;
        due.swap(stale);
        for (Collider* c : due) c->stale_ = false;
        for (Collider* c : due) {
            if (!RefileInPlace(*c)) File(*c);
        }
        due.clear();
    }

    void Forget(Collider& c) {
        // The registry is in creation order.
        auto& v = colliders;
        auto at = std::lower_bound(v.begin(), v.end(), &c, ByOrder);
        if (at != v.end() && *at == &c) v.erase(at);
        Unfile(c);
        if (c.stale_) Erase(stale, &c);
        if (c.watched_) {
            auto it = byTransform.find(c.watched_);
            if (it != byTransform.end()) {
                Erase(it->second, &c);
                if (it->second.empty()) {
                    c.watched_->SetWatched(nullptr);
                    byTransform.erase(it);
                }
            }
        }
    }

    void TransformStale(const Transform& t) {
        if (auto* list = static_cast<std::vector<Collider*>*>(t.watched())) {
            for (Collider* c : *list) MarkStale(*c);
        }
    }

    void TransformGone(const Transform& t) {
        auto it = byTransform.find(&t);
        if (it == byTransform.end()) return;
        for (Collider* c : it->second) {
            c->watched_ = nullptr;
            MarkStale(*c);
        }
        byTransform.erase(it);
    }

    void Add(Collider& c) {
        colliders.push_back(&c);
        MarkStale(c);
    }

    // The wide colliders and every collider of the mask's layers, in creation order, as last merged
    // for this mask unless a list changed since.
    const std::vector<Collider*>& AllOf(int layerMask) {
        unsigned long long stamp = wideVersion;
        for (unsigned m = static_cast<unsigned>(layerMask); m != 0; m &= m - 1)
            stamp += layerVersion[std::countr_zero(m)];
        Merged* m = nullptr;
        for (Merged& e : merged) {
            if (e.mask == layerMask) m = &e;
        }
        if (m && m->stamp == stamp) return m->list;
        if (!m) m = &merged.emplace_back();
        m->mask = layerMask;
        m->stamp = stamp;
        auto& cand = m->list;
        cand.assign(wide.begin(), wide.end());
        std::sort(cand.begin(), cand.end(), ByOrder);
        // Each layer's list is in creation order already: merge the runs.
        for (int layer = 0; layer < kLayers; ++layer) {
            if (!(layerMask & LayerMask::Bit(layer)) || byLayer[layer].empty()) continue;
            auto mid = static_cast<std::ptrdiff_t>(cand.size());
            cand.insert(cand.end(), byLayer[layer].begin(), byLayer[layer].end());
            std::inplace_merge(cand.begin(), cand.begin() + mid, cand.end(), ByOrder);
        }
        return cand;
    }

    // The wide colliders and those of the mask's layers centred within ground distance
    // sqrt(radiusSq) of the point (or not comparable with it), in creation order. Transient: valid until
    // the next query or change.
    const std::vector<Collider*>& CentredWithin(int layerMask, Vec3 at, float radiusSq) {
        auto& cand = candidates;
        cand.assign(wide.begin(), wide.end());
        std::sort(cand.begin(), cand.end(), ByOrder);
        const float x = at.x, z = at.z, r2 = radiusSq;
        for (unsigned m = static_cast<unsigned>(layerMask); m != 0; m &= m - 1) {
            const int layer = std::countr_zero(m);
            Collider* const* listed = byLayer[layer].data();
            const Spot* spot = spots[layer].data();
            const size_t n = byLayer[layer].size();
            const auto mid = static_cast<std::ptrdiff_t>(cand.size());
            // Four centres at a time: the same products and sums as the one-at-a-time test, lane by
            // lane; a block of four that all lie beyond is passed over at once.
            size_t i = 0;
            const F4 at2{x, z, x, z}, r2s{r2, r2, r2, r2};
            for (; i + 4 <= n; i += 4) {
                F4 a, b;
                std::memcpy(&a, spot + i, sizeof a);
                std::memcpy(&b, spot + i + 2, sizeof b);
                a = (a - at2) * (a - at2);
                b = (b - at2) * (b - at2);
                const F4 d2 =
                    __builtin_shufflevector(a, b, 0, 2, 4, 6) + __builtin_shufflevector(a, b, 1, 3, 5, 7);
                const I4 beyond = d2 > r2s;
                if (AllSet(beyond)) continue;
                for (int k = 0; k < 4; ++k) {
                    if (!beyond[k]) cand.push_back(listed[i + static_cast<size_t>(k)]);
                }
            }
            for (; i < n; ++i) {
                float dx = spot[i].x - x, dz = spot[i].z - z;
                if (!(dx * dx + dz * dz > r2)) cand.push_back(listed[i]);
            }
            // Each layer's run is in creation order: merge it with the ones before (unless it follows them).
            if (mid > 0 && static_cast<size_t>(mid) < cand.size() && ByOrder(cand[mid], cand[mid - 1]))
                std::inplace_merge(cand.begin(), cand.begin() + mid, cand.end(), ByOrder);
        }
        return cand;
    }

    // The colliders of the query's cells (and the wide ones) that pass `test`, in creation order. A
    // collider filed in several of the cells is tested in the first of them the query visits (the
    // corner of its cells inside the query's, see Cell), so once; only the hits are ordered.
    template <class Test>
    void HitsInCells(int layerMask, int x0, int x1, int z0, int z1, Test&& test,
                     std::vector<Collider*>& out) {
        out.clear();
        auto take = [&](const std::vector<Collider*>& list) {
            for (Collider* c : list) {
                if (test(*c)) out.push_back(c);
            }
        };
        take(wide);
        for (unsigned bits = static_cast<unsigned>(layerMask); bits != 0; bits &= bits - 1) {
            const int layer = std::countr_zero(bits);
            if (byLayer[layer].empty()) continue;
            for (int x = x0; x <= x1; ++x) {
                for (int z = z0; z <= z1; ++z) {
                    auto it = cells.find(Key(layer, x, z));
                    if (it == cells.end()) continue;
                    // Parts of colliders starting before this column (row) are met first here only
                    // in the range's first column (row).
                    const Cell& cell = it->second;
                    take(cell.part[0]);
                    if (x == x0) take(cell.part[1]);
                    if (z == z0) take(cell.part[2]);
                    if (x == x0 && z == z0) take(cell.part[3]);
                }
            }
        }
        std::sort(out.begin(), out.end(), ByOrder);
    }

    // Visits, once each, the colliders a ray (unit dir) may hit within maxDistance: the wide ones,
    // then the mask's layers' colliders in the cells along the ray's ground track, a stretch of one
    // cell along the track's main axis at a time. Each stretch's cells are those of its ground box
    // widened by a margin past the rounding of a collider's hit point (which may lie outside its
    // bounding sphere by about 1e-3 of its distance from the collider's centre) and of the filing, so
    // every collider hit at a distance within a visited stretch has a visited cell. After each stretch
    // `done(t)` says whether the nearest hit so far lies within distance t: then no collider left can
    // hit nearer or as near. False, having visited nothing, when the ray is too long or too far out
    // for the walk (the caller scans).
    template <class Visit, class Done>
    bool WalkRay(Vec3 origin, Vec3 dir, float maxDistance, int layerMask, Visit&& visit, Done&& done) {
        constexpr int kMaxStretches = 256;
        if (!(maxDistance >= 0) || !std::isfinite(maxDistance)) return false;
        const float originMagnitude = MaxMagnitude(origin);
        auto margin = [originMagnitude](float t) {
            return 4e-3f * (t + kMaxSpan * kCell) + 4e-6f * (originMagnitude + t) + 1e-3f;
        };
        // Beyond this margin a stretch's box overlaps more than its two predecessors'; far out,
        // cells are not filed.
        if (!(margin(maxDistance) < 0.9f) || originMagnitude + maxDistance > 1e6f) return false;
        const float along = std::max(std::fabs(dir.x), std::fabs(dir.z));
        float stretch = along > 0 ? kCell / along : maxDistance;
        if (!(stretch < maxDistance)) stretch = maxDistance;
        const float count = stretch > 0 ? std::ceil(maxDistance / stretch) : 1.0f;
        if (!(count <= kMaxStretches)) return false;
        const int stretches = std::max(1, static_cast<int>(count));

        const unsigned long long stamp = ++rayStamp;
        auto once = [&](Collider& c) {
            if (c.rayStamp_ == stamp) return;
            c.rayStamp_ = stamp;
            visit(c);
        };
        for (Collider* c : wide) once(*c);
        struct Box {
            int x0 = 1, x1 = 0, z0 = 1, z1 = 0;
            bool Has(int x, int z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
        };
        Box before[2];  // the last two stretches' cells, looked up already
        for (int k = 0; k < stretches; ++k) {
            const float t0 = static_cast<float>(k) * stretch;
            const float t1 = k + 1 == stretches ? maxDistance : static_cast<float>(k + 1) * stretch;
            const float m = margin(t1);
            const float ax = origin.x + dir.x * t0, bx = origin.x + dir.x * t1;
            const float az = origin.z + dir.z * t0, bz = origin.z + dir.z * t1;
            Box box;
            box.x0 = static_cast<int>(std::floor((std::min(ax, bx) - m) / kCell));
            box.x1 = static_cast<int>(std::floor((std::max(ax, bx) + m) / kCell));
            box.z0 = static_cast<int>(std::floor((std::min(az, bz) - m) / kCell));
            box.z1 = static_cast<int>(std::floor((std::max(az, bz) + m) / kCell));
            for (int x = box.x0; x <= box.x1; ++x) {
                for (int z = box.z0; z <= box.z1; ++z) {
                    if (before[0].Has(x, z) || before[1].Has(x, z)) continue;
                    for (unsigned bits = static_cast<unsigned>(layerMask); bits != 0; bits &= bits - 1) {
                        const int layer = std::countr_zero(bits);
                        if (byLayer[layer].empty()) continue;
                        auto it = cells.find(Key(layer, x, z));
                        if (it == cells.end()) continue;
                        for (const auto& part : it->second.part) {
                            for (Collider* c : part) once(*c);
                        }
                    }
                }
            }
            if (done(t1)) break;
            before[1] = before[0];
            before[0] = box;
        }
        return true;
    }
    unsigned long long rayStamp = 0;  // the last ray walk's number
};

namespace {
// The one index. It installs the engine's change hooks as it is made, so that a use (every collider
// made or gone, every staled transform, every query) costs one guard test.
struct HookedIndex : PhysicsIndex {
    HookedIndex();
};

PhysicsIndex& Reg() {
    static HookedIndex r;
    return r;
}

HookedIndex::HookedIndex() {
    Transform::onWatchedStale = [](Transform& t) { Reg().TransformStale(t); };
    Transform::onWatchedGone = [](Transform& t) { Reg().TransformGone(t); };
    LayerField::onChanged = [](GameObject& g) {
        if (Transform* t = g.transform()) Reg().TransformStale(*t);
    };
}
}  // namespace

namespace physicsdetail {
void ShapeChanged(Collider& c) {
    ++c.shapeChanges_;
    Reg().MarkStale(c);
}
}  // namespace physicsdetail

Collider::Collider() : order_(Reg().nextOrder++) {
    Reg().Add(*this);
}

Collider::Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), order_(Reg().nextOrder++) {
    Reg().Add(*this);
}

Collider::~Collider() {
    Reg().Forget(*this);
}

bool Collider::Queryable() const {
    return enabled() && IsAlive() && gameObject() && gameObject()->activeInHierarchy();
}

int Collider::layer() const {
    return gameObject() ? gameObject()->layer : 0;
}

Vec3 SphereCollider::WorldCenter() const {
    if (geometryKept()) return keptCenter_;
    return transform()->TransformPoint(center);
}

float SphereCollider::WorldRadius() const {
    if (geometryKept()) return keptRadius_;
    Vec3 s = transform()->lossyScale();
    return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

void SphereCollider::KeepGeometry() {
    // TransformPoint(center): the world position plus the turned, scaled centre. A centre on the
    // up axis (x and z scaled to +0) turned about the up axis alone (the rotation's x and z zero)
    // comes out of the turn bit for bit as it went in, as every cross product term is a signed zero
    // added to it; other centres and turns take the turn. The radius depends only on the world
    // scale and the shape.
    const Transform* t = transform();
    const Vec3 p = t->position();
    const Quat q = t->rotation();
    const Vec3 s = t->lossyScale();
    const Vec3 local = Vec3::Scale(s, center);
    uint32_t lx, lz;
    std::memcpy(&lx, &local.x, sizeof lx);
    std::memcpy(&lz, &local.z, sizeof lz);
    const bool upright = q.x == 0 && q.z == 0 && std::isfinite(q.y) && std::isfinite(q.w) && lx == 0 &&
                         lz == 0 && std::isfinite(local.y) && local.y != 0;
    keptCenter_ = p + (upright ? local : q * local);
    if (!radiusKept_ || radiusShape_ != shapeChanges_ || std::memcmp(&s, &radiusScale_, sizeof s) != 0) {
        keptRadius_ = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        radiusScale_ = s;
        radiusShape_ = shapeChanges_;
        radiusKept_ = true;
    }
    keptInner_ = keptRadius_;
    keptReach_ = keptRadius_;
    keptMagnitude_ = MaxMagnitude(keptCenter_);
}

Vec3 SphereCollider::ClosestPoint(Vec3 p) const {
    Vec3 c = WorldCenter();
    Vec3 d = p - c;
    float r = WorldRadius();
    float m = d.Magnitude();
    if (m <= r) return p;
    return c + d / m * r;
}

float SphereCollider::RayDistance(Vec3 o, Vec3 dir) const {
    Vec3 c = WorldCenter();
    float r = WorldRadius();
    Vec3 oc = o - c;
    float b = Vec3::Dot(oc, dir);
    float cc = Vec3::Dot(oc, oc) - r * r;
    if (cc <= 0) return 0;  // starts inside
    float disc = b * b - cc;
    if (disc < 0) return -1;
    float t = -b - std::sqrt(disc);
    return t >= 0 ? t : -1;
}

Vec3 BoxCollider::WorldCenter() const {
    if (geometryKept()) return keptCenter_;
    return transform()->TransformPoint(center);
}

void BoxCollider::KeepGeometry() {
    keptCenter_ = WorldCenter();
    keptHalfExtents_ = WorldHalfExtents();
    keptRotation_ = transform()->rotation();
    keptUnturned_ = Unturned(keptRotation_);
    keptInner_ = 0;
    keptReach_ = keptHalfExtents_.Magnitude();
    keptMagnitude_ = MaxMagnitude(keptCenter_);
}

Vec3 BoxCollider::WorldHalfExtents() const {
    if (geometryKept()) return keptHalfExtents_;
    Vec3 s = transform()->lossyScale();
    const Vec3& z = size;
    return {std::fabs(z.x * s.x) * 0.5f, std::fabs(z.y * s.y) * 0.5f, std::fabs(z.z * s.z) * 0.5f};
}

bool Collider::OverlapsSphere(Vec3 center, float radius, float radiusSq) const {
    (void)radius;
    return (ClosestPoint(center) - center).SqrMagnitude() <= radiusSq;
}

bool BoxCollider::OverlapsSphere(Vec3 center, float radius, float radiusSq) const {
    // Kept geometry holds the world values this reads, the extents' length (keptReach_) and whether
    // the box is unturned, each worked out as below.
    const bool kept = geometryKept();
    const Vec3 h = kept ? keptHalfExtents_ : WorldHalfExtents();
    // A box whose bounding sphere lies clearly beyond the query sphere cannot pass the exact test;
    // the margin keeps rounding from ever rejecting a box the exact test accepts.
    float reach = std::fabs(radius) + (kept ? keptReach_ : h.Magnitude());
    reach += reach * 1e-3f + 1e-3f;
    const Vec3 c = kept ? keptCenter_ : WorldCenter();
    const Vec3 d = center - c;
    if ((c - center).SqrMagnitude() > reach * reach) return false;
    // An unrotated box (the board's cells): both turns of the closest-point test add only zeros to
    // finite values, so clamping in world axes gives the same distance bit for bit.
    const bool unturned = kept ? keptUnturned_ : Unturned(transform()->rotation());
    if (unturned && std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z)) {
        Vec3 q{std::clamp(d.x, -h.x, h.x), std::clamp(d.y, -h.y, h.y), std::clamp(d.z, -h.z, h.z)};
        return ((c + q) - center).SqrMagnitude() <= radiusSq;
    }
    return Collider::OverlapsSphere(center, radius, radiusSq);
}

float BoxCollider::BoundingRadius() const {
    return WorldHalfExtents().Magnitude();
}

Vec3 BoxCollider::ClosestPoint(Vec3 p) const {
    // Work in the box's rotated frame with world-scaled extents.
    Quat r = geometryKept() ? keptRotation_ : transform()->rotation();
    Vec3 c = WorldCenter();
    Vec3 h = WorldHalfExtents();
    Vec3 l = r.Inverse() * (p - c);
    Vec3 q{std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y), std::clamp(l.z, -h.z, h.z)};
    return c + r * q;
}

float BoxCollider::RayDistance(Vec3 o, Vec3 dir) const {
    Quat r = transform()->rotation();
    Vec3 c = WorldCenter();
    Vec3 h = WorldHalfExtents();
    Vec3 lo = r.Inverse() * (o - c);
    Vec3 ld = r.Inverse() * dir;
    float tmin = 0, tmax = 1e30f;
    const float os[3] = {lo.x, lo.y, lo.z}, ds[3] = {ld.x, ld.y, ld.z}, hs[3] = {h.x, h.y, h.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ds[i]) < 1e-9f) {
            if (os[i] < -hs[i] || os[i] > hs[i]) return -1;
            continue;
        }
        float t1 = (-hs[i] - os[i]) / ds[i];
        float t2 = (hs[i] - os[i]) / ds[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1;
    }
    return tmin;
}

namespace {
// The candidates (creation order) that are queryable, of the mask, and meet the sphere, into out.
void SelectOverlapping(const std::vector<Collider*>& candidates, Vec3 center, float radius, int layerMask,
                       std::vector<Collider*>& out) {
    out.clear();
    const float r2 = radius * radius;
    const float reach = std::fabs(radius);
    const float centerMagnitude = MaxMagnitude(center);
    for (Collider* c : candidates) {
        if (!(layerMask & LayerMask::Bit(c->layer())) || !c->Queryable()) continue;
        switch (PhysicsIndex::ClearCase(*c, center, reach, centerMagnitude)) {
            case 1:
                out.push_back(c);
                continue;
            case -1:
                continue;
            default:
                if (c->OverlapsSphere(center, radius, r2)) out.push_back(c);
        }
    }
}
}  // namespace

void Physics::OverlapSphereLinear(Vec3 center, float radius, int layerMask, std::vector<Collider*>& out) {
    out.clear();
    const float r2 = radius * radius;
    for (Collider* c : Reg().colliders) {
        if (!(layerMask & LayerMask::Bit(c->layer())) || !c->Queryable()) continue;
        if (c->OverlapsSphere(center, radius, r2)) out.push_back(c);
    }
    // The registry is in creation order already; copies made by cloning are appended too.
}

namespace {
// The colliders of the cells that meet the sphere, in creation order: each collider is tested once,
// in the first of the cells it is found in, and only the hits are ordered.
void OverlappingInCells(PhysicsIndex& ix, Vec3 center, float radius, int layerMask, int x0, int x1, int z0,
                        int z1, std::vector<Collider*>& out) {
    const float r2 = radius * radius;
    const float reach = std::fabs(radius);
    const float centerMagnitude = MaxMagnitude(center);
    // The test of SelectOverlapping; the one on the kept geometry first, as it reads the collider
    // alone and turns most of the cells' colliders away.
    auto hits = [&](const Collider& c) {
        const int clear = PhysicsIndex::ClearCase(c, center, reach, centerMagnitude);
        if (clear < 0 || !(layerMask & LayerMask::Bit(c.layer())) || !c.Queryable()) return false;
        return clear > 0 || c.OverlapsSphere(center, radius, r2);
    };
    ix.HitsInCells(layerMask, x0, x1, z0, z1, hits, out);
}
}  // namespace

void Physics::OverlapSphere(Vec3 center, float radius, int layerMask, std::vector<Collider*>& out) {
    PhysicsIndex& ix = Reg();
    ix.Refile();
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    // A query over many cells costs more through the cell table than through its layers' lists.
    if (!PhysicsIndex::CellRange(center.x, center.z, std::fabs(radius), x0, x1, z0, z1) ||
        (x1 - x0 + 1) * (z1 - z0 + 1) > PhysicsIndex::kMaxQueryCells) {
        SelectOverlapping(ix.AllOf(layerMask), center, radius, layerMask, out);
        return;
    }
    OverlappingInCells(ix, center, radius, layerMask, x0, x1, z0, z1, out);
}

void Physics::OverlapSphereNear(Vec3 center, float radius, int layerMask, float nearGround,
                                std::vector<Collider*>& out) {
    PhysicsIndex& ix = Reg();
    ix.Refile();
    // A near object's collider is centred within its layer's offset of the disk, widened past any
    // rounding of the distances; each candidate is first tried against that from its kept centre
    // (a few loads), so only the near ones meet the exact test.
    float offset = 0;
    for (unsigned m = static_cast<unsigned>(layerMask); m != 0; m &= m - 1)
        offset = std::max(offset, ix.layerOffset[std::countr_zero(m)]);
    float q = std::fabs(nearGround) + offset;
    q += 1e-3f * q + 1e-5f * MaxMagnitude(center) + 1e-3f;
    SelectOverlapping(ix.CentredWithin(layerMask, center, q * q), center, radius, layerMask, out);
}

void Physics::OverlapSphereLocal(Vec3 center, float radius, int layerMask, std::vector<Collider*>& out) {
    OverlapSphere(center, radius, layerMask, out);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, layerMask, out);
    return out;
}

namespace {
// Calls hit(collider, distance) for every queryable collider of the mask the ray hits within
// maxDistance, in creation order.
template <class Hit>
void ForEachRayHit(const Ray& ray, Vec3 dir, float maxDistance, int layerMask, Hit&& hit) {
    const float originMagnitude = MaxMagnitude(ray.origin);
    for (Collider* c : Reg().colliders) {
        if (!(layerMask & LayerMask::Bit(c->layer())) || !c->Queryable()) continue;
        if (PhysicsIndex::RayClearlyMisses(*c, ray.origin, dir, maxDistance, originMagnitude)) continue;
        float t = c->RayDistance(ray.origin, dir);
        if (t >= 0 && t <= maxDistance) hit(c, t);
    }
}
}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    Vec3 dir = ray.direction.Normalized();
    if (dir.SqrMagnitude() == 0) return hits;
    ForEachRayHit(ray, dir, maxDistance, layerMask, [&](Collider* c, float t) {
        hits.push_back({c, ray.origin + dir * t, t});
    });
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    Vec3 dir = ray.direction.Normalized();
    if (dir.SqrMagnitude() == 0) return false;
    // The nearest; among equal distances the collider made first, as RaycastAll orders them. That
    // choice does not depend on the order the hits come in.
    Collider* nearest = nullptr;
    float distance = 0;
    auto keep = [&](Collider* c, float t) {
        if (nearest && !(t < distance) && !(t == distance && c->order() < nearest->order())) return;
        nearest = c;
        distance = t;
    };
    PhysicsIndex& ix = Reg();
    ix.Refile();
    const float originMagnitude = MaxMagnitude(ray.origin);
    // The scan's tests; the one on the kept geometry first, as it reads the collider alone.
    auto visit = [&](Collider& c) {
        if (PhysicsIndex::RayClearlyMisses(c, ray.origin, dir, maxDistance, originMagnitude)) return;
        if (!(layerMask & LayerMask::Bit(c.layer())) || !c.Queryable()) return;
        float t = c.RayDistance(ray.origin, dir);
        if (t >= 0 && t <= maxDistance) keep(&c, t);
    };
    auto done = [&](float t) { return nearest && distance <= t; };
    if (!ix.WalkRay(ray.origin, dir, maxDistance, layerMask, visit, done))
        ForEachRayHit(ray, dir, maxDistance, layerMask, keep);
    if (!nearest) return false;
    hit = {nearest, ray.origin + dir * distance, distance};
    return true;
}

size_t Physics::ColliderCount() {
    return Reg().colliders.size();
}

}  // namespace engine
