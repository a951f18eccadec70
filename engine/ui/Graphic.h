// Graphic: base of the drawable UI elements (colour, raycast target) and the concrete widgets Image
// and RawImage. Text has its own header.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;
class Sprite;
class Texture;

class Graphic : public Behaviour {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Alpha of the colour times the canvas groups above.
    float EffectiveAlpha() const;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    std::shared_ptr<Sprite> sprite;  // none: a plain rectangle of `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top
    float fillAmount = 1;
    bool preserveAspect = false;

    void SetFillAmount(float v) { fillAmount = v < 0 ? 0 : (v > 1 ? 1 : v); }
    // The part of the local rect that is drawn (preserve aspect and fill applied), and the part of
    // the sprite it shows as fractions of the sprite (u0, v0 from the top left, width, height).
    Rect DrawRect(Rect local) const;
    Rect SpriteUv() const;
};

class RawImage : public Graphic {
  public:
    std::shared_ptr<Texture> texture;  // a texture or a RenderTexture; none draws a rectangle
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
