// RectTransform geometry: anchors and pivot resolved against the parent rect, composed into canvas space.
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstring>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// The canvas component when this element is the root of a screen-space canvas.
Canvas* RootCanvasOf(const RectTransform* rt) {
    Canvas* c = rt->canvas();
    return c && c->isRootCanvas() ? c : nullptr;
}

// Bitwise, so that -0 and +0 (which later arithmetic can tell apart) count as different.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The rect is compared by address, the figures bit by bit, so a NaN figure still matches itself.
bool SameFigures(const RectTransform::ParentRect& a, const RectTransform::ParentRect& b) {
    return a.rect == b.rect && SameBits(a.toCanvas, b.toCanvas) && SameBits(a.size, b.size);
}
}  // namespace

// Each RectValue is rebuilt with this object as owner: one that kept the source's owner would
// touch the source's Transform on assignment. The walk note, the kept figures and the kept turn
// are left out and start unknown.
RectTransform::RectTransform(const RectTransform& o)
    : Component(o),
      anchorMin(this, o.anchorMin),
      anchorMax(this, o.anchorMax),
      pivot(this, o.pivot),
      sizeDelta(this, o.sizeDelta),
      links_(o.links_),
      linkNote_(o.linkNote_),
      anchored_(o.anchored_),
      lastLocal_(o.lastLocal_),
      synced_(o.synced_) {}

// Asks the direct parent alone. A parent without a RectTransform leaves parentRect null, and the
// element is then laid out as if it had no parent rect.
void RectTransform::Relink() const {
    Transform* p = transform()->parent();
    links_.parent = p;
    links_.parentRect = p ? p->GetComponent<RectTransform>() : nullptr;
    links_.canvas = GetComponent<Canvas>();
    links_.canvasPart = links_.canvas;
    links_.epoch = uidetail::linkEpoch;
}

// Climbs to the top without stopping at the first hit, so with nested canvases the topmost one
// wins.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (Transform* t = transform(); t; t = t->parent()) {
        if (Canvas* c = t->GetComponent<Canvas>()) found = c;
    }
    return found;
}

// Recurses up the parent rects until a root canvas, whose own size overrides anchors and
// sizeDelta. With a parent 800 wide, anchors at 0.25 and 0.75 and sizeDelta 20, the width is 800 *
// 0.5 + 20 = 420. Equal anchors leave just sizeDelta.
Vec2 RectTransform::size() const {
    const LinkCache& links = Links();
    if (links.canvas && links.canvas->isRootCanvas()) return links.canvas->size();
    Vec2 parentSize{};
    if (RectTransform* p = links.parentRect) parentSize = p->size();
    return {parentSize.x * (anchorMax->x - anchorMin->x) + sizeDelta->x,
            parentSize.y * (anchorMax->y - anchorMin->y) + sizeDelta->y};
}

