// Transform: world values composed through the parent chain, and hierarchy edits.
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform::Transform(const Transform& o)
    : Component(o),
      localPosition_(o.localPosition_),
      localRotation_(o.localRotation_),
      localScale_(o.localScale_) {
    plain_ = IsPlain();
}

Transform::~Transform() {
    if (watched_ && onWatchedGone) onWatchedGone(*this);
}

void Transform::MarkChildren() {
    if (childrenStale_) return;
    for (Transform* c : children_) c->MarkDirty();
    childrenStale_ = true;
}

void Transform::MarkDirty() {
    // A clean transform has clean ancestors (Refresh goes up first), so a stale one has a stale subtree,
    // stale in every world value (an own change marks the children with this).
    stale_ = kStaleAll;
    if (dirty_) return;
    dirty_ = true;
    if (watched_ && !told_ && onWatchedStale) {
        told_ = true;
        onWatchedStale(*this);
    }
    MarkChildren();
}

void Transform::MarkOwn(uint8_t kind) {
    if (dirty_) {
        stale_ |= kind;
        return;
    }
    dirty_ = true;
    stale_ = kind;
    if (watched_ && !told_ && onWatchedStale) {
        told_ = true;
        onWatchedStale(*this);
    }
    MarkChildren();
}

void Transform::Refresh() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->Refresh();
        parent_->childrenStale_ = false;
        if (stale_ & kStalePosition)
            worldPosition_ = parent_->worldPosition_ +
                             parent_->worldRotation_ * Vec3::Scale(parent_->worldScale_, localPosition_);
        if (stale_ & kStaleScale) worldScale_ = Vec3::Scale(parent_->worldScale_, localScale_);
        if (stale_ & kStaleRotation) worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        if (stale_ & kStalePosition) worldPosition_ = localPosition_;
        if (stale_ & kStaleScale) worldScale_ = localScale_;
        if (stale_ & kStaleRotation) worldRotation_ = localRotation_;
    }
    dirty_ = false;
    stale_ = 0;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Refresh();
    return worldPosition_ + worldRotation_ * Vec3::Scale(worldScale_, local);
}

namespace {
// Finite and not zero (either sign).
bool Ordinary(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return (b & 0x7FFFFFFFu) - 1u < 0x7F7FFFFFu;
}

// Finite (not infinite, not a number).
bool Finite(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return (b & 0x7F800000u) != 0x7F800000u;
}

// The general turn by the identity's inverse, (-0, -0, -0, 1), of a finite offset, bit for bit:
// every cross product term is a signed zero, so a nonzero component comes out as it went in and a
// zero one is -0 only where it and every zero term added to it are.
Vec3 TurnBackByIdentity(Vec3 v) {
    const bool sx = std::signbit(v.x), sy = std::signbit(v.y), sz = std::signbit(v.z);
    // t = 2 (q x v), each component a difference of two signed zeros ((-0) a has the sign of -a).
    const bool tx = !sz && sy, ty = !sx && sz, tz = !sy && sx;
    // q x t
    const bool ex = !tz && ty, ey = !tx && tz, ez = !ty && tx;
    auto zero = [](bool minus) { return minus ? -0.0f : 0.0f; };
    return {v.x != 0 ? v.x : zero(sx && tx && ex), v.y != 0 ? v.y : zero(sy && ty && ey),
            v.z != 0 ? v.z : zero(sz && tz && ez)};
}
}  // namespace

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 offset = inParent - localPosition_;
    // Turning by the identity's inverse only adds signed zeros to each component, and the unit scale
    // multiplies by 1: an offset without zeros or infinities comes out as it went in, bit for bit, and
    // a finite one with zeros as the signed zeros leave it.
    if (plain_ && Ordinary(offset.x) && Ordinary(offset.z)) {
        if (Ordinary(offset.y)) return offset;
        // On the ground plane (y a zero of either sign) the signed zeros leave y as +0.
        if (offset.y == 0) return {offset.x, 0.0f, offset.z};
    }
    if (plain_ && Finite(offset.x) && Finite(offset.y) && Finite(offset.z)) return TurnBackByIdentity(offset);
    Vec3 d = localRotation_.Inverse() * offset;
    auto inv = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
    return {d.x * inv(localScale_.x), d.y * inv(localScale_.y), d.z * inv(localScale_.z)};
}

void Transform::SetPosition(Vec3 p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    const uint64_t chain = parent_->ChainStamp();
    if (lastSet_.parent == parent_ && lastSet_.chain == chain && SameBits(lastSet_.world, p)) {
        SetLocalPosition(lastSet_.local);  // nothing when nothing set another since
        return;
    }
    const Vec3 local = parent_->InverseTransformPoint(p);
    SetLocalPosition(local);
    lastSet_ = PositionSet{p, local, parent_, chain};
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q.Normalized());
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 d = target - position();
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

void Transform::Unlink() {
    if (!parent_) return;
    auto& kids = parent_->children_;
    kids.erase(std::remove(kids.begin(), kids.end(), this), kids.end());
    parent_ = nullptr;
    dirty_ = false;
    Changed();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("SetParent: '{}' cannot become a child of its own descendant", name());
        return;
    }
    if (newParent && !newParent->IsAlive()) {
        Debug::LogError("SetParent: the new parent of '{}' is destroyed", name());
        return;
    }
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    Unlink();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    dirty_ = false;  // force the walk: the whole subtree now hangs from another parent
    Changed();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::one();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    GameObject* go = gameObject();
    if (go && go->IsAlive())
        go->RefreshActive(newParent ? newParent->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("GetChild({}) out of range on '{}' ({} children)", index, name(), childCount());
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& kids = parent_->children_;
    return static_cast<int>(std::find(kids.begin(), kids.end(), this) - kids.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& kids = parent_->children_;
    kids.erase(std::remove(kids.begin(), kids.end(), this), kids.end());
    index = std::clamp(index, 0, static_cast<int>(kids.size()));
    kids.insert(kids.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
    auto kids = children_;
    for (Transform* k : kids) k->SetParent(nullptr, true);
}

}  // namespace engine
