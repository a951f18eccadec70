// LineRenderer: a polyline with a width ramp and colours (state only; render/ draws it).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Every live one is in RenderList<LineRenderer>.
class LineRenderer : public Component {
  public:
    LineRenderer();
    LineRenderer(const LineRenderer& o);
    ~LineRenderer() override;

    float startWidth = 0.1f, endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white(), endColor = Color::white();
    // true: positions are world points; false: they are local to the object's transform.
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Resizes the point list; new points are at the origin. Negative counts as 0.
    void SetPositionCount(int count);
    // Out-of-range indices are logged and ignored (GetPosition then gives the origin).
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
    // The point list itself, for a line refilled every frame: cleared and filled in place, it keeps its
    // room from fill to fill.
    std::vector<Vec3>& EditPositions() { return positions_; }
    const std::vector<Vec3>& positions() const { return positions_; }
    // The points in world space, whichever space they are stored in.
    std::vector<Vec3> WorldPositions() const;
    // Width along the line, t from 0 (first point) to 1 (last), multiplier included.
    float WidthAt(float t) const { return mathf::Lerp(startWidth, endWidth, t) * widthMultiplier; }

  private:
    std::vector<Vec3> positions_;
};

}  // namespace engine
