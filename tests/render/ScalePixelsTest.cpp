// Scaled copies of pictures: every pixel of the copy equals the alpha-weighted average of the source
// pixels it covers, whatever the sizes, the part of the picture and the mirroring.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "render/detail/ScalePixels.h"

namespace {

// Pixel by pixel, straight from the definition.
using render::detail::PixelArea;

std::vector<uint8_t> Reference(const std::vector<uint8_t>& px, int width, PixelArea src, int w, int h,
                               bool mirrorX, bool mirrorY) {
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        int sy0 = src.y + y * src.h / h, sy1 = std::max(sy0 + 1, src.y + (y + 1) * src.h / h);
        for (int x = 0; x < w; ++x) {
            int sx0 = src.x + x * src.w / w, sx1 = std::max(sx0 + 1, src.x + (x + 1) * src.w / w);
            uint32_t sum[3] = {0, 0, 0}, a = 0, n = 0;
            for (int sy = sy0; sy < sy1; ++sy) {
                for (int sx = sx0; sx < sx1; ++sx) {
                    const uint8_t* p = &px[(static_cast<size_t>(sy) * width + sx) * 4];
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3];
                    a += p[3];
                    ++n;
                }
            }
            int ox = mirrorX ? w - 1 - x : x;
            int oy = mirrorY ? h - 1 - y : y;
            uint8_t* o = &out[(static_cast<size_t>(oy) * w + ox) * 4];
            for (int c = 0; c < 3 && a > 0; ++c) o[c] = static_cast<uint8_t>(sum[c] / a);
            o[3] = static_cast<uint8_t>(a / n);
        }
    }
    return out;
}

TEST(ScalePixels, EveryCopyPixelIsTheAverageOfWhatItCovers) {
    std::mt19937 rng(11);
    const int tw = 40, th = 30;
    std::vector<uint8_t> px(static_cast<size_t>(tw) * th * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(rng());
    // Some fully clear pixels and some fully opaque ones, as figures have at their edges.
    for (size_t i = 3; i < px.size(); i += 4) {
        if (rng() % 4 == 0) px[i] = 0;
        if (rng() % 4 == 0) px[i] = 255;
    }
    struct Case {
        PixelArea src;
        int w, h;
    };
    const Case cases[] = {
        {{0, 0, 40, 30}, 52, 41},  // enlarged (rows and columns repeat)
        {{0, 0, 40, 30}, 13, 9},   // shrunk (several pixels per copy pixel)
        {{0, 0, 40, 30}, 40, 30},  // same size (mirrored only)
        {{5, 3, 17, 11}, 60, 4},   // part of the picture, wider and flatter
        {{39, 29, 1, 1}, 3, 5},    // the last pixel alone
        {{2, 1, 33, 27}, 34, 26},  // nearly the same size both ways
        {{0, 0, 40, 30}, 20, 45},  // narrower and taller (columns averaged, rows repeated)
    };
    for (const Case& c : cases) {
        for (int flip = 0; flip < 4; ++flip) {
            const bool mx = flip & 1, my = flip & 2;
            // The copy lands on a buffer of stale bytes: every byte must be written.
            std::vector<uint8_t> copy(static_cast<size_t>(c.w) * c.h * 4, 0xAB);
            render::detail::ScalePixels(px, tw, c.src, c.w, c.h, mx, my, copy.data());
            EXPECT_EQ(copy, Reference(px, tw, c.src, c.w, c.h, mx, my))
                << c.src.x << "," << c.src.y << " " << c.src.w << "x" << c.src.h << " -> " << c.w << "x"
                << c.h << " flip " << flip;
        }
    }
}

}  // namespace
