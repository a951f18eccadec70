// ScrollRect: content bounds against the viewport, drag and wheel movement, clamping.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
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
int Axes(bool horizontal, bool vertical) {
    return (horizontal ? 1 : 0) | (vertical ? 2 : 0);
}
}  // namespace

namespace {
const Canvas* RootCanvasAbove(const RectTransform* rt) {
    for (; rt; rt = rt->parentRect()) {
        const Canvas* c = rt->canvas();
        if (c && c->isRootCanvas()) return c;
    }
    return nullptr;
}
}  // namespace

void ScrollRect::RecordSettled(const RectTransform* view) {
    Settle& s = settle_;
    s.content = content.get();
    s.view = view;
    s.contentStamp = s.content->transform()->ChainStamp();
    s.viewStamp = view->transform()->ChainStamp();
    s.viewAbove = s.content->transform()->IsChildOf(view->transform());
    s.axes = Axes(horizontal, vertical);
    s.screenWidth = Screen::width();
    s.screenHeight = Screen::height();
    const RectTransform* chains[] = {s.content, view};
    for (int i = 0; i < 2; ++i) {
        Root& r = s.roots[i];
        r = {};
        r.canvas = RootCanvasAbove(chains[i]);
        if (!r.canvas) continue;
        r.referenceResolution = r.canvas->referenceResolution;
        r.matchMode = static_cast<int>(r.canvas->screenMatchMode);
        r.match = r.canvas->matchWidthOrHeight;
    }
    hasSettled_ = true;
}

// A few loads. While the chain stamps hold, no rect or canvas of either chain (the root canvases
// included) was added, destroyed or moved, so the kept pointers are live.
bool ScrollRect::Settled(const RectTransform* view) const {
    const Settle& s = settle_;
    if (!hasSettled_ || s.content != content.get() || s.view != view || s.axes != Axes(horizontal, vertical))
        return false;
    if (s.contentStamp != s.content->transform()->ChainStamp()) return false;
    if (!s.viewAbove && s.viewStamp != view->transform()->ChainStamp()) return false;
    if (s.screenWidth != Screen::width() || s.screenHeight != Screen::height()) return false;
    for (const Root& r : s.roots) {
        if (!r.canvas) continue;
        if (!(r.canvas->referenceResolution == r.referenceResolution) ||
            static_cast<int>(r.canvas->screenMatchMode) != r.matchMode ||
            std::memcmp(&r.canvas->matchWidthOrHeight, &r.match, sizeof(float)) != 0)
            return false;
    }
    return true;
}

// A scroll view is clamped in a frame only when something its bounds are made of changed since a clamp
// that moved nothing: with the same inputs the clamp could not move anything either.
void ScrollRect::LateUpdate() {
    if (!content.get()) return;
    const RectTransform* view = View();
    if (!view || Settled(view)) return;
    Vec2 before = content->anchoredPosition();
    Clamp();
    if (content->anchoredPosition() == before) {
        RecordSettled(view);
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
