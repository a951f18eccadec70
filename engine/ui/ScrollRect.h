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
    // One level of a rect chain as the bounds are made of it; at the root canvas, the screen and the
    // canvas's scaling too.
    struct Level {
        const RectTransform* rect = nullptr;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta;
        Vec3 localPosition;
        Quat localRotation;
        Vec3 localScale;
        int screenWidth = 0, screenHeight = 0;
        Vec2 referenceResolution;
        int matchMode = -1;  // -1: not a root canvas
        float match = 0;
    };
    // Compares (record false) or records (record true) the values both rects' chains up to the root
    // canvas are made of; the view's chain is the content's from where it passes the view.
    bool Settled(bool record);
    static bool Capture(const RectTransform* rt, Level& l);
    std::vector<Level> settled_;  // when the last clamp moved nothing
    const RectTransform* settledView_ = nullptr;
    int settledAxes_ = 0;
    bool hasSettled_ = false;
    bool dragging_ = false;
    Vec2 contentStart_, pointerStart_;
};

}  // namespace engine
