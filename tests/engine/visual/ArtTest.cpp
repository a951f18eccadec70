// Art: images read when first used come out in each look's size and pixels; absent ones are missing.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <vector>

#include "engine/visual/Art.h"
#include "tests/engine/TempDirTest.h"

using namespace engine;

namespace {

constexpr int kW = 10, kH = 8;

class ArtTest : public engine::testing::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directories(dir_ + "/data/core/images/items");
        Art::SetRoot(dir_);
    }
    void TearDown() override {
        Art::SetRoot(Art::DefaultRoot());
        TempDirTest::TearDown();
    }
    // A 10 x 8 picture, clear but for an opaque 4 x 4 block at (3, 2) in a colour per row.
    static std::vector<uint8_t> Picture() {
        std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4, 0);
        for (int y = 2; y < 6; ++y) {
            for (int x = 3; x < 7; ++x) {
                uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
                p[0] = static_cast<uint8_t>(40 * y);
                p[1] = static_cast<uint8_t>(20 * x);
                p[2] = 200;
                p[3] = 255;
            }
        }
        return px;
    }
    void WritePicture(const std::string& name) {
        std::vector<uint8_t> px = Picture();
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        img.width = kW;
        img.height = kH;
        img.format = PNG_FORMAT_RGBA;
        std::string path = dir_ + "/data/core/images/" + name + ".png";
        ASSERT_TRUE(png_image_write_to_file(&img, path.c_str(), 0, px.data(), 0, nullptr));
    }
};

TEST_F(ArtTest, EachLookHasItsSizeAndPixelsOnFirstUse) {
    WritePicture("items/box");
    struct Case {
        const char* what;
        ArtLook look;
        float width, height;
        int x, y;          // a pixel of the made image...
        int fromX, fromY;  // ...and the picture's pixel it shows (-1: a box-filtered pixel)
    };
    const Case cases[] = {
        {"as drawn", {}, 10, 8, 4, 3, 4, 3},
        // The block is 4 wide; the cut keeps a square of its size and three pixels more, centred.
        {"trimmed", {ArtTeam::None, 0, Color::white(), true}, 6, 6, 1, 1, 3, 2},
        {"shrunk to 5", {ArtTeam::None, 5, Color::white(), false}, 5, 4, 0, 0, -1, -1},
    };
    const std::vector<uint8_t> source = Picture();
    for (const Case& c : cases) {
        std::shared_ptr<Sprite> s = Art::Get("items/box", c.look);
        ASSERT_FALSE(s->missing()) << c.what;
        EXPECT_EQ(s->width(), c.width) << c.what;
        EXPECT_EQ(s->height(), c.height) << c.what;
        ASSERT_TRUE(s->texture) << c.what;
        EXPECT_EQ(s->texture->width(), static_cast<int>(c.width)) << c.what;
        EXPECT_EQ(s->rect, (Rect{0, 0, c.width, c.height})) << c.what;
        EXPECT_EQ(Art::Get("items/box", c.look), s) << c.what << ": made once";
        if (c.fromX < 0) continue;
        const uint8_t* want = &source[(static_cast<size_t>(c.fromY) * kW + c.fromX) * 4];
        const uint8_t* got =
            &s->texture->pixels()[(static_cast<size_t>(c.y) * s->texture->width() + c.x) * 4];
        EXPECT_EQ(std::vector<uint8_t>(got, got + 4), std::vector<uint8_t>(want, want + 4)) << c.what;
    }
    // The shrunk picture's opaque pixels fall where the block was (box filter of 2 x 2 pixels).
    std::shared_ptr<Sprite> small = Art::Get("items/box", {ArtTeam::None, 5, Color::white(), false});
    EXPECT_EQ(small->texture->GetPixel(2, 1).a, 1.0f);
    EXPECT_EQ(small->texture->GetPixel(0, 0).a, 0.0f);
}

TEST_F(ArtTest, AnAbsentImageIsMissingAtOnceAndLogsOnce) {
    std::shared_ptr<Sprite> s = Art::Get("items/none");
    EXPECT_TRUE(s->missing());
    EXPECT_EQ(s->texture, nullptr);
    Art::Get("items/none", {ArtTeam::Player});
    EXPECT_EQ(logs_.size(), 1u);
    EXPECT_TRUE(Logged("items/none"));
}

TEST_F(ArtTest, AnUnreadableFileIsMissingWhenFirstUsed) {
    std::FILE* f = std::fopen((dir_ + "/data/core/images/items/broken.png").c_str(), "wb");
    std::fputs("not a png", f);
    std::fclose(f);
    std::shared_ptr<Sprite> s = Art::Get("items/broken");
    EXPECT_TRUE(s->missing());
    EXPECT_EQ(s->width(), 0.0f);
    EXPECT_TRUE(Logged("broken.png"));
}

}  // namespace
