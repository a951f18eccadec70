// TrailEffect: the points an object leaves behind as it moves (state only; render/ draws the ribbon).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/detail/SlotHeap.h"

namespace engine {

struct TrailPoint {
    Vec3 position;   // world space
    float born = 0;  // game time the point was recorded
};
// A trail's points (a shot's trail lives a second or so: the list comes from the slots).
using TrailPointList = std::vector<TrailPoint, detail::SlotAllocator<TrailPoint>>;

class TrailEffect : public Behaviour {
  public:
    TrailEffect();
    TrailEffect(const TrailEffect& o);
    ~TrailEffect() override;

    float time = 0.5f;  // game seconds a point lasts
    float startWidth = 0.2f, endWidth = 0.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white(), endColor = Color::white().WithAlpha(0.0f);
    // A point is recorded once the object is this far from the last one.
    float minVertexDistance = 0.1f;
    // While false no new points are recorded (old ones still fade).
    bool emitting = true;

    // Forgets every point (after a jump, so no streak is drawn across it).
    void Clear() { points_.clear(); }
    // Oldest first (transient: changes every frame).
    const TrailPointList& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Width at a point's age fraction (0 = newest, 1 = about to vanish).
    float WidthAt(float ageFraction) const;

    // Records the object's position and drops old points; run by the effect system.
    void Tick();

  protected:
    void OnEnable() override { Clear(); }

  private:
    TrailPointList points_;
};

}  // namespace engine
