// ScrollRect: moves a content rect inside a viewport by drag and wheel, clamped to the content.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Canvas;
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
    // What the bounds were made of after the last clamp that moved nothing: both rects, the chain
    // stamps of their transforms (anchors, pivot, size, local values, parents, components added or
    // destroyed on their own, up to the root; an object destroyed re-stamps its subtree's root), and
    // the root canvases' scaling inputs with the screen's size.
    struct Root {
        const Canvas* canvas = nullptr;
        Vec2 referenceResolution;
        int matchMode = 0;
        float match = 0;
    };
    struct Settle {
        const RectTransform* content = nullptr;
        const RectTransform* view = nullptr;
        uint64_t contentStamp = 0, viewStamp = 0;
        bool viewAbove = false;  // the view is on the content's chain, which covers its stamp
        int axes = 0;
        int screenWidth = 0, screenHeight = 0;
        Root roots[2];
    };
    bool Settled(const RectTransform* view) const;
    void RecordSettled(const RectTransform* view);
    Settle settle_;
    bool hasSettled_ = false;
    bool dragging_ = false;
    Vec2 contentStart_, pointerStart_;
};

}  // namespace engine
