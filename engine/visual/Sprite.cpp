// The sprite library: registered sprites, PNG art loaded through libpng, generated shapes.
#include "engine/visual/Sprite.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string_view>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {

// Sprites are looked up by name (never listed): a hash table searched with the caller's string_view.
struct NameHash {
    using is_transparent = void;
    // The standard guarantees that a std::string and a string_view of the same text hash alike, so
    // a stored key is found without building a string for the search.
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// The map also holds the empty sprites that Get makes for unknown names, so an entry alone does
// not prove that there is art.
struct Library {
    std::unordered_map<std::string, std::shared_ptr<Sprite>, NameHash, std::equal_to<>> sprites;
    std::set<std::string, std::less<>> reportedMissing;
    std::string searchDir = Assets::Path("sprites");
    int searchDirFound = -1;  // whether searchDir is a folder; -1 until first needed
};

Library& Lib() {
    static Library lib;
    return lib;
}

std::string PathFor(std::string_view name) {
    return Lib().searchDir + "/" + std::string(name) + ".png";
}

// Whether <name>.png may be in the search folder. Without the folder (the shipped assets have none:
// drawn shapes stand in) one look at it answers for every name instead of a failed stat each.
bool MayBeFile(Library& lib) {
    if (lib.searchDirFound < 0) {
        std::error_code ec;
        // The error_code form does not throw: a folder that cannot be examined counts as absent.
        lib.searchDirFound = std::filesystem::is_directory(lib.searchDir, ec) ? 1 : 0;
    }
    return lib.searchDirFound == 1;
}

uint8_t ToByte(float v) {
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The clamp comes first
    // because converting a float outside the byte range is undefined.
    return static_cast<uint8_t>(mathf::Clamp01(v) * 255.0f + 0.5f);
}

// Coverage of a pixel centre (px, py in 0..1 of the image) by a shape, antialiased over ~1 pixel.
float Coverage(SpriteShape shape, float px, float py, float pixel) {
    float dx = px - 0.5f, dy = py - 0.5f;
    float d = 0;  // signed distance (negative inside) in image units
    switch (shape) {
        case SpriteShape::Circle:
            d = std::sqrt(dx * dx + dy * dy) - 0.5f;
            break;
        case SpriteShape::Diamond:
            // |dx| + |dy| grows by 1.414 per unit moved straight across the slanted edge; 0.7071
            // turns it back into a true distance.
            d = (std::fabs(dx) + std::fabs(dy) - 0.5f) * 0.7071f;
            break;
        case SpriteShape::Square:
            d = std::max(std::fabs(dx), std::fabs(dy)) - 0.5f;
            break;
        case SpriteShape::RoundedRect: {
            const float r = 0.18f;
            // q is the position relative to the corner of the box that remains when r is taken off
            // each side. Beyond it the distance to that corner or side counts, inside it the
            // larger (negative) q. At the image centre both are -0.32, so d = -0.32 - 0.18 = -0.5;
            // at the middle of a side d = 0.18 - 0.18 = 0.
            float qx = std::fabs(dx) - (0.5f - r), qy = std::fabs(dy) - (0.5f - r);
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
            break;
        }
    }
    // Half a pixel or more inside gives 1, on the edge 0.5, half a pixel or more outside 0.
    return mathf::Clamp01(0.5f - d / pixel);
}

}  // namespace

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> tex, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = name.empty() && tex ? tex->name() : std::move(name);
    if (tex) s->rect = {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    // Moved last, because the name and the rect above are read from tex.
    s->texture = std::move(tex);
    return s;
}

// Until the load has run only the name is set. Reading texture or rect directly does not start it,
// so such code must call Resolve() first.
std::shared_ptr<Sprite> Sprite::Deferred(std::string name, std::function<void(Sprite&)> load) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->load_ = std::move(load);
    return s;
}

void Sprite::RunLoad() const {
    // Taken out first: the loader may read this sprite.
    std::function<void(Sprite&)> load = std::move(load_);
    // A moved-from std::function may still hold something, so it is emptied explicitly; otherwise
    // missing() or width() called by the loader could enter here again.
    load_ = nullptr;
    load(const_cast<Sprite&>(*this));
}

std::shared_ptr<Sprite> Sprites::Get(std::string_view name) {
    Library& lib = Lib();
    if (auto it = lib.sprites.find(name); it != lib.sprites.end()) return it->second;
    std::string path = PathFor(name);
    std::shared_ptr<Sprite> sprite;
    if (MayBeFile(lib) && Assets::Exists(path)) {
        if (auto tex = LoadPng(path)) sprite = Sprite::FromTexture(std::move(tex), std::string(name));
    }
    // Reached when there is no file and also when LoadPng failed on one.
    if (!sprite) {
        if (lib.reportedMissing.insert(std::string(name)).second) {
            Debug::LogWarning("Sprite '{}' not available (not registered; {} missing or unreadable)", name,
                              path);
        }
        sprite = std::make_shared<Sprite>();
        sprite->name = std::string(name);
    }
    // Missing sprites are cached too, so each name costs one attempt; a file added later is not
    // seen until Clear().
    lib.sprites.emplace(std::string(name), sprite);
    return sprite;
}

