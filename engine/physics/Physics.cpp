// Collider registry and brute-force queries (a board holds a few hundred colliders at most).
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
struct Registry {
    std::vector<Collider*> colliders;  // creation order
    unsigned long long nextOrder = 1;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

Collider::Collider() : order_(Reg().nextOrder++) {
    Reg().colliders.push_back(this);
}

Collider::Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), order_(Reg().nextOrder++) {
    Reg().colliders.push_back(this);
}

Collider::~Collider() {
    auto& v = Reg().colliders;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool Collider::Queryable() const {
    return enabled() && IsAlive() && gameObject() && gameObject()->activeInHierarchy();
}

int Collider::layer() const {
    return gameObject() ? gameObject()->layer : 0;
}

Vec3 SphereCollider::WorldCenter() const {
    return transform()->TransformPoint(center);
}

float SphereCollider::WorldRadius() const {
    Vec3 s = transform()->lossyScale();
    return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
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
    return transform()->TransformPoint(center);
}

Vec3 BoxCollider::WorldHalfExtents() const {
    Vec3 s = transform()->lossyScale();
    return {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
}

bool Collider::OverlapsSphere(Vec3 center, float radius, float radiusSq) const {
    (void)radius;
    return (ClosestPoint(center) - center).SqrMagnitude() <= radiusSq;
}

bool BoxCollider::OverlapsSphere(Vec3 center, float radius, float radiusSq) const {
    // A box whose bounding sphere lies clearly beyond the query sphere cannot pass the exact test;
    // the margin keeps rounding from ever rejecting a box the exact test accepts.
    Vec3 h = WorldHalfExtents();
    float reach = std::fabs(radius) + h.Magnitude();
    reach += reach * 1e-3f + 1e-3f;
    if ((WorldCenter() - center).SqrMagnitude() > reach * reach) return false;
    return Collider::OverlapsSphere(center, radius, radiusSq);
}

float BoxCollider::BoundingRadius() const {
    return WorldHalfExtents().Magnitude();
}

Vec3 BoxCollider::ClosestPoint(Vec3 p) const {
    // Work in the box's rotated frame with world-scaled extents.
    Quat r = transform()->rotation();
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

void Physics::OverlapSphere(Vec3 center, float radius, int layerMask, std::vector<Collider*>& out) {
    out.clear();
    const float r2 = radius * radius;
    for (Collider* c : Reg().colliders) {
        if (!(layerMask & LayerMask::Bit(c->layer())) || !c->Queryable()) continue;
        if (c->OverlapsSphere(center, radius, r2)) out.push_back(c);
    }
    // The registry is in creation order already; copies made by cloning are appended too.
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, layerMask, out);
    return out;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    Vec3 dir = ray.direction.Normalized();
    if (dir.SqrMagnitude() == 0) return hits;
    for (Collider* c : Reg().colliders) {
        if (!(layerMask & LayerMask::Bit(c->layer())) || !c->Queryable()) continue;
        float t = c->RayDistance(ray.origin, dir);
        if (t >= 0 && t <= maxDistance) hits.push_back({c, ray.origin + dir * t, t});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    auto hits = RaycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

size_t Physics::ColliderCount() {
    return Reg().colliders.size();
}

}  // namespace engine
