// LinkNote: counts the rects and canvases made, cloned and freed, so that the links a rect keeps to
// its parent rect and its canvas are looked up again after any of them.
#pragma once

namespace engine::uidetail {

inline unsigned long long linkEpoch = 1;

// A member of RectTransform and Canvas: its construction, copy and destruction are theirs.
struct LinkNote {
    LinkNote() { ++linkEpoch; }
    LinkNote(const LinkNote&) { ++linkEpoch; }
    LinkNote& operator=(const LinkNote&) { return *this; }
    ~LinkNote() { ++linkEpoch; }
};

}  // namespace engine::uidetail
