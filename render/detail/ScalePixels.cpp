#include "render/detail/ScalePixels.h"

#include <algorithm>

namespace render::detail {

std::vector<uint8_t> ScalePixels(const std::vector<uint8_t>& px, int width, PixelArea src, int w, int h,
                                 bool mirrorX, bool mirrorY) {
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    // The source columns each copy column covers, worked out once for all rows; a copy is made
    // whenever a figure's drawn size changes, so this runs every few frames.
    std::vector<int> cols(static_cast<size_t>(w) * 2);
    for (int x = 0; x < w; ++x) {
        int sx0 = src.x + x * src.w / w;
        int ox = mirrorX ? w - 1 - x : x;
        cols[ox * 2] = sx0;
        cols[ox * 2 + 1] = std::max(sx0 + 1, src.x + (x + 1) * src.w / w);
    }
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    int lastY0 = -1, lastY1 = -1, lastRow = -1;
    for (int y = 0; y < h; ++y) {
        int sy0 = src.y + y * src.h / h, sy1 = std::max(sy0 + 1, src.y + (y + 1) * src.h / h);
        int oy = mirrorY ? h - 1 - y : y;
        uint8_t* row = &out[static_cast<size_t>(oy) * rowBytes];
        if (sy0 == lastY0 && sy1 == lastY1) {
            // An enlarged picture repeats rows.
            std::copy_n(&out[static_cast<size_t>(lastRow) * rowBytes], rowBytes, row);
            continue;
        }
        lastY0 = sy0;
        lastY1 = sy1;
        lastRow = oy;
        for (int ox = 0; ox < w; ++ox) {
            const int sx0 = cols[ox * 2], sx1 = cols[ox * 2 + 1];
            uint8_t* o = row + static_cast<size_t>(ox) * 4;
            const uint8_t* p = &px[(static_cast<size_t>(sy0) * width + sx0) * 4];
            if (sy1 - sy0 == 1 && sx1 - sx0 == 1) {
                // One source pixel: its alpha-weighted average is itself (colour kept only where seen).
                if (p[3] > 0) std::copy_n(p, 4, o);
                continue;
            }
            uint32_t r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int sy = sy0; sy < sy1; ++sy) {
                p = &px[(static_cast<size_t>(sy) * width + sx0) * 4];
                for (int sx = sx0; sx < sx1; ++sx, p += 4) {
                    r += p[0] * p[3];
                    g += p[1] * p[3];
                    b += p[2] * p[3];
                    a += p[3];
                    ++n;
                }
            }
            if (a > 0) {
                o[0] = static_cast<uint8_t>(r / a);
                o[1] = static_cast<uint8_t>(g / a);
                o[2] = static_cast<uint8_t>(b / a);
            }
            o[3] = static_cast<uint8_t>(a / n);
        }
    }
    return out;
}

}  // namespace render::detail