// The pivot is the origin: a 200 by 100 element with pivot (0.5, 0) spans x -100 to 100 and y 0 to
// 100.
Rect RectTransform::rect() const {
    Vec2 s = size();
    return {-pivot->x * s.x, -pivot->y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    return p ? AnchorIn(p->rect()) : Vec2{};
}

Vec2 RectTransform::AnchorIn(Rect pr) const {
    Vec2 aMin{pr.x + anchorMin->x * pr.width, pr.y + anchorMin->y * pr.height};
    Vec2 aMax{pr.x + anchorMax->x * pr.width, pr.y + anchorMax->y * pr.height};
    return {aMin.x + (aMax.x - aMin.x) * pivot->x, aMin.y + (aMax.y - aMin.y) * pivot->y};
}

// Keeps the Transform's local position equal to reference point + anchored position. A local
// position changed by other code since the last sync is adopted as the new anchored position.
void RectTransform::Sync() const {
    if (RootCanvasOf(this)) return;
    SyncTo(AnchorReference());
}

void RectTransform::SyncTo(Vec2 ref) const {
    Transform* t = transform();
    Vec3 local = t->localPosition();
    // Before the first sync there is no position to compare with, so anchored_ wins over the
    // Transform. Afterwards a differing x or y means other code moved it: with the reference at
    // 100 and local x set to 130, the anchored x becomes 30. z is passed through unchanged.
    if (synced_ && (local.x != lastLocal_.x || local.y != lastLocal_.y)) {
        anchored_ = Vec2{local.x, local.y} - ref;
    }
    Vec3 want{ref.x + anchored_.x, ref.y + anchored_.y, local.z};
    if (!(want == local)) t->SetLocalPosition(want);
    lastLocal_ = want;
    synced_ = true;
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    if (RootCanvasOf(this)) {
        anchored_ = p;
        return;
    }
    // Both syncs measure against the same parent rect: work its reference point out once.
    const Vec2 ref = AnchorReference();
    // Settles a pending outside move first. Otherwise the second sync would still see the local
    // position differ from lastLocal_ and overwrite p with it.
    SyncTo(ref);
    anchored_ = p;
    SyncTo(ref);
}

template <class Change>
void RectTransform::KeepAnchoredPosition(Change change) {
    if (RootCanvasOf(this)) {
        change();
        return;
    }
    // As anchoredPosition(), the change, then SetAnchoredPosition() of the position read, with the
    // parent rect (which the change leaves as it is) worked out once.
    const RectTransform* p = parentRect();
    const Rect parent = p ? p->rect() : Rect{};
    // Worked out again after the change, because AnchorIn reads this element's anchors and pivot.
    // In a parent rect from -400 to 400, moving both anchors from 0.5 to 0 shifts the reference
    // from 0 to -400; a kept anchored x of 10 then means local x goes from 10 to -390.
    auto reference = [&] { return p ? AnchorIn(parent) : Vec2{}; };
    // Must run before change(), so that an outside move is measured against the old anchors and
    // pivot.
    SyncTo(reference());
    const Vec2 kept = anchored_;
    change();
    const Vec2 ref = reference();
    SyncTo(ref);
    anchored_ = kept;
    SyncTo(ref);
}

void RectTransform::SetAnchorsKeepingPosition(Vec2 min, Vec2 max) {
    KeepAnchoredPosition([&] {
        anchorMin = min;
        anchorMax = max;
    });
}

void RectTransform::SetPivotKeepingPosition(Vec2 p) {
    KeepAnchoredPosition([&] { pivot = p; });
}

// Solves size() for sizeDelta: 600 wide in a parent of 800 with anchors 0 and 1 needs 600 - 800 =
// -200. An axis other than 0 is taken as y.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float s) {
    Vec2 parentSize{};
    if (RectTransform* p = parentRect()) parentSize = p->size();
    if (axis == 0) {
        sizeDelta = Vec2{s - parentSize.x * (anchorMax->x - anchorMin->x), sizeDelta->y};
    } else {
        sizeDelta = Vec2{sizeDelta->x, s - parentSize.y * (anchorMax->y - anchorMin->y)};
    }
}

// The position goes last, as its reference point depends on the new anchors. The pivot is kept;
// the edges meet the parent's whatever it is.
void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

// With sizeDelta 100, pivot 0.5 and anchored position 20, the offsets are -30 and 70.
Vec2 RectTransform::offsetMin() const {
    Vec2 ap = anchoredPosition();
    return {ap.x - sizeDelta->x * pivot->x, ap.y - sizeDelta->y * pivot->y};
}

Vec2 RectTransform::offsetMax() const {
    Vec2 ap = anchoredPosition();
    return {ap.x + sizeDelta->x * (1 - pivot->x), ap.y + sizeDelta->y * (1 - pivot->y)};
}

// Inverse of the two getters. sizeDelta is set first because the position is derived from it:
// offsets 10 and -10 give sizeDelta -20 and, at pivot 0.5, position 0.
void RectTransform::SetOffsets(Vec2 mn, Vec2 mx) {
    sizeDelta = mx - mn;
    SetAnchoredPosition({mn.x + sizeDelta->x * pivot->x, mn.y + sizeDelta->y * pivot->y});
}

Affine2 RectTransform::LocalMatrix() const {
    const Transform* t = transform();
    Vec3 lp = t->localPosition(), ls = t->localScale();
    const Quat q = t->localRotation();
    // The flag keeps the default turnOf_ from matching before a turn has been worked out.
    if (!turnKnown_ || std::memcmp(&q, &turnOf_, sizeof q) != 0) {
        turn_ = Affine2::Rotation(q.EulerAngles().z);
        turnOf_ = q;
        turnKnown_ = true;
    }
    return Affine2::Translation({lp.x, lp.y}) * turn_ * Affine2::Scale({ls.x, ls.y});
}

