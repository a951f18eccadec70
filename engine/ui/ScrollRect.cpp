// ScrollRect: content bounds against the viewport, drag and wheel movement, clamping.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Rect BoundsOf(const RectTransform& rt) {
    auto c = rt.CanvasCorners();
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (Vec2 p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    view = BoundsOf(*View());
    contentBounds = BoundsOf(*content);
}

Vec2 ScrollRect::normalizedPosition() const {
    if (!content.get() || !View()) return {0, 0};
    Rect v, c;
    Bounds(v, c);
    float nx = c.width > v.width ? (v.x - c.x) / (c.width - v.width) : 0;
    float ny = c.height > v.height ? (v.y - c.y) / (c.height - v.height) : 1;
    return {mathf::Clamp01(nx), mathf::Clamp01(ny)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    if (!content.get() || !View()) return;
    Canvas::ForceUpdateCanvases();
    Rect v, c;
    Bounds(v, c);
    Vec2 move{};
    if (horizontal && c.width > v.width) move.x = (v.x - mathf::Clamp01(p.x) * (c.width - v.width)) - c.x;
    if (vertical && c.height > v.height) move.y = (v.y - mathf::Clamp01(p.y) * (c.height - v.height)) - c.y;
    if (move.x == 0 && move.y == 0) return;
    content->SetAnchoredPosition(content->anchoredPosition() + move);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::ScrollBy(Vec2 delta) {
    if (!content.get()) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (delta.x == 0 && delta.y == 0) return;
    content->SetAnchoredPosition(content->anchoredPosition() + delta);
    Clamp();
    onValueChanged.Invoke(normalizedPosition());
}

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(sizeof(T) % sizeof(uint64_t) == 0);
    constexpr size_t n = sizeof(T) / sizeof(uint64_t);
    uint64_t x[n], y[n];
    std::memcpy(x, &a, sizeof(T));
    std::memcpy(y, &b, sizeof(T));
    uint64_t diff = 0;
    for (size_t k = 0; k < n; ++k) diff |= x[k] ^ y[k];
    return diff == 0;
}
}  // namespace

// Fills `l` with what one level adds to the bounds; true at the root canvas, where the chain ends.
bool ScrollRect::Capture(const RectTransform* rt, Level& l) {
    static_assert(sizeof(Level) == sizeof(void*) + 24 * sizeof(float), "levels compare bitwise: no padding");
    l.rect = rt;
    l.anchorMin = rt->anchorMin;
    l.anchorMax = rt->anchorMax;
    l.pivot = rt->pivot;
    l.sizeDelta = rt->sizeDelta;
    const Transform* t = rt->gameObject()->transform();
    l.localPosition = t->localPosition();
    l.localRotation = t->localRotation();
    l.localScale = t->localScale();
    Canvas* c = rt->canvas();
    if (!c || !c->isRootCanvas()) {
        l.screenWidth = l.screenHeight = 0;
        l.referenceResolution = {};
        l.matchMode = -1;
        l.match = 0;
        return false;
    }
    l.screenWidth = Screen::width();
    l.screenHeight = Screen::height();
    l.referenceResolution = c->referenceResolution;
    l.matchMode = static_cast<int>(c->screenMatchMode);
    l.match = c->matchWidthOrHeight;
    return true;
}

bool ScrollRect::Settled(bool record) {
    const RectTransform* view = View();
    const int axes = (horizontal ? 1 : 0) | (vertical ? 2 : 0);
    if (record) {
        settled_.clear();
        settledView_ = view;
        settledAxes_ = axes;
    } else if (!hasSettled_ || settledView_ != view || settledAxes_ != axes) {
        return false;
    }
    size_t i = 0;
    Level l;
    // Bitwise: equal bits give the clamp the same inputs, so it moves nothing again.
    auto visit = [&]() {
        if (record) {
            settled_.push_back(l);
            return true;
        }
        return i < settled_.size() && SameBits(settled_[i++], l);
    };
    bool viewSeen = false;
    const RectTransform* chains[] = {content.get(), view};
    for (const RectTransform* chain : chains) {
        if (chain == view && viewSeen) break;  // walked already as the content's ancestors
        for (const RectTransform* rt = chain; rt; rt = rt->parentRect()) {
            if (rt == view) viewSeen = true;
            bool root = Capture(rt, l);
            if (!visit()) return false;
            if (root) break;
        }
        l = {};  // the end of a chain
        if (!visit()) return false;
    }
    hasSettled_ = hasSettled_ || record;
    return record || i == settled_.size();
}

// Clamping every frame walked both rects' chains through every level's rect; when nothing they are made
// of changed since a clamp that moved nothing, the clamp cannot move anything either.
void ScrollRect::LateUpdate() {
    if (!content.get() || !View()) return;
    if (Settled(false)) return;
    Vec2 before = content->anchoredPosition();
    Clamp();
    if (content->anchoredPosition() == before) {
        Settled(true);
    } else {
        hasSettled_ = false;
    }
}

// Keeps the content covering the view; content smaller than the view sits at the top (or left).
void ScrollRect::Clamp() {
    if (!content.get() || !View()) return;
    Rect v, c;
    Bounds(v, c);
    Vec2 move{};
    if (c.width > v.width) {
        if (c.x > v.x)
            move.x = v.x - c.x;
        else if (c.x + c.width < v.x + v.width)
            move.x = (v.x + v.width) - (c.x + c.width);
    } else {
        move.x = v.x - c.x;
    }
    if (c.height > v.height) {
        if (c.y > v.y)
            move.y = v.y - c.y;
        else if (c.y + c.height < v.y + v.height)
            move.y = (v.y + v.height) - (c.y + c.height);
    } else {
        move.y = (v.y + v.height) - (c.y + c.height);
    }
    if (!horizontal) move.x = 0;
    if (!vertical) move.y = 0;
    if (std::fabs(move.x) > 1e-4f || std::fabs(move.y) > 1e-4f) {
        content->SetAnchoredPosition(content->anchoredPosition() + move);
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content.get()) return;
    dragging_ = true;
    contentStart_ = content->anchoredPosition();
    pointerStart_ = e.pressPosition;
}

// The content follows the pointer from where the press began (so the drag threshold is not lost),
// clamped to the view.
void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content.get()) return;
    Canvas* c = content->rootCanvas();
    float s = c && c->scaleFactor() > 0 ? c->scaleFactor() : 1.0f;
    Vec2 offset = (e.position - pointerStart_) / s;
    if (!horizontal) offset.x = 0;
    if (!vertical) offset.y = 0;
    Vec2 before = content->anchoredPosition();
    content->SetAnchoredPosition(contentStart_ + offset);
    Clamp();
    if (!(content->anchoredPosition() == before)) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnScroll(PointerEventData& e) {
    Vec2 d = e.scrollDelta;
    // A horizontal-only list scrolls with the ordinary wheel.
    if (horizontal && !vertical && d.x == 0) d.x = -d.y;
    ScrollBy({-d.x * scrollSensitivity, -d.y * scrollSensitivity});
}

}  // namespace engine
