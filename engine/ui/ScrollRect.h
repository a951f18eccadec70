// ScrollRect: moves a content rect inside a viewport by drag and wheel, clamped to the content.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect& o)
        : Behaviour(o),
          content(o.content),
          viewport(o.viewport),
          horizontal(o.horizontal),
          vertical(o.vertical),
          scrollSensitivity(o.scrollSensitivity) {}

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this element's own rect
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 40;  // canvas units per wheel step
    UiEvent<Vec2> onValueChanged;

    // 0..1 per axis; x 0 shows the left end, y 1 shows the top (as lists start at the top).
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    void StopMovement() {}

    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override { dragging_ = false; }
    void OnScroll(PointerEventData& e) override;
    // Clamps when anything the bounds depend on changed since the last frame that found nothing to move.
    void LateUpdate() override;

    // Moves the content by canvas units along the enabled axes, clamped.
    void ScrollBy(Vec2 delta);
    void Clamp();

  private:
    RectTransform* View() const;
    // Content and view bounds in the view's parent canvas space.
    void Bounds(Rect& view, Rect& contentBounds) const;
    // The values the content and view bounds are made of: both rects' chains up to the root canvas.
    void Layout(std::vector<float>& out) const;
    std::vector<float> settled_;  // Layout() when the last clamp moved nothing
    std::vector<float> scratch_;
    bool dragging_ = false;
    Vec2 contentStart_, pointerStart_;
};

}  // namespace engine
