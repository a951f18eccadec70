// UiBuilder: builds UI trees in code, concisely. Each call works on one element and returns the
// builder for chaining; Child() makes a named child element (a GameObject with a RectTransform), and
// Children() nests a block of calls, so a panel reads as its tree:
//
//   UiBuilder::CreateCanvas("Lobby", 10)
//       .Child("PanelHero", [](UiBuilder& p) {
//           p.Stretch().Image(Color{0, 0, 0, 0.6f});
//           p.Child("Title", [](UiBuilder& t) { t.AnchorTop(80).Label("Heroes", 48); });
//           p.Child("Btn", [](UiBuilder& b) { b.At({0, -300}).Size({320, 96}).Image(blue).Button(onHeroes);
//           });
//       });
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

class Button;
class Canvas;
class Slider;
class Toggle;
class InputField;
class ScrollRect;

class UiBuilder {
  public:
    explicit UiBuilder(GameObject* go);

    // A root object with a Canvas (reference 1920x1080, match width) and a RectTransform.
    static UiBuilder CreateCanvas(std::string name, int sortingOrder = 0, Transform* parent = nullptr);
    // Wraps an existing element (adds a RectTransform when it has none).
    static UiBuilder Of(GameObject* go) { return UiBuilder(go); }

    // A new child element, centred, 100x100; the block (if any) describes it.
    UiBuilder Child(std::string name, const std::function<void(UiBuilder&)>& block = {});
    UiBuilder& Children(const std::function<void(UiBuilder&)>& block);

    // Geometry (canvas units).
    UiBuilder& Anchors(Vec2 min, Vec2 max);
    UiBuilder& Anchor(Vec2 point) { return Anchors(point, point); }
    UiBuilder& Pivot(Vec2 p);
    UiBuilder& At(Vec2 anchoredPosition);
    UiBuilder& Size(Vec2 sizeDelta);
    // Fill the parent, optionally inset by left, bottom, right, top.
    UiBuilder& Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // A band along the top of the parent, `height` tall, full width.
    UiBuilder& AnchorTop(float height);
    UiBuilder& AnchorBottom(float height);
    UiBuilder& Scale(float s);
    UiBuilder& Active(bool active);

    // Components (each returns the builder; get the component with Get<T>()). An image whose sprite
    // has nine-slice borders is drawn sliced.
    UiBuilder& Image(Color color = Color::white(), std::shared_ptr<Sprite> sprite = nullptr);
    UiBuilder& FilledImage(Color color, float fillAmount);
    UiBuilder& RawImage(std::shared_ptr<Texture> texture);
    UiBuilder& Label(std::string text, int fontSize = 32, Color color = Color::white(),
                     TextAnchor alignment = TextAnchor::MiddleCenter);
    // A Button; its target graphic is the element's Image (or, without one, its Text, which then
    // takes taps). Add the Image first.
    UiBuilder& Button(std::function<void()> onClick = {});
    // A toggle with a "Checkmark" child image.
    UiBuilder& Toggle(bool isOn, Color checkColor = Color::white());
    // A slider with "Background", "Fill Area"/"Fill" and no handle.
    UiBuilder& Slider(float min, float max, float value, Color fill = Color::green(),
                      Color background = {0.2f, 0.2f, 0.2f, 1});
    // An input field with "Text" and "Placeholder" children.
    UiBuilder& InputField(std::string placeholder, int fontSize = 32, int characterLimit = 0);
    // A scroll view: "Viewport" (clipping) with "Content" (top-anchored, sized to its children by a
    // vertical or horizontal layout). Build the list items under Content().
    UiBuilder& ScrollView(bool vertical = true, float spacing = 0);
    UiBuilder& VerticalLayout(float spacing = 0, RectOffset padding = {},
                              TextAnchor align = TextAnchor::UpperLeft);
    UiBuilder& HorizontalLayout(float spacing = 0, RectOffset padding = {},
                                TextAnchor align = TextAnchor::UpperLeft);
    UiBuilder& Grid(Vec2 cellSize, Vec2 spacing = {}, int columns = 0);
    UiBuilder& Group(float alpha = 1, bool interactable = true, bool blocksRaycasts = true);
    UiBuilder& FitContent(bool horizontal, bool vertical);
    UiBuilder& Mask();

    // The element, its rect, a component, a descendant by path ("Viewport/Content").
    GameObject* go() const { return go_; }
    RectTransform* rect() const { return rect_; }
    template <class T>
    T* Get() const {
        return go_->GetComponent<T>();
    }
    UiBuilder Find(std::string_view path) const;
    // The content element of a ScrollView.
    UiBuilder Content() const { return Find("Viewport/Content"); }

  private:
    GameObject* go_;
    RectTransform* rect_;
};

}  // namespace engine
