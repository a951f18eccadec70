// TrailEffect: recording and ageing of trail points.
#include "engine/fx/TrailEffect.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/detail/FxSystem.h"
#include "engine/visual/RenderList.h"

namespace engine {

// A trail is a list of timed positions: each component enters the effect system and the render
// list when built and leaves both when destroyed, and Tick trims the expired front before it may
// append at the back.
TrailEffect::TrailEffect() {
    fxdetail::Register(this);
    RenderList<TrailEffect>::Add(this);
}

// points_ is left out, so a copy starts with no trail, and it needs its own registration under its
// own address.
TrailEffect::TrailEffect(const TrailEffect& o)
    : Behaviour(o),
      time(o.time),
      startWidth(o.startWidth),
      endWidth(o.endWidth),
      widthMultiplier(o.widthMultiplier),
      startColor(o.startColor),
      endColor(o.endColor),
      minVertexDistance(o.minVertexDistance),
      emitting(o.emitting) {
    fxdetail::Register(this);
    RenderList<TrailEffect>::Add(this);
}

TrailEffect::~TrailEffect() {
    fxdetail::Unregister(this);
    RenderList<TrailEffect>::Remove(this);
}

float TrailEffect::WidthAt(float ageFraction) const {
    return mathf::Lerp(startWidth, endWidth, ageFraction) * widthMultiplier;
}

void TrailEffect::Tick() {
    const float now = Time::time();
    // Points are recorded oldest first on a clock that never runs back: the ones gone are a prefix.
    auto keep = std::find_if(points_.begin(), points_.end(),
                             [&](const TrailPoint& p) { return !(now - p.born >= time); });
    // With time at 0.5, a point born at 2.0 goes once now reaches 2.5.
    points_.erase(points_.begin(), keep);
    if (!emitting) return;
    Vec3 here = transform()->position();
    // An object at rest gets a new point whenever its last one has expired.
    if (points_.empty() || Vec3::Distance(points_.back().position, here) >= minVertexDistance) {
        points_.push_back({here, now});
    }
}

}  // namespace engine
