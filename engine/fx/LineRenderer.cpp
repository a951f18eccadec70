// LineRenderer: point list access and conversion to world space.
#include "engine/fx/LineRenderer.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/visual/RenderList.h"

namespace engine {

// Keeps the points of a line and hands them out as stored or converted to world space. Each
// constructor enters the object in RenderList and the destructor takes it out, so the list holds a
// line for exactly as long as it exists. Access by index is checked against the current count.
LineRenderer::LineRenderer() {
    RenderList<LineRenderer>::Add(this);
}

// The copy has its own point list and must enter itself in RenderList, since the entry is per
// object and copying members does not make one.
LineRenderer::LineRenderer(const LineRenderer& o)
    : Component(o),
      startWidth(o.startWidth),
      endWidth(o.endWidth),
      widthMultiplier(o.widthMultiplier),
      startColor(o.startColor),
      endColor(o.endColor),
      useWorldSpace(o.useWorldSpace),
      positions_(o.positions_) {
    RenderList<LineRenderer>::Add(this);
}

LineRenderer::~LineRenderer() {
    RenderList<LineRenderer>::Remove(this);
}

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<size_t>(count > 0 ? count : 0));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount()) {
        // With no points the range in the message reads 0..-1.
        Debug::LogWarning("LineRenderer: SetPosition index {} outside 0..{}", index, positionCount() - 1);
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Debug::LogWarning("LineRenderer: GetPosition index {} outside 0..{}", index, positionCount() - 1);
        return {};
    }
    return positions_[static_cast<size_t>(index)];
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace || !transform()) return positions_;
    std::vector<Vec3> out;
    out.reserve(positions_.size());
    for (Vec3 p : positions_) out.push_back(transform()->TransformPoint(p));
    return out;
}

}  // namespace engine
