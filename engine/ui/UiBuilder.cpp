// UiBuilder: element creation and the composite widgets (toggle, slider, input field, scroll view).
#include "engine/ui/UiBuilder.h"

#include "engine/core/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/visual/Sprite.h"

namespace engine {

// Assembles UI element trees through chained calls that add and configure components on one
// GameObject. The constructor makes sure the element has a RectTransform and puts it on the UI
// layer, and the other methods work through the two pointers kept there. Child moves the chain on
// to a new element, while methods returning a reference stay on the current one. The composite
// widgets are built from the same primitives: they create their child elements first, then add the
// controlling component and point it at them. A builder holds plain pointers, so copies refer to
// the same element, which must outlive them.
UiBuilder::UiBuilder(GameObject* go) : go_(go) {
    rect_ = go->GetComponent<RectTransform>();
    if (!rect_) rect_ = go->AddComponent<RectTransform>();
    go->layer = 5;  // UI
}

UiBuilder UiBuilder::CreateCanvas(std::string name, int sortingOrder, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<RectTransform>();
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return UiBuilder(go);
}

// The returned builder is the child's, so calls chained after this act on the child, and a sibling
// must be started from the parent's builder again. The block runs before the return, so chained
// calls can override what it set.
UiBuilder UiBuilder::Child(std::string name, const std::function<void(UiBuilder&)>& block) {
    GameObject* g = GameObject::Create(std::move(name), go_->transform());
    UiBuilder b(g);
    if (block) block(b);
    return b;
}

// Runs the block on this same element and returns it, so the chain stays on the parent after its
// children are built.
UiBuilder& UiBuilder::Children(const std::function<void(UiBuilder&)>& block) {
    if (block) block(*this);
    return *this;
}

UiBuilder& UiBuilder::Anchors(Vec2 mn, Vec2 mx) {
    rect_->SetAnchorsKeepingPosition(mn, mx);
    return *this;
}

UiBuilder& UiBuilder::Pivot(Vec2 p) {
    rect_->SetPivotKeepingPosition(p);
    return *this;
}

UiBuilder& UiBuilder::At(Vec2 p) {
    rect_->SetAnchoredPosition(p);
    return *this;
}

UiBuilder& UiBuilder::Size(Vec2 s) {
    rect_->sizeDelta = s;
    return *this;
}

UiBuilder& UiBuilder::Stretch(float l, float b, float r, float t) {
    rect_->anchorMin = {0, 0};
    rect_->anchorMax = {1, 1};
    // The insets are given as positive distances, but the upper corner moves inwards by negative
    // offsets: Stretch(12, 4, 12, 4) passes (12, 4) and (-12, -4).
    rect_->SetOffsets({l, b}, {-r, -t});
    return *this;
}

UiBuilder& UiBuilder::AnchorTop(float h) {
    rect_->anchorMin = {0, 1};
    rect_->anchorMax = {1, 1};
    // With the pivot on the top edge and a position of zero, the band hangs down from the parent's
    // top.
    rect_->pivot = {0.5f, 1};
    // Zero adds nothing to the width spanned by the anchors, while h is the full height because
    // both anchors share the same y.
    rect_->sizeDelta = {0, h};
    rect_->SetAnchoredPosition({0, 0});
    return *this;
}

UiBuilder& UiBuilder::AnchorBottom(float h) {
    rect_->anchorMin = {0, 0};
    rect_->anchorMax = {1, 0};
    // Mirror of AnchorTop: the pivot is on the bottom edge, so the band grows upwards.
    rect_->pivot = {0.5f, 0};
    rect_->sizeDelta = {0, h};
    rect_->SetAnchoredPosition({0, 0});
    return *this;
}

UiBuilder& UiBuilder::Scale(float s) {
    go_->transform()->SetLocalScale({s, s, s});
    return *this;
}

UiBuilder& UiBuilder::Active(bool a) {
    go_->SetActive(a);
    return *this;
}

UiBuilder& UiBuilder::Image(Color color, std::shared_ptr<Sprite> sprite) {
    // Inside this class the plain name Image means the method, so the component type needs the
    // namespace. An existing component is reused, and a second call restyles it.
    auto* img = go_->GetComponent<engine::Image>();
    if (!img) img = go_->AddComponent<engine::Image>();
    img->color = color;
    // Must come before the move below, which empties sprite. The type is only ever raised to
    // sliced here; a later call with a borderless sprite leaves it as it was.
    if (sprite && sprite->hasBorder()) img->type = ImageType::Sliced;
    img->sprite = std::move(sprite);
    return *this;
}

UiBuilder& UiBuilder::FilledImage(Color color, float fill) {
    // Called without a sprite, so one set earlier is cleared. The type is set afterwards to
    // replace whatever Image left.
    Image(color);
    auto* img = Get<engine::Image>();
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->SetFillAmount(fill);
    return *this;
}

UiBuilder& UiBuilder::RawImage(std::shared_ptr<Texture> texture) {
    // Unlike Image and Label, this adds a component without looking for an existing one, so call
    // it once per element.
    auto* r = go_->AddComponent<engine::RawImage>();
    r->texture = std::move(texture);
    return *this;
}

UiBuilder& UiBuilder::Label(std::string text, int fontSize, Color color, TextAnchor alignment) {
    auto* t = go_->GetComponent<Text>();
    if (!t) t = go_->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    return *this;
}

UiBuilder& UiBuilder::Button(std::function<void()> onClick) {
    auto* b = go_->AddComponent<engine::Button>();
    b->targetGraphic = go_->GetComponent<engine::Image>();
    if (!b->targetGraphic) {
        // A bare label that is a button takes the taps itself.
        if (Text* t = go_->GetComponent<Text>()) {
            // Text switches raycasts off in its constructor, so they have to be turned on here.
            t->raycastTarget = true;
            b->targetGraphic = t;
        }
    }
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return *this;
}

UiBuilder& UiBuilder::Toggle(bool isOn, Color checkColor) {
    if (!go_->GetComponent<engine::Image>()) Image({0.25f, 0.25f, 0.25f, 1});
    // Child returns a temporary and the chained calls return references to it. Storing the result
    // by value copies it in time; a reference would dangle.
    UiBuilder check = Child("Checkmark").Stretch(8, 8, 8, 8).Image(checkColor);
    check.Get<engine::Image>()->raycastTarget = false;
    auto* t = go_->AddComponent<engine::Toggle>();
    t->graphic = check.Get<engine::Image>();
    t->targetGraphic = go_->GetComponent<engine::Image>();
    // A new toggle starts on, so the state is set even when it is false. It comes after the
    // graphic is assigned, and building raises no change event.
    t->SetIsOnWithoutNotify(isOn);
    return *this;
}

UiBuilder& UiBuilder::Slider(float min, float max, float value, Color fill, Color background) {
    Child("Background").Stretch().Image(background);
    UiBuilder area = Child("Fill Area").Stretch();
    UiBuilder f = area.Child("Fill").Stretch().Image(fill);
    // Lets the pointer reach what lies behind the fill.
    f.Get<engine::Image>()->raycastTarget = false;
    auto* s = go_->AddComponent<engine::Slider>();
    s->fillRect = f.rect();
    // The range goes in before the value, which is clamped to it: with the default range of 0 to
    // 1, a value of 50 meant for 0 to 100 would end up as 1.
    s->SetMinValue(min);
    s->SetMaxValue(max);
    s->SetValueWithoutNotify(value);
    return *this;
}

UiBuilder& UiBuilder::InputField(std::string placeholder, int fontSize, int characterLimit) {
    if (!go_->GetComponent<engine::Image>()) Image({1, 1, 1, 0.9f});
    // The hint and the typed text share insets, font size and alignment, so they occupy the same
    // spot; change them together.
    UiBuilder ph =
        Child("Placeholder")
            .Stretch(12, 4, 12, 4)
            .Label(std::move(placeholder), fontSize, {0.5f, 0.5f, 0.5f, 1}, TextAnchor::MiddleLeft);
    UiBuilder tx =
        Child("Text").Stretch(12, 4, 12, 4).Label("", fontSize, Color::black(), TextAnchor::MiddleLeft);
    auto* f = go_->AddComponent<engine::InputField>();
    f->textComponent = tx.Get<Text>();
    f->placeholder = ph.Get<Text>();
    f->characterLimit = characterLimit;
    f->targetGraphic = go_->GetComponent<engine::Image>();
    return *this;
}

UiBuilder& UiBuilder::ScrollView(bool vertical, float spacing) {
    if (!go_->GetComponent<engine::Image>()) Image({0, 0, 0, 0.2f});
    // The image is fully transparent, so only the clipping of the viewport shows.
    UiBuilder view = Child("Viewport").Stretch().Mask().Image({1, 1, 1, 0});
    // Content() looks these two elements up by the path "Viewport/Content", so their names and
    // nesting must stay as they are.
    UiBuilder content = view.Child("Content");
    if (vertical) {
        content.rect()->anchorMin = {0, 1};
        content.rect()->anchorMax = {1, 1};
        // Pinned at the top, the content grows downwards as items are added. Its width follows the
        // viewport through the anchors, so only the height is fitted.
        content.rect()->pivot = {0.5f, 1};
        content.rect()->sizeDelta = {0, 0};
        content.At({0, 0}).VerticalLayout(spacing).FitContent(false, true);
    } else {
        content.rect()->anchorMin = {0, 0};
        content.rect()->anchorMax = {0, 1};
        // The same idea turned sideways: pinned at the left, growing to the right, with only the
        // width fitted.
        content.rect()->pivot = {0, 0.5f};
        content.rect()->sizeDelta = {0, 0};
        content.At({0, 0}).HorizontalLayout(spacing).FitContent(true, false);
    }
    auto* sr = go_->AddComponent<ScrollRect>();
    sr->viewport = view.rect();
    sr->content = content.rect();
    sr->vertical = vertical;
    // Exactly one axis scrolls, the one along which the content is fitted.
    sr->horizontal = !vertical;
    return *this;
}

UiBuilder& UiBuilder::VerticalLayout(float spacing, RectOffset padding, TextAnchor align) {
    auto* g = go_->AddComponent<VerticalLayoutGroup>();
    g->spacing = spacing;
    g->padding = padding;
    g->childAlignment = align;
    return *this;
}

UiBuilder& UiBuilder::HorizontalLayout(float spacing, RectOffset padding, TextAnchor align) {
    auto* g = go_->AddComponent<HorizontalLayoutGroup>();
    g->spacing = spacing;
    g->padding = padding;
    g->childAlignment = align;
    return *this;
}

UiBuilder& UiBuilder::Grid(Vec2 cellSize, Vec2 spacing, int columns) {
    auto* g = go_->AddComponent<GridLayoutGroup>();
    g->cellSize = cellSize;
    g->spacing = spacing;
    // Zero or less leaves the layout group's own default constraint in place.
    if (columns > 0) {
        g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        g->constraintCount = columns;
    }
    return *this;
}

// Overwrites all three settings on each call, so Group(0.5f) on an existing group also turns
// interaction and raycast blocking back on through the default arguments.
UiBuilder& UiBuilder::Group(float alpha, bool interactable, bool blocksRaycasts) {
    auto* g = go_->GetComponent<CanvasGroup>();
    if (!g) g = go_->AddComponent<CanvasGroup>();
    g->alpha = alpha;
    g->interactable = interactable;
    g->blocksRaycasts = blocksRaycasts;
    return *this;
}

// Only an axis passed as true is sized from its content; the other keeps the size given by its
// anchors and sizeDelta.
UiBuilder& UiBuilder::FitContent(bool horizontal, bool vertical) {
    auto* f = go_->AddComponent<ContentSizeFitter>();
    f->horizontalFit =
        horizontal ? ContentSizeFitter::FitMode::PreferredSize : ContentSizeFitter::FitMode::Unconstrained;
    f->verticalFit =
        vertical ? ContentSizeFitter::FitMode::PreferredSize : ContentSizeFitter::FitMode::Unconstrained;
    return *this;
}

UiBuilder& UiBuilder::Mask() {
    // The check makes repeated calls harmless: the element gets at most one mask from here.
    if (!go_->GetComponent<RectMask2D>()) go_->AddComponent<RectMask2D>();
    return *this;
}

UiBuilder UiBuilder::Find(std::string_view path) const {
    Transform* t = go_->transform()->Find(path);
    if (!t) {
        Debug::LogError("UiBuilder: '{}' has no child '{}'", go_->name, path);
        // A wrong path does not stop the chain: the calls that follow act on this element instead,
        // so the logged error is the only sign of it.
        return *this;
    }
    // Wrapping runs the constructor, so even a lookup puts the found object on the UI layer and
    // adds a RectTransform if it has none.
    return UiBuilder(t->gameObject());
}

}  // namespace engine
