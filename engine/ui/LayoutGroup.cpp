// Layout groups: child placement in columns, rows and grids; content size fitting.
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Fractions (0 start .. 1 end) of the free space taken before the block, per axis. y counts down.
Vec2 AlignmentFractions(TextAnchor a) {
    // Reads the enum value as row * 3 + column, so the order of TextAnchor matters. Value 5 gives
    // {1, 0.5}: the end horizontally and the middle vertically.
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

LayoutElement* ElementOf(RectTransform* rt) {
    for (LayoutElement* e : rt->GetComponents<LayoutElement>()) {
        // The first enabled element wins; further ones on the same child have no effect.
        if (e->enabled()) return e;
    }
    return nullptr;
}
}  // namespace

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        GameObject* g = t->gameObject();
        // Tests the child's own flag, not the hierarchy, so a group under an inactive parent can
        // still be measured.
        if (!g->IsAlive() || !g->activeSelf()) continue;
        RectTransform* rt = g->GetComponent<RectTransform>();
        if (!rt) continue;
        if (LayoutElement* e = ElementOf(rt); e && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform* child, float x, float y, Vec2 s) const {
    child->anchorMin = {0, 1};
    child->anchorMax = {0, 1};
    // With both anchors on the same point, sizeDelta is the child's actual size, so the anchors
    // are set first.
    child->sizeDelta = s;
    // The anchored position refers to the pivot and has y pointing up, hence the negated y. For x
    // = 10, y = 20, size 100 by 40 and a centred pivot the result is (60, -40).
    child->SetAnchoredPosition({x + child->pivot->x * s.x, -(y + (1 - child->pivot->y) * s.y)});
}

// ---- Horizontal / Vertical ----

Vec2 HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* c) const {
    Vec2 s = c->size();
    if (LayoutElement* e = ElementOf(c)) {
        // Zero is a valid preferred size; only a negative value keeps the current one. Each axis
        // is decided separately.
        if (e->preferredWidth >= 0) s.x = e->preferredWidth;
        if (e->preferredHeight >= 0) s.y = e->preferredHeight;
    }
    return s;
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    auto kids = LayoutChildren();
    float along = 0, across = 0;
    for (RectTransform* c : kids) {
        Vec2 s = ChildSize(c);
        along += vertical_ ? s.y : s.x;
        across = std::max(across, vertical_ ? s.x : s.y);
    }
    // Gaps lie only between children. Three children 30 high with spacing 5 and padding 10 above
    // and below need 90 + 10 + 20 = 120.
    if (kids.size() > 1) along += spacing * static_cast<float>(kids.size() - 1);
    float padAlong = vertical_ ? padding.top + padding.bottom : padding.left + padding.right;
    float padAcross = vertical_ ? padding.left + padding.right : padding.top + padding.bottom;
    return vertical_ ? Vec2{across + padAcross, along + padAlong}
                     : Vec2{along + padAlong, across + padAcross};
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    auto kids = LayoutChildren();
    // Reverses this local list only; the sibling order stays as it is.
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    Vec2 area = self->size();
    float innerW = area.x - padding.left - padding.right;
    float innerH = area.y - padding.top - padding.bottom;
    float innerAlong = vertical_ ? innerH : innerW, innerAcross = vertical_ ? innerW : innerH;
    bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    bool expandAcross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

    std::vector<Vec2> sizes;
    float total = 0;
    for (RectTransform* c : kids) {
        Vec2 s = ChildSize(c);
        sizes.push_back(s);
        total += vertical_ ? s.y : s.x;
    }
    float gaps = kids.size() > 1 ? spacing * static_cast<float>(kids.size() - 1) : 0;
    float extra = innerAlong - total - gaps;
    // Growing needs both the control and the expand flag. For an inner length of 300, three
    // children of 50 and spacing 15, extra is 120, so each child grows by 40 to 90. A negative
    // extra shrinks nothing.
    if (controlAlong && expandAlong && !kids.empty() && extra > 0) {
        // Controlled and expanded children share the free space equally.
        float add = extra / static_cast<float>(kids.size());
        for (Vec2& s : sizes) (vertical_ ? s.y : s.x) += add;
        extra = 0;
    }
    Vec2 align = AlignmentFractions(childAlignment);
    float alongFrac = vertical_ ? align.y : align.x, acrossFrac = vertical_ ? align.x : align.y;
    // Leftover space shifts the whole block: 80 left over with a fraction of 0.5 starts it at 40.
    // On overflow the clamp keeps the start at the padding.
    float pos = std::max(0.0f, extra) * alongFrac;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vec2 s = sizes[i];
        // A reference into s, so stretching it below also changes the size passed to Place.
        float& acrossSize = vertical_ ? s.x : s.y;
        if (controlAcross && expandAcross) acrossSize = innerAcross;
        float acrossPos = (innerAcross - acrossSize) * acrossFrac;
        float alongSize = vertical_ ? s.y : s.x;
        if (vertical_) {
            Place(kids[i], padding.left + acrossPos, padding.top + pos, s);
        } else {
            Place(kids[i], padding.left + pos, padding.top + acrossPos, s);
        }
        pos += alongSize + spacing;
    }
    (void)controlAlong;
}

