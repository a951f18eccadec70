// Physics queries over colliders: overlap spheres and ray casts filtered by layer masks.
#pragma once

#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // normalised by the queries
    Vec3 GetPoint(float d) const { return origin + direction * d; }
};

struct RaycastHit {
    Collider* collider = nullptr;  // transient: valid for this frame
    Vec3 point;
    float distance = 0;
};

class Physics {
  public:
    // Every queryable collider (enabled, on an active object, layer in mask) that overlaps the sphere,
    // in collider creation order. A small sphere's cells are searched with each of their colliders
    // tested once, where it is found first, and only the hits put in order; a wide sphere tests its
    // layers' whole lists. Transient: do not keep the pointers past this frame.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                                int layerMask = LayerMask::kEverything);
    // The same into a caller's buffer (cleared first), so per-step queries need not allocate.
    static void OverlapSphere(Vec3 center, float radius, int layerMask, std::vector<Collider*>& out);
    // What OverlapSphere returns, less colliders whose object lies far from the centre on the ground
    // plane: every one whose object's position lies within ground distance nearGround (x and z) of
    // the centre is kept; others may be. In creation order; for searches that need only the near ones.
    static void OverlapSphereNear(Vec3 center, float radius, int layerMask, float nearGround,
                                  std::vector<Collider*>& out);
    // The same query as OverlapSphere, under the name the board's neighbour rings are built with.
    static void OverlapSphereLocal(Vec3 center, float radius, int layerMask, std::vector<Collider*>& out);
    // The same by testing every collider: what the indexed query must return (tests, diagnostics).
    static void OverlapSphereLinear(Vec3 center, float radius, int layerMask, std::vector<Collider*>& out);
    // Nearest hit within maxDistance; false when nothing is hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f,
                        int layerMask = LayerMask::kEverything);
    // Every hit, nearest first (creation order among equal distances).
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1e30f,
                                              int layerMask = LayerMask::kEverything);
    // Number of registered colliders (for diagnostics).
    static size_t ColliderCount();
};

}  // namespace engine
