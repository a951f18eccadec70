// Scaled and mirrored copies of pictures for the software renderer.
#pragma once

#include <cstdint>
#include <vector>

namespace render::detail {

struct PixelArea {
    int x = 0, y = 0, w = 0, h = 0;
};

// The RGBA pixels of `src` (inside a `width`-pixel-wide RGBA picture) at w x h, mirrored left to right
// and/or top to bottom. Each pixel averages the source pixels it covers (the nearest one when
// enlarged), weighted by their alpha so that edges keep no dark fringe. `out` takes w * h * 4 bytes,
// every one of them written.
void ScalePixels(const std::vector<uint8_t>& px, int width, PixelArea src, int w, int h, bool mirrorX,
                 bool mirrorY, uint8_t* out);

}  // namespace render::detail
