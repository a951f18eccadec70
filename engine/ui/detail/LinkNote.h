// LinkNote: counts the canvases made and the rects and canvases cloned and freed, so that the links a
// rect keeps to its parent rect and its canvas are looked up again after any of them.
#pragma once

namespace engine::uidetail {

inline unsigned long long linkEpoch = 1;

// A member of RectTransform and Canvas: its construction, copy and destruction are theirs. A new
// rect counts only when copied: a rect made on its own changes no link a rect keeps but a missing
// parent rect, which is looked up again on every use.
struct LinkNote {
    struct NotMade {};
    LinkNote() { ++linkEpoch; }
    explicit LinkNote(NotMade) {}
    LinkNote(const LinkNote&) { ++linkEpoch; }
    LinkNote& operator=(const LinkNote&) { return *this; }
    ~LinkNote() { ++linkEpoch; }
};

}  // namespace engine::uidetail
