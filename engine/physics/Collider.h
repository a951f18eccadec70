// Colliders: spheres and boxes on objects, found by the physics queries.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider : public Component {
  public:
    Collider();
    Collider(const Collider& o);
    ~Collider() override;

    // Creation order, used to order query results.
    unsigned long long order() const { return order_; }
    // Enabled, alive and on an active object.
    bool Queryable() const;
    int layer() const;

    // Closest point of the collider's world shape to p (p itself when inside).
    virtual Vec3 ClosestPoint(Vec3 p) const = 0;
    // Ray hit distance along a unit direction, or a negative value for no hit.
    virtual float RayDistance(Vec3 origin, Vec3 dir) const = 0;
    // World-space centre.
    virtual Vec3 WorldCenter() const = 0;
    // Radius of a sphere around the world centre that contains the collider.
    virtual float BoundingRadius() const = 0;
    // Whether the world shape meets the sphere (radiusSq = radius * radius): the closest point test.
    virtual bool OverlapsSphere(Vec3 center, float radius, float radiusSq) const;

    bool isTrigger = false;

  private:
    unsigned long long order_;
};

class SphereCollider : public Collider {
  public:
    Vec3 center{};
    float radius = 0.5f;

    Vec3 ClosestPoint(Vec3 p) const override;
    float RayDistance(Vec3 origin, Vec3 dir) const override;
    Vec3 WorldCenter() const override;
    float BoundingRadius() const override { return WorldRadius(); }
    // Radius scaled by the largest axis of the world scale.
    float WorldRadius() const;
};

class BoxCollider : public Collider {
  public:
    Vec3 center{};
    Vec3 size{1, 1, 1};

    Vec3 ClosestPoint(Vec3 p) const override;
    float RayDistance(Vec3 origin, Vec3 dir) const override;
    Vec3 WorldCenter() const override;
    float BoundingRadius() const override;
    bool OverlapsSphere(Vec3 center, float radius, float radiusSq) const override;
    Vec3 WorldHalfExtents() const;
};

}  // namespace engine
