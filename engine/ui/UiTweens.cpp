// UiTweens: getter/setter tweens over UI components, keyed by the component.
#include "engine/ui/UiTweens.h"

#include "engine/core/Debug.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// A finished do-nothing tween for a missing target, so callers may chain settings unchecked.
TweenPtr Nothing(const char* what) {
    // Logged when the tween is asked for, naming the method called; both Fade overloads report as
    // "Fade".
    Debug::LogError("UiTweens::{}: no target", what);
    return Tweens::Delay(0);
}
}  // namespace

// The lambdas hold a bare pointer, so they rely on the first argument: it ties the tween to the
// graphic, and the tween stops when the graphic is destroyed. Only alpha is written; red, green
// and blue stay free for other code to change meanwhile.
TweenPtr UiTweens::Fade(Graphic* g, float endAlpha, float duration) {
    if (!g) return Nothing("Fade");
    return Tweens::ToFloat(
        g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endAlpha, duration);
}

TweenPtr UiTweens::Fade(CanvasGroup* g, float endAlpha, float duration) {
    if (!g) return Nothing("Fade");
    return Tweens::ToFloat(
        g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, endAlpha, duration);
}

// Writes all four channels, alpha included, so a Fade running on the same graphic competes with it
// for alpha. The type is spelled engine::Color because plain Color names this method inside the
// class.
TweenPtr UiTweens::Color(Graphic* g, engine::Color end, float duration) {
    if (!g) return Nothing("Color");
    return Tweens::ToColor(
        g, [g] { return g->color; }, [g](engine::Color c) { g->color = c; }, end, duration);
}

// The pair travels as a Vec3 whose z is 0 at both ends and is dropped by the setter. Both axes are
// written at each step, so use the one-axis tweens to leave the other alone.
TweenPtr UiTweens::AnchorPos(RectTransform* rt, Vec2 end, float duration) {
    if (!rt) return Nothing("AnchorPos");
    return Tweens::ToVec3(
        rt,
        [rt] {
            Vec2 p = rt->anchoredPosition();
            return Vec3{p.x, p.y, 0};
        },
        [rt](Vec3 v) {
            rt->SetAnchoredPosition({v.x, v.y});
        },
        Vec3{end.x, end.y, 0}, duration);
}

TweenPtr UiTweens::AnchorPosX(RectTransform* rt, float end, float duration) {
    if (!rt) return Nothing("AnchorPosX");
    return Tweens::ToFloat(
        rt, [rt] { return rt->anchoredPosition().x; }, [rt](float x) { rt->SetAnchoredPositionX(x); }, end,
        duration);
}

TweenPtr UiTweens::AnchorPosY(RectTransform* rt, float end, float duration) {
    if (!rt) return Nothing("AnchorPosY");
    return Tweens::ToFloat(
        rt, [rt] { return rt->anchoredPosition().y; }, [rt](float y) { rt->SetAnchoredPositionY(y); }, end,
        duration);
}

TweenPtr UiTweens::SizeDelta(RectTransform* rt, Vec2 end, float duration) {
    if (!rt) return Nothing("SizeDelta");
    return Tweens::ToVec3(
        rt,
        [rt] {
            return Vec3{rt->sizeDelta->x, rt->sizeDelta->y, 0};
        },
        [rt](Vec3 v) {
            // Replaces the whole size, so a width or height set by other code lasts only until the
            // next step.
            rt->sizeDelta = {v.x, v.y};
        },
        Vec3{end.x, end.y, 0}, duration);
}

}  // namespace engine
