// Sprite library: PNG art, generated shapes, missing sprites that log once.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/visual/Sprite.h"

using namespace engine;

namespace {

// Runs the sprite library on PNG files written to a temporary folder and on generated shapes,
// checking the sprites and their pixels. The library's sprites and search folder are static state
// shared by all tests, so set-up clears and redirects them and tear-down puts the usual folder
// back. A test writes its files first and then asks for them by name.
class SpriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("legion_sprites_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Sprites::Clear();
        Sprites::SetSearchDir(dir.string());
    }
    void TearDown() override {
        Sprites::Clear();
        Sprites::SetSearchDir(std::string(LEGION_ASSETS_DIR) + "/sprites");
        // A test's listener captures a local counter by reference, so it must not outlive the
        // test.
        Debug::SetListener(nullptr);
        std::filesystem::remove_all(dir);
    }
    // A 2x1 PNG: red, then half-transparent blue.
    void WritePng(const std::string& name) {
        const uint8_t px[8] = {255, 0, 0, 255, 0, 0, 255, 128};
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        img.width = 2;
        img.height = 1;
        img.format = PNG_FORMAT_RGBA;
        // A row stride of 0 tells libpng the rows are tightly packed.
        ASSERT_TRUE(png_image_write_to_file(&img, (dir / (name + ".png")).c_str(), 0, px, 0, nullptr));
    }
    std::filesystem::path dir;
};

TEST_F(SpriteTest, LoadsPngArtByName) {
    WritePng("Icon_Gold");
    auto s = Sprites::Get("Icon_Gold");
    ASSERT_FALSE(s->missing());
    EXPECT_EQ(s->texture->width(), 2);
    EXPECT_EQ(s->rect, (Rect{0, 0, 2, 1}));
    EXPECT_EQ(s->texture->GetPixel(0, 0), (Color{1, 0, 0, 1}));
    // Alpha 128 of 255 is about 0.502, hence a tolerance instead of an exact match.
    EXPECT_NEAR(s->texture->GetPixel(1, 0).a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(Sprites::Get("Icon_Gold"), s);  // cached
}

TEST_F(SpriteTest, MissingSpritesLogOnceAndBrokenFilesAreMissing) {
    int warnings = 0;
    Debug::SetListener([&](LogLevel l, std::string_view) { warnings += l != LogLevel::Log ? 1 : 0; });
    EXPECT_TRUE(Sprites::Get("Nope")->missing());
    EXPECT_TRUE(Sprites::Get("Nope")->missing());
    // Two lookups, one warning; checked before the broken file is tried, which may log too.
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(Sprites::Has("Nope"));
    std::FILE* f = std::fopen((dir / "Broken.png").c_str(), "wb");
    std::fputs("not a png", f);
    std::fclose(f);
    EXPECT_TRUE(Sprites::Get("Broken")->missing());
    // The loader itself returns null, while Get returns a sprite marked missing.
    EXPECT_EQ(Sprites::LoadPng((dir / "Broken.png").string()), nullptr);
}

// A folder found missing once is looked at again after a new folder is set or the sprites are cleared.
TEST_F(SpriteTest, SearchFolderIsLookedAtAgainAfterSetSearchDirOrClear) {
    const std::filesystem::path art = dir;
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "Clear" : "SetSearchDir");
        dir = art / (clear ? "made-later-c" : "made-later-s");
        Sprites::SetSearchDir(dir.string());
        // This lookup has to come before the folder is made, or nothing would have been found
        // missing.
        EXPECT_FALSE(Sprites::Has("Icon_Gold"));  // no folder yet
        std::filesystem::create_directories(dir);
        WritePng("Icon_Gold");
        if (clear) {
            Sprites::Clear();
        } else {
            // The path is the same as before; setting it again is enough to bring a new look.
            Sprites::SetSearchDir(dir.string());
        }
        EXPECT_TRUE(Sprites::Has("Icon_Gold"));
        EXPECT_FALSE(Sprites::Get("Icon_Gold")->missing());
        Sprites::Clear();
    }
    // Tear-down deletes dir, so it must again be the parent that holds both subfolders.
    dir = art;
}

TEST_F(SpriteTest, GeneratedShapesHaveTheirColourInsideAndClearCorners) {
    auto s = Sprites::Generate("Gen_Circle", SpriteShape::Circle, Color{0, 0, 1, 1}, "A", 32);
    EXPECT_EQ(Sprites::Get("Gen_Circle"), s);
    EXPECT_EQ(s->glyph, "A");
    EXPECT_EQ(s->glyphColor, Color::white());  // light glyph on a dark shape
    Color centre = s->texture->GetPixel(16, 16);
    EXPECT_GT(centre.b, 0.8f);
    EXPECT_FLOAT_EQ(centre.a, 1);
    EXPECT_FLOAT_EQ(s->texture->GetPixel(0, 0).a, 0);
    auto diamond = Sprites::Generate("Gen_Diamond", SpriteShape::Diamond, Color::yellow(), "", 32);
    // Pixel (2, 2) is 14 + 14 = 28 from the centre (16, 16), beyond the 16 a diamond filling the
    // image reaches.
    EXPECT_FLOAT_EQ(diamond->texture->GetPixel(2, 2).a, 0);
    EXPECT_EQ(diamond->glyphColor, Color::black());
}

TEST_F(SpriteTest, GeneratedPixelsArePaintedWhenFirstReadUnlessReplacedBefore) {
    auto a = Sprites::Generate("Gen_Square", SpriteShape::Square, Color{1, 0, 0, 1}, "", 8);
    EXPECT_EQ(a->texture->width(), 8);
    EXPECT_EQ(a->texture->pixels().size(), 8u * 8u * 4u);
    EXPECT_GT(a->texture->GetPixel(4, 4).r, 0.9f);
    auto b = Sprites::Generate("Gen_Replaced", SpriteShape::Square, Color{1, 0, 0, 1}, "", 8);
    std::vector<uint8_t> image(4 * 4 * 4, 7);
    // Set before any pixel is read; a read first would paint the shape and leave this case
    // untested. The new image also changes the size, from 8 x 8 to 4 x 4.
    ASSERT_TRUE(b->texture->SetPixels(4, 4, image));
    EXPECT_EQ(b->texture->pixels(), image);  // the shape is not painted over the new image
}

}  // namespace
