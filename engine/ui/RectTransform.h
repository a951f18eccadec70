// RectTransform: the rectangle of a UI element inside its parent's rectangle. It sits beside the
// object's Transform: the Transform's local scale and z rotation apply, and its local position is kept
// in step with the anchored position (either may be set; the last change wins).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/detail/LinkNote.h"

namespace engine {

class Canvas;
class RectTransform;

// A shape value of a rect (anchors, pivot, size): assigning another value touches the rect's
// Transform, so its chain stamp tells whether anything a rect's bounds are made of changed. Reads
// convert to the value; members read through `->` (rt->pivot->x) or get().
template <class T>
class RectValue {
  public:
    RectValue(RectTransform* owner, T v) : owner_(owner), v_(v) {}
    RectValue(const RectValue&) = delete;
    RectValue& operator=(const RectValue& o) { return *this = o.v_; }
    RectValue& operator=(T v) {
        if (std::memcmp(&v, &v_, sizeof(T)) == 0) return *this;
        v_ = v;
        Touched(*owner_);
        return *this;
    }
    operator const T&() const { return v_; }
    const T& get() const { return v_; }
    const T* operator->() const { return &v_; }

  private:
    static void Touched(RectTransform& owner);
    RectTransform* owner_;
    T v_;
};

class RectTransform : public Component {
  public:
    RectTransform() = default;
    RectTransform(const RectTransform& o);

    // Anchors are fractions of the parent rect (0,0 lower left .. 1,1 upper right); the pivot a
    // fraction of this rect. Units are canvas units (reference pixels).
    RectValue<Vec2> anchorMin{this, {0.5f, 0.5f}};
    RectValue<Vec2> anchorMax{this, {0.5f, 0.5f}};
    RectValue<Vec2> pivot{this, {0.5f, 0.5f}};
    RectValue<Vec2> sizeDelta{this, {100, 100}};

    // Position of the pivot relative to the anchor reference point.
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }
    // New anchors (or pivot) with the anchored position kept, as reading anchoredPosition(),
    // assigning them and setting the position read back would leave it.
    void SetAnchorsKeepingPosition(Vec2 min, Vec2 max);
    void SetPivotKeepingPosition(Vec2 p);

    // Local rect: x, y of the lower-left corner relative to the pivot, and the size.
    Rect rect() const;
    Vec2 size() const;
    // Sets sizeDelta so that the size along one axis (0 x, 1 y) becomes `size`.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors at the four corners of the parent and no offsets: fill the parent.
    void Stretch();
    // Offsets of the edges from the anchors (left-bottom, right-top).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsets(Vec2 min, Vec2 max);

    // Local rect corners to canvas space (lower left, upper left, upper right, lower right).
    Affine2 LocalToCanvas() const;
    // For walks down a canvas that hold each parent's figures already: what they know of the parent
    // rect, and LocalToCanvas() and size() worked out from it (null: there is no parent rect) rather
    // than from the whole chain above.
    struct ParentRect {
        const RectTransform* rect = nullptr;
        Affine2 toCanvas;  // its LocalToCanvas()
        Vec2 size;         // its size()
    };
    // This element's figures (LocalToCanvas() and size()) given its parent rect's.
    ParentRect FiguresWithin(const ParentRect* parent) const;
    std::array<Vec2, 4> CanvasCorners() const;
    // Axis-aligned bounds in screen pixels (lower-left origin).
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vec2 px) const;
    // Screen pixel to this rect's local space (relative to the pivot); false if degenerate.
    bool ScreenToLocalPoint(Vec2 px, Vec2& local) const;

    // The root canvas above this element, or nullptr.
    Canvas* rootCanvas() const;
    // The parent's RectTransform, or nullptr.
    RectTransform* parentRect() const { return Links().parentRect; }
    // This object's Canvas component, or nullptr.
    Canvas* canvas() const { return Links().canvas; }

    // Kept for the canvas walk (engine/ui only): the kinds of part the walk looks for that this
    // object holds, found under the object's component version `version`.
    struct WalkNote {
        bool known = false;
        uint32_t version = 0;
        uint8_t kinds = 0;
    };
    WalkNote& walkNote() const { return walkNote_; }

  private:
    mutable WalkNote walkNote_;  // not copied: a copy's object finds its own
    // FiguresWithin's last answer, kept with everything it was worked out from (as they were after
    // it ran): this transform's own stamp, the parent's figures and pivot, and the anchored position
    // state. Not copied.
    struct FiguresNote {
        bool known = false;
        uint64_t stamp = 0;
        ParentRect parent;  // rect null: there was none
        Vec2 parentPivot{};
        Vec2 anchored{};
        Vec3 lastLocal{};
        ParentRect out;
    };
    mutable FiguresNote figures_;
    // The parent rect and own canvas, looked up once and kept while the parent transform is the same,
    // no canvas was made, no rect or canvas was copied or freed since, and neither was destroyed. A
    // missing parent rect under a parent is looked up again each time (a rect may have been added).
    struct LinkCache {
        const Transform* parent = nullptr;
        RectTransform* parentRect = nullptr;
        Canvas* canvas = nullptr;
        const Component* canvasPart = nullptr;  // the same canvas
        unsigned long long epoch = 0;
    };
    // The epoch goes first: a link to a freed rect or canvas is never read, as freeing one moves it.
    const LinkCache& Links() const {
        const LinkCache& l = links_;
        if (l.epoch != uidetail::linkEpoch || l.parent != gameObject()->transform()->parent() ||
            (l.parentRect ? !l.parentRect->IsAlive() : l.parent != nullptr) ||
            (l.canvasPart && !l.canvasPart->IsAlive())) {
            Relink();
        }
        return links_;
    }
    void Relink() const;
    mutable LinkCache links_;
    uidetail::LinkNote linkNote_{uidetail::LinkNote::NotMade{}};

    template <class Change>
    void KeepAnchoredPosition(Change change);
    Vec2 AnchorReference() const;
    Vec2 AnchorIn(Rect parentRect) const;
    void Sync() const;
    void SyncTo(Vec2 anchorReference) const;
    Affine2 LocalMatrix() const;
    // The turn of LocalMatrix(), kept with the local rotation it was worked out from: the Euler angles
    // and the sine and cosine are most of its cost, and few elements ever turn.
    mutable Quat turnOf_{};
    mutable Affine2 turn_{};
    mutable bool turnKnown_ = false;

    mutable Vec2 anchored_{};
    mutable Vec3 lastLocal_{};
    mutable bool synced_ = false;
};

template <class T>
void RectValue<T>::Touched(RectTransform& owner) {
    if (GameObject* g = owner.gameObject()) g->transform()->Touch();
}

}  // namespace engine
