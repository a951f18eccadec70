// The painter's clip: the renderer is told only of clip changes, so a clip set again after clearing,
// after drawing into a layer or in a new frame must still hold, exactly where it was asked for.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "render/detail/Painter.h"

using engine::Color;
using engine::Rect;

namespace {

constexpr int kSize = 32;
const Rect kClip{4, 6, 10, 12};  // lower-left origin, as the painter takes it
const int kLayer = 0;

using render::detail::Painter;

// Draws `steps` on a black frame (the painter's last clip set to kClip) and returns the pixels that
// are white where `want` says they should not be, or the other way round (null: the whole frame).
int WrongPixels(const std::function<void(Painter&, SDL_Renderer*)>& steps, const Rect* want) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = surf ? SDL_CreateSoftwareRenderer(surf) : nullptr;
    if (!r) return -1;
    {
        Painter p(r, kSize, kSize);
        p.Clear(Color::black());
        p.SetClip(&kClip);
        steps(p, r);
        SDL_RenderPresent(r);
    }
    int wrong = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const auto* px = static_cast<const uint8_t*>(surf->pixels) + y * surf->pitch + x * 4;
            const float up = static_cast<float>(kSize - 1 - y), fx = static_cast<float>(x);
            const bool inside = !want || (fx >= want->x && fx < want->x + want->width && up >= want->y &&
                                          up < want->y + want->height);
            wrong += (px[0] == 255) != inside ? 1 : 0;
        }
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
    return wrong;
}

TEST(PainterClip, AClipSetAgainHoldsAfterClearsLayersAndFrames) {
    const Rect whole{0, 0, kSize, kSize};
    auto fill = [&](Painter& p) { p.FillRect(whole, Color::white()); };
    // A layer made and left, so that targeting it again does not clear it (nor reset the clip).
    auto madeLayer = [](Painter& p) {
        bool made = false;
        p.TargetLayer(&kLayer, made);
        p.EndLayer();
    };
    struct Case {
        const char* what;
        std::function<void(Painter&, SDL_Renderer*)> steps;
        const Rect* want;
    };
    const std::vector<Case> cases = {
        {"set again",
         [&](Painter& p, SDL_Renderer*) {
             p.SetClip(&kClip);
             fill(p);
         },
         &kClip},
        {"off",
         [&](Painter& p, SDL_Renderer*) {
             p.SetClip(nullptr);
             fill(p);
         },
         nullptr},
        {"after a clear",
         [&](Painter& p, SDL_Renderer*) {
             p.Clear(Color::black());
             p.SetClip(&kClip);
             fill(p);
         },
         &kClip},
        {"after clearing an area",
         [&](Painter& p, SDL_Renderer*) {
             p.ClearArea({0, 0, 2, 2});
             p.SetClip(&kClip);
             fill(p);
         },
         &kClip},
        {"inside a layer",
         [&](Painter& p, SDL_Renderer*) {
             madeLayer(p);
             p.SetClip(&kClip);
             bool made = false;
             p.TargetLayer(&kLayer, made);
             p.SetClip(&kClip);
             fill(p);
             p.EndLayer();
             p.SetClip(nullptr);
             p.DrawLayer(&kLayer, whole, false);
         },
         &kClip},
        {"off after a layer",
         [&](Painter& p, SDL_Renderer*) {
             madeLayer(p);
             p.SetClip(&kClip);
             bool made = false;
             p.TargetLayer(&kLayer, made);
             p.SetClip(nullptr);
             p.EndLayer();
             p.SetClip(nullptr);
             fill(p);
         },
         nullptr},
        {"in the next frame",
         [&](Painter& p, SDL_Renderer* r) {
             p.CollectGarbage();
             SDL_RenderSetClipRect(r, nullptr);  // whatever runs between frames
             p.SetClip(&kClip);
             fill(p);
         },
         &kClip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WrongPixels(c.steps, c.want), 0);
    }
}

}  // namespace
