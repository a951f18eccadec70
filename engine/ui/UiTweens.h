// UiTweens: tweens of UI values — alpha of images, texts and canvas groups, colours, anchored
// positions and sizes. Each tween's kill key is the component it changes (Tweens::Kill(image) stops
// a fade without completing it) and it stops silently when that component is destroyed. Like every
// tween they run on game time unless SetUpdate(true) is called on the result.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

class UiTweens {
  public:
    // Alpha of a graphic's colour (Image, RawImage, Text) or of a canvas group.
    static TweenPtr Fade(Graphic* g, float endAlpha, float duration);
    static TweenPtr Fade(CanvasGroup* g, float endAlpha, float duration);
    static TweenPtr Color(Graphic* g, engine::Color end, float duration);
    // Anchored position (both axes, or one) and size delta of a rect.
    static TweenPtr AnchorPos(RectTransform* rt, Vec2 end, float duration);
    static TweenPtr AnchorPosX(RectTransform* rt, float end, float duration);
    static TweenPtr AnchorPosY(RectTransform* rt, float end, float duration);
    static TweenPtr SizeDelta(RectTransform* rt, Vec2 end, float duration);
};

}  // namespace engine
