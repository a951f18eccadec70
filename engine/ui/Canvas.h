// Canvas: the root of a screen-space UI tree. Its space is laid out for a reference resolution
// (1920x1080) and scaled to the screen by one of the usual "scale with screen size" rules:
// - MatchWidthOrHeight: scale = 2^lerp(log2(w/1920), log2(h/1080), match); match = 0 (the default)
//   matches the width, so one canvas unit is screen width / 1920 pixels on any screen, as the
//   game's world overlays assume.
// - Expand: scale = min(w/1920, h/1080): the whole reference rectangle fits the screen and the
//   canvas grows past 1920x1080 on the longer side, so a layout made for the reference stays on
//   screen at any aspect ratio when it anchors to the edges.
// - Shrink: scale = max(w/1920, h/1080): the canvas is cropped to the reference on the longer side.
// - ConstantPixelSize: scale = 1: one canvas unit is one screen pixel, whatever the screen size.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/detail/LinkNote.h"

namespace engine {

class Graphic;

// One element to draw (or hit test), in canvas order: back to front.
struct UiDrawItem {
    Graphic* graphic = nullptr;   // transient: this frame only
    Affine2 toScreen;             // the graphic's local rect space to screen pixels (lower-left origin)
    Rect rect;                    // the graphic's local rect (its RectTransform's rect())
    float alpha = 1;              // product of the canvas groups above
    bool clipped = false;         // inside a RectMask2D
    Rect clip;                    // screen pixels
    bool blocksRaycasts = true;   // no canvas group above turns raycasts off
    Color tint = Color::white();  // multiplies the colour (a non-interactable widget's target is dimmed)
};

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink, ConstantPixelSize };

class Canvas : public Behaviour {
  public:
    int sortingOrder = 0;  // root canvases draw in ascending order (ties: creation order)
    Vec2 referenceResolution{1920, 1080};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 width .. 1 height (MatchWidthOrHeight only)

    void Awake() override;

    // Pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    // Canvas size in canvas units (the screen size divided by the scale factor).
    Vec2 size() const;
    // True when no Canvas is above this one (only root canvases define a space and an order).
    bool isRootCanvas() const;

    // Root canvases on active objects in draw order.
    static std::vector<Canvas*> RootCanvases();
    // Runs the layout pass (fitters, then layout groups) of every active canvas.
    static void ForceUpdateCanvases();
    // Every visible graphic of every root canvas, back to front (sends willRenderCanvases, then runs
    // the layout pass).
    static std::vector<UiDrawItem> CollectDrawList();
    // Listeners run before each draw list is collected (a drawn frame, a hit test): work that only
    // places what is shown (overlays that follow world objects) subscribes here, so runs that draw
    // nothing skip it. Listeners capture what they place and must be removed before it goes.
    static UiEvent<>& willRenderCanvases();
    // Runs the willRenderCanvases listeners now (tests that read placed overlays after stepping).
    static void SendWillRenderCanvases();
    // Screen pixels to the canvas space of the first root canvas (1920-wide reference units).
    static Vec2 ScreenToCanvas(Vec2 px);

  private:
    uidetail::LinkNote linkNote_;
};

namespace uidetail {
// The layout pass as a walk over every element of every root canvas (reference for tests).
void ForceUpdateCanvasesByWalk();
}  // namespace uidetail

}  // namespace engine