// ---- Grid ----

void GridLayoutGroup::GridShape(int n, int& cols, int& rows) const {
    // An empty group yields 0 by 0, so callers must not divide by these values before checking the
    // count.
    cols = rows = 0;
    if (n <= 0) return;
    int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::min(count, n);
        // Rounds up so that a partly filled row counts: 7 children in 3 columns need 3 rows.
        rows = (n + count - 1) / count;
        cols = count < n ? count : n;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::min(count, n);
        cols = (n + count - 1) / count;
    } else {
        auto* self = GetComponent<RectTransform>();
        float w = self ? self->size().x - padding.left - padding.right : 0;
        // A row of c cells has only c - 1 gaps, so one spacing is added to the width before
        // dividing: width 320, cell 100 and spacing 10 give 330 / 110 = 3. The small tolerance
        // keeps an exact fit from rounding down. A step of zero or less puts all children in one
        // row instead of dividing by it.
        int fit = cellSize.x + spacing.x > 0
                      ? static_cast<int>(std::floor((w + spacing.x + 0.001f) / (cellSize.x + spacing.x)))
                      : n;
        // Keeps at least one column even when the width is smaller than a cell.
        cols = std::clamp(fit, 1, n);
        rows = (n + cols - 1) / cols;
    }
}

Vec2 GridLayoutGroup::PreferredSize() const {
    int cols, rows;
    GridShape(static_cast<int>(LayoutChildren().size()), cols, rows);
    // The max keeps an empty grid from subtracting a gap, leaving just the padding. In Flexible
    // mode the column count depends on the element's current width.
    float w = cols * cellSize.x + std::max(0, cols - 1) * spacing.x + padding.left + padding.right;
    float h = rows * cellSize.y + std::max(0, rows - 1) * spacing.y + padding.top + padding.bottom;
    return {w, h};
}

void GridLayoutGroup::SetLayout() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    auto kids = LayoutChildren();
    int n = static_cast<int>(kids.size());
    int cols, rows;
    GridShape(n, cols, rows);
    // Must come before the loop's divisions by cols and rows.
    if (n == 0) return;
    Vec2 area = self->size();
    float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
    float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    Vec2 align = AlignmentFractions(childAlignment);
    // Aligns the block as a whole, so a partly filled last row still begins at the block's left
    // edge.
    float x0 = padding.left + std::max(0.0f, area.x - padding.left - padding.right - blockW) * align.x;
    float y0 = padding.top + std::max(0.0f, area.y - padding.top - padding.bottom - blockH) * align.y;
    for (int i = 0; i < n; ++i) {
        // With 5 children in 3 columns and 2 rows, index 4 lands in column 1, row 1 when filling
        // rows first, and in column 2, row 0 when filling columns first.
        int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
        int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
        Place(kids[static_cast<size_t>(i)], x0 + col * (cellSize.x + spacing.x),
              y0 + row * (cellSize.y + spacing.y), cellSize);
    }
}

// ---- ContentSizeFitter ----

void ContentSizeFitter::Fit() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Vec2 pref{};
    bool have = false;
    // The first enabled group decides the size; Text is consulted only when there is none.
    for (LayoutGroup* g : GetComponents<LayoutGroup>()) {
        if (!g->enabled()) continue;
        pref = g->PreferredSize();
        have = true;
        break;
    }
    if (!have) {
        if (Text* t = GetComponent<Text>()) {
            pref = {t->preferredWidth(), t->preferredHeight()};
            have = true;
        }
    }
    if (!have) return;
    // Both sizes were measured before either axis changes, so a new width does not affect the
    // height applied in this call.
    if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(0, pref.x);
    if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(1, pref.y);
}

}  // namespace engine