// Canvas space starts at the root canvas's lower-left corner: at width 1920 and pivot 0.5, local x
// -960 maps to 0. Below it, Sync() must precede LocalMatrix(), which reads the local position.
Affine2 RectTransform::LocalToCanvas() const {
    if (Canvas* c = RootCanvasOf(this)) {
        Vec2 s = c->size();
        return Affine2::Translation({pivot->x * s.x, pivot->y * s.y});
    }
    Sync();
    Affine2 local = LocalMatrix();
    RectTransform* p = parentRect();
    return p ? p->LocalToCanvas() * local : local;
}

RectTransform::ParentRect RectTransform::FiguresWithin(const ParentRect* parent) const {
    ParentRect out;
    out.rect = this;
    if (Canvas* c = RootCanvasOf(this)) {
        out.size = c->size();
        out.toCanvas = Affine2::Translation({pivot->x * out.size.x, pivot->y * out.size.y});
        return out;
    }
    // Most elements stand still: the answer is kept while nothing it is made of changed.
    const Transform* t = transform();
    FiguresNote& note = figures_;
    const ParentRect none{};
    const ParentRect& up = parent ? *parent : none;
    const Vec2 upPivot = parent ? parent->rect->pivot.get() : Vec2{};
    // The parent's pivot is checked apart from its figures, since ParentRect does not carry it and
    // the anchor reference depends on it.
    if (note.known && synced_ && note.stamp == t->OwnStamp() && SameFigures(note.parent, up) &&
        SameBits(note.parentPivot, upPivot) && SameBits(note.anchored, anchored_) &&
        SameBits(note.lastLocal, lastLocal_))
        return note.out;
    // As size(), rect() and LocalToCanvas() work them out, from the parent's figures.
    Vec2 ps = parent ? parent->size : Vec2{};
    out.size = {ps.x * (anchorMax->x - anchorMin->x) + sizeDelta->x,
                ps.y * (anchorMax->y - anchorMin->y) + sizeDelta->y};
    Vec2 ref{};
    if (parent) {
        const Vec2 pp = parent->rect->pivot;
        ref = AnchorIn({-pp.x * ps.x, -pp.y * ps.y, ps.x, ps.y});
    }
    SyncTo(ref);
    Affine2 local = LocalMatrix();
    out.toCanvas = parent ? parent->toCanvas * local : local;
    // The stamp and position state are read after SyncTo, which may have moved the transform;
    // earlier values could fail to match on the next call.
    note = {true, t->OwnStamp(), up, upPivot, anchored_, lastLocal_, out};
    return out;
}

std::array<Vec2, 4> RectTransform::CanvasCorners() const {
    Rect r = rect();
    Affine2 m = LocalToCanvas();
    return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height}),
            m.Apply({r.x + r.width, r.y})};
}

// Rotation or negative scale can put any corner lowest, hence the minimum and maximum over all
// four. At scale factor 2, canvas x 10 to 60 becomes x 20, width 100.
Rect RectTransform::ScreenRect() const {
    Canvas* c = rootCanvas();
    float s = c ? c->scaleFactor() : 1.0f;
    auto corners = CanvasCorners();
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (Vec2 p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0 * s, y0 * s, (x1 - x0) * s, (y1 - y0) * s};
}

// A matrix without an inverse, as from a zero scale, or a scale factor not above 0 gives false and
// leaves `local` untouched.
bool RectTransform::ScreenToLocalPoint(Vec2 px, Vec2& local) const {
    Canvas* c = rootCanvas();
    float s = c ? c->scaleFactor() : 1.0f;
    bool ok = false;
    Affine2 inv = LocalToCanvas().Inverse(&ok);
    if (!ok || s <= 0) return false;
    local = inv.Apply(px / s);
    return true;
}

// Tested in local space, so a turned element is hit within its own rectangle and not its wider
// screen bounds. Edges count as inside.
bool RectTransform::ContainsScreenPoint(Vec2 px) const {
    Vec2 local;
    if (!ScreenToLocalPoint(px, local)) return false;
    Rect r = rect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

}  // namespace engine
