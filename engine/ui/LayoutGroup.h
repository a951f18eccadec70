// Layout groups place their active children in order: in a column, in a row, or in a grid;
// ContentSizeFitter sizes an element to its layout group or text; LayoutElement tunes one child.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public Behaviour {
  public:
    bool ignoreLayout = false;
    float preferredWidth = -1;  // -1: the child's current size
    float preferredHeight = -1;
};

class LayoutGroup : public Behaviour {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children inside this element's rect (canvas units).
    virtual void SetLayout() = 0;
    // Size the children need, padding included.
    virtual Vec2 PreferredSize() const = 0;

  protected:
    // Active children with a RectTransform that do not ignore layout, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // Puts a child's top-left corner at (x, y) below this rect's top-left corner with size s.
    void Place(RectTransform* child, float x, float y, Vec2 s) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    void SetLayout() override;
    Vec2 PreferredSize() const override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    Vec2 ChildSize(RectTransform* c) const;
    bool vertical_;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Axis startAxis = Axis::Horizontal;  // fill rows first (left to right, then down)
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    Vec2 PreferredSize() const override;
    // Columns and rows used for n children.
    void GridShape(int n, int& cols, int& rows) const;
};

class ContentSizeFitter : public Behaviour {
  public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Sizes the element to the preferred size of its layout group (or its Text).
    void Fit();
};

}  // namespace engine
