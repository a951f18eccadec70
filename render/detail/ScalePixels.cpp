// Scaled and mirrored copies of pictures: alpha-weighted averages of the source pixels each covers.
#include "render/detail/ScalePixels.h"

#include <algorithm>
#include <cstring>

namespace render::detail {

void ScalePixels(const std::vector<uint8_t>& px, int width, PixelArea src, int w, int h, bool mirrorX,
                 bool mirrorY, uint8_t* out) {
    // The source columns each copy column covers (first column's byte offset in a row, and how many),
    // worked out once for all rows; a copy is made whenever a figure's drawn size changes, so this runs
    // every few frames.
    std::vector<int> first(static_cast<size_t>(w)), count(static_cast<size_t>(w));
    bool oneEach = true;  // every copy column covers one source column (enlarged or the same width)
    for (int x = 0; x < w; ++x) {
        int sx0 = src.x + x * src.w / w;
        int sx1 = std::max(sx0 + 1, src.x + (x + 1) * src.w / w);
        size_t ox = static_cast<size_t>(mirrorX ? w - 1 - x : x);
        first[ox] = sx0 * 4;
        count[ox] = sx1 - sx0;
        oneEach = oneEach && sx1 - sx0 == 1;
    }
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    int lastY0 = -1, lastY1 = -1, lastRow = -1;
    for (int y = 0; y < h; ++y) {
        int sy0 = src.y + y * src.h / h, sy1 = std::max(sy0 + 1, src.y + (y + 1) * src.h / h);
        int oy = mirrorY ? h - 1 - y : y;
        uint8_t* row = out + static_cast<size_t>(oy) * rowBytes;
        if (sy0 == lastY0 && sy1 == lastY1) {
            // An enlarged picture repeats rows.
            std::memcpy(row, out + static_cast<size_t>(lastRow) * rowBytes, rowBytes);
            continue;
        }
        lastY0 = sy0;
        lastY1 = sy1;
        lastRow = oy;
        const uint8_t* line = px.data() + static_cast<size_t>(sy0) * static_cast<size_t>(width) * 4;
        if (sy1 - sy0 == 1 && oneEach) {
            // One source pixel each: its alpha-weighted average is itself (colour kept only where seen).
            for (size_t ox = 0; ox < static_cast<size_t>(w); ++ox) {
                const uint8_t* p = line + first[ox];
                uint32_t v = 0;
                if (p[3] > 0) std::memcpy(&v, p, 4);
                std::memcpy(row + ox * 4, &v, 4);
            }
            continue;
        }
        for (size_t ox = 0; ox < static_cast<size_t>(w); ++ox) {
            uint32_t r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int sy = sy0; sy < sy1; ++sy) {
                const uint8_t* p =
                    px.data() + static_cast<size_t>(sy) * static_cast<size_t>(width) * 4 + first[ox];
                for (int k = 0; k < count[ox]; ++k, p += 4) {
                    r += p[0] * p[3];
                    g += p[1] * p[3];
                    b += p[2] * p[3];
                    a += p[3];
                    ++n;
                }
            }
            uint8_t* o = row + ox * 4;
            o[0] = a > 0 ? static_cast<uint8_t>(r / a) : 0;
            o[1] = a > 0 ? static_cast<uint8_t>(g / a) : 0;
            o[2] = a > 0 ? static_cast<uint8_t>(b / a) : 0;
            o[3] = static_cast<uint8_t>(a / n);
        }
    }
}

}  // namespace render::detail