bool Sprites::Has(std::string_view name) {
    Library& lib = Lib();
    // missing() resolves a deferred sprite, so this question can run its loader. An uncached name
    // is only checked for a file: nothing is decoded or cached.
    if (auto it = lib.sprites.find(name); it != lib.sprites.end()) return !it->second->missing();
    return MayBeFile(lib) && Assets::Exists(PathFor(name));
}

void Sprites::Register(std::string name, std::shared_ptr<Sprite> sprite) {
    if (!sprite) {
        Debug::LogError("Sprites::Register('{}'): no sprite given", name);
        return;
    }
    if (sprite->name.empty()) sprite->name = name;
    // Replaces an earlier entry of that name; code already holding the old sprite keeps it.
    Lib().sprites[std::move(name)] = std::move(sprite);
}

std::shared_ptr<Sprite> Sprites::Generate(std::string name, SpriteShape shape, Color color, std::string glyph,
                                          int size) {
    // Zero and negative sizes become 2 as well, which keeps the division by size in paint defined.
    size = std::max(size, 2);
    // Scenes generate many icons that never show: the pixels are painted when first read.
    auto paint = [shape, color, size](std::vector<uint8_t>& px) {
        // This body runs from Texture::pixels(), after Generate has returned, so the lambda
        // captures copies, not references.
        float pixel = 1.0f / static_cast<float>(size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                float cov = Coverage(shape, (x + 0.5f) * pixel, (y + 0.5f) * pixel, pixel);
                // A slight vertical shade gives generated icons some depth.
                float shade = 1.08f - 0.16f * (static_cast<float>(y) / static_cast<float>(size));
                uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
                // Shade runs from 1.08 in the top row to about 0.92 in the bottom one. ToByte
                // clamps the excess, so white stays 255 over the upper half and then falls to
                // about 235.
                p[0] = ToByte(color.r * shade);
                p[1] = ToByte(color.g * shade);
                p[2] = ToByte(color.b * shade);
                // Coverage goes into alpha alone, since textures hold straight alpha; the colour
                // is written even where the shape is absent.
                p[3] = ToByte(color.a * cov);
            }
        }
    };
    auto tex = std::make_shared<Texture>(size, size, name, paint);
    auto sprite = Sprite::FromTexture(std::move(tex), name);
    if (shape == SpriteShape::RoundedRect) {
        // A quarter of the size exceeds the 0.18 corner radius, so the round corners lie wholly in
        // the parts that are not stretched: size 64 gives a border of 16 against a radius of
        // 11.52.
        float b = std::ceil(static_cast<float>(size) * 0.25f);
        sprite->borderLeft = sprite->borderBottom = sprite->borderRight = sprite->borderTop = b;
    }
    sprite->glyph = std::move(glyph);
    // Perceived brightness picks a contrasting glyph: yellow gives 0.886 and a black glyph, pure
    // green 0.587 and a white one.
    float lum = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
    sprite->glyphColor = lum > 0.6f ? Color::black() : Color::white();
    Register(std::move(name), sprite);
    return sprite;
}

std::shared_ptr<Texture> Sprites::LoadPng(const std::string& path) {
    png_image image{};
    // libpng requires a zeroed struct with the version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        Debug::LogError("cannot read PNG '{}': {}", path, image.message);
        return nullptr;
    }
    // Makes libpng convert whatever the file holds to 8-bit RGBA. It must precede PNG_IMAGE_SIZE,
    // which depends on the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, the layout SetPixels checks for.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        Debug::LogError("cannot decode PNG '{}': {}", path, image.message);
        png_image_free(&image);
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(0, 0, std::filesystem::path(path).stem().string());
    tex->SetPixels(static_cast<int>(image.width), static_cast<int>(image.height), std::move(rgba));
    return tex;
}

void Sprites::Clear() {
    // Only the library's references go; sprites held elsewhere live on. The search folder setting
    // is kept.
    Lib().sprites.clear();
    Lib().reportedMissing.clear();
    Lib().searchDirFound = -1;
}

void Sprites::SetSearchDir(std::string dir) {
    // Names already looked up keep their cached answer, missing ones included, until Clear().
    Lib().searchDir = std::move(dir);
    Lib().searchDirFound = -1;
}

}  // namespace engine
