// Transform: position, rotation and scale of a GameObject in a parent hierarchy.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
  public:
    Transform() = default;
    // A copy keeps the local values and no hierarchy links (the cloner relinks them).
    Transform(const Transform& o);
    ~Transform() override;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    // Setting the value a transform already holds (bit for bit) changes nothing and stales nothing.
    void SetLocalPosition(Vec3 p) {
        if (SameBits(p, localPosition_)) return;
        localPosition_ = p;
        stamp_ = ++lastStamp_;
        MarkOwn(kStalePosition);
    }
    void SetLocalRotation(Quat q) {
        if (SameBits(q, localRotation_)) return;
        localRotation_ = q;
        plain_ = IsPlain();
        stamp_ = ++lastStamp_;
        MarkOwn(kStaleRotation);
    }
    void SetLocalScale(Vec3 s) {
        if (SameBits(s, localScale_)) return;
        localScale_ = s;
        plain_ = IsPlain();
        stamp_ = ++lastStamp_;
        MarkOwn(kStaleScale);
    }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

    // World values, composed through the parents.
    Vec3 position() const {
        if (dirty_) Refresh();
        return worldPosition_;
    }
    // The same world position set again with nothing in the chain changed since changes nothing.
    void SetPosition(Vec3 p);
    Quat rotation() const {
        if (dirty_) Refresh();
        return worldRotation_;
    }
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    Vec3 lossyScale() const {
        if (dirty_) Refresh();
        return worldScale_;
    }
    void SetPositionAndRotation(Vec3 p, Quat q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    // Turns so that forward points at the target (no change when the target is at the position).
    void LookAt(Vec3 target, Vec3 worldUp = Vec3::up());
    void LookAt(const Transform& target) { LookAt(target.position()); }
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDegrees)); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

    // Hierarchy. Children are kept in order; destroyed children leave the list at once.
    Transform* parent() const { return parent_; }
    Transform* root();
    // worldPositionStays keeps the world position, rotation and (approximately) scale.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view nameOrPath) const;
    const std::vector<Transform*>& children() const { return children_; }
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Called when a watched transform's world values go stale (its own or an ancestor's change) and
    // when a watched transform is destroyed: the physics query index keeps colliders filed by place.
    // The watcher keeps what it needs with the transform (null: not watched). A staling is reported
    // once until the watcher says it read the world values again (WatchRead): what it holds of the
    // transform is stale already.
    static inline void (*onWatchedStale)(Transform&) = nullptr;
    static inline void (*onWatchedGone)(Transform&) = nullptr;
    void SetWatched(void* w) {
        watched_ = w;
        told_ = false;
    }
    void WatchRead() { told_ = false; }
    void* watched() const { return watched_; }

    // A change stamp of the chain from here up to the root: it moves, to a value it never held, when
    // any transform of the chain changes a local value or its parent, or is touched. Equal stamps
    // mean nothing of the chain changed in between.
    uint64_t ChainStamp() const {
        uint64_t m = 0;
        for (const Transform* t = this; t; t = t->parent_) m = t->stamp_ > m ? t->stamp_ : m;
        return m;
    }
    // The stamp of this transform alone: it moves when its own local values, its parent or what is
    // kept beside it change (ancestors' changes leave it).
    uint64_t OwnStamp() const { return stamp_; }
    // Something kept beside this transform changed (a rect's anchors, pivot or size; a component
    // added to its object or destroyed on its own): a new stamp for the chain stamps that pass here;
    // no world value goes stale.
    void Touch() { stamp_ = ++lastStamp_; }

  private:
    // Bitwise, so that -0 and +0 (which later arithmetic can tell apart) count as different.
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

    friend class GameObject;
    friend class EngineAccess;
    void Unlink();
    // The parent changed: a new stamp, and the world values of the whole subtree go stale.
    void Changed() {
        stamp_ = ++lastStamp_;
        MarkDirty();
    }
    // World values are cached; a parent change marks this transform and its subtree stale.
    void MarkDirty();
    // One of its own local values changed: that kind of its own world values goes stale (a world
    // position depends on the local position alone of its own values, a world rotation on the local
    // rotation, a world scale on the local scale), and its subtree in full.
    void MarkOwn(uint8_t kind);
    // Marks the children stale in full, unless they are so since the last walk.
    void MarkChildren();
    void Refresh() const;

    static inline uint64_t lastStamp_ = 0;
    uint64_t stamp_ = ++lastStamp_;
    // The last SetPosition under a parent: its world input, the parent and its chain's stamp then, and
    // the local position it gave. The same input under the same unchanged chain gives the same local
    // position again.
    struct PositionSet {
        Vec3 world{};
        Vec3 local{};
        const Transform* parent = nullptr;
        uint64_t chain = 0;
    };
    PositionSet lastSet_;
    // The local rotation is (0,0,0,1) and the local scale (1,1,1), bit for bit.
    bool IsPlain() const {
        return SameBits(localRotation_, Quat::identity()) && SameBits(localScale_, Vec3::one());
    }
    bool plain_ = true;

    static constexpr uint8_t kStalePosition = 1, kStaleRotation = 2, kStaleScale = 4, kStaleAll = 7;
    mutable bool dirty_ = true;
    mutable uint8_t stale_ = kStaleAll;  // while dirty_, the kinds of world values to compose
    // Every child is stale in full: set by a walk, dropped when a child refreshes.
    mutable bool childrenStale_ = false;
    void* watched_ = nullptr;
    bool told_ = false;  // the watcher holds a staling report not followed by its read
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
