// Colliders: spheres and boxes on objects, found by the physics queries.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
namespace physicsdetail {
void ShapeChanged(Collider& c);
}

// A shape value of a collider (centre, size, radius): assigning it re-files the collider in the
// query index. Reads convert to the value.
template <class T>
class ShapeValue {
  public:
    ShapeValue(Collider* owner, T v) : owner_(owner), v_(v) {}
    ShapeValue(const ShapeValue&) = delete;
    ShapeValue& operator=(const ShapeValue& o) { return *this = o.v_; }
    ShapeValue& operator=(T v) {
        v_ = v;
        physicsdetail::ShapeChanged(*owner_);
        return *this;
    }
    operator const T&() const { return v_; }
    const T& get() const { return v_; }
    const T* operator->() const { return &v_; }

  private:
    Collider* owner_;
    T v_;
};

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

  protected:
    // World values of the shape, kept from the collider's last filing until its transform, scale or a
    // shape value changes (the index drops them then), so the exact tests do not recompose them.
    bool geometryKept() const { return geometryKept_; }
    // Counts the shape value assignments (a kept value derived from the shape holds while it stands).
    unsigned shapeChanges_ = 0;
    virtual void KeepGeometry() = 0;
    Vec3 keptCenter_{};
    // Kept radii of a sphere around the kept centre inside the shape (a sphere's own radius; 0 for a
    // box, whose centre is inside it) and of one containing it, which let a query decide clear cases
    // from the centre's distance alone; keptMagnitude_ is the centre's largest coordinate magnitude.
    float keptInner_ = 0;
    float keptReach_ = 0;
    float keptMagnitude_ = 0;

  private:
    friend struct PhysicsIndex;
    friend void physicsdetail::ShapeChanged(Collider& c);
    bool geometryKept_ = false;
    unsigned long long order_;
    // Query index bookkeeping: the cells the collider is filed in (x0 > x1: none).
    Transform* watched_ = nullptr;
    int x0_ = 1, x1_ = 0, z0_ = 0, z1_ = 0;
    bool stale_ = false;               // in the index's re-file list
    bool wide_ = false;                // filed in the wide list instead of cells
    int filedLayer_ = -1;              // the layer it is filed under
    size_t spot_ = 0;                  // its last index in its layer's list
    unsigned long long rayStamp_ = 0;  // the number of the last ray walk that visited it
};

class SphereCollider : public Collider {
  public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider& o) : Collider(o), center(this, o.center), radius(this, o.radius) {}

    ShapeValue<Vec3> center{this, {}};
    ShapeValue<float> radius{this, 0.5f};

    Vec3 ClosestPoint(Vec3 p) const override;
    float RayDistance(Vec3 origin, Vec3 dir) const override;
    Vec3 WorldCenter() const override;
    float BoundingRadius() const override { return WorldRadius(); }
    // Radius scaled by the largest axis of the world scale.
    float WorldRadius() const;

  protected:
    void KeepGeometry() override;

  private:
    float keptRadius_ = 0;
    // The world scale and shape count that gave keptRadius_.
    bool radiusKept_ = false;
    unsigned radiusShape_ = 0;
    Vec3 radiusScale_{};
};

class BoxCollider : public Collider {
  public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& o) : Collider(o), center(this, o.center), size(this, o.size) {}

    ShapeValue<Vec3> center{this, {}};
    ShapeValue<Vec3> size{this, {1, 1, 1}};

    Vec3 ClosestPoint(Vec3 p) const override;
    float RayDistance(Vec3 origin, Vec3 dir) const override;
    Vec3 WorldCenter() const override;
    float BoundingRadius() const override;
    bool OverlapsSphere(Vec3 center, float radius, float radiusSq) const override;
    Vec3 WorldHalfExtents() const;

  protected:
    void KeepGeometry() override;

  private:
    Vec3 keptHalfExtents_{};
    Quat keptRotation_{};
    bool keptUnturned_ = false;  // keptRotation_ is the identity turn (x, y, z zero, w finite)
};

}  // namespace engine
