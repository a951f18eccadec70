// Art: finding, loading, team-colouring and caching the package's images.
#include "engine/visual/Art.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {

// The package's two image trees under the root, searched in this order.
constexpr const char* kTrees[] = {"data/core/images/", "images/"};

// Names are looked up far more often than anything is listed (never): hashed, searched by string_view.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct ArtCache {
    std::string root = Art::DefaultRoot();
    std::string reportedRoot;
    bool reported = false;
    int available = -1;  // unknown until asked
    std::unordered_map<std::string, std::string, NameHash, std::equal_to<>>
        found;  // name -> file ("" when missing)
    std::map<std::pair<std::string, uint64_t>, std::shared_ptr<Sprite>> sprites;
    std::set<std::string, std::less<>> warned;
    uint64_t generation = 0;
};

ArtCache& Cache() {
    static ArtCache c;
    return c;
}

uint8_t Byte(float v);

uint64_t LookKey(const ArtLook& look) {
    uint64_t tint =
        (uint64_t{Byte(look.tint.r)} << 16) | (uint64_t{Byte(look.tint.g)} << 8) | Byte(look.tint.b);
    return static_cast<uint64_t>(look.team) | (static_cast<uint64_t>(look.trim) << 2) |
           (static_cast<uint64_t>(look.maxSize) << 3) | (tint << 32);
}

// The team colours of the two sides: a clear blue and a strong red.
constexpr Color kPlayerTeam{0.16f, 0.42f, 0.98f, 1};
constexpr Color kEnemyTeam{0.90f, 0.12f, 0.10f, 1};
// The marking magenta (236, 0, 140) has this mean brightness: darker marks map to a darker team
// colour, lighter ones towards white.
constexpr float kMarkMid = (236.0f + 0.0f + 140.0f) / 3.0f / 255.0f;

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Box-filters straight RGBA down to fit `maxSize` (alpha-weighted, so edges keep no dark fringe).
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& px, int w, int h, int maxSize, int& ow, int& oh) {
    float k = static_cast<float>(maxSize) / static_cast<float>(std::max(w, h));
    ow = std::max(1, static_cast<int>(static_cast<float>(w) * k + 0.5f));
    oh = std::max(1, static_cast<int>(static_cast<float>(h) * k + 0.5f));
    std::vector<uint8_t> out(static_cast<size_t>(ow) * oh * 4);
    for (int y = 0; y < oh; ++y) {
        int y0 = y * h / oh, y1 = std::max(y0 + 1, (y + 1) * h / oh);
        for (int x = 0; x < ow; ++x) {
            int x0 = x * w / ow, x1 = std::max(x0 + 1, (x + 1) * w / ow);
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = &px[(static_cast<size_t>(sy) * w + sx) * 4];
                    double pa = p[3];
                    r += p[0] * pa;
                    g += p[1] * pa;
                    b += p[2] * pa;
                    a += pa;
                    ++n;
                }
            }
            uint8_t* o = &out[(static_cast<size_t>(y) * ow + x) * 4];
            if (a > 0) {
                o[0] = static_cast<uint8_t>(r / a + 0.5);
                o[1] = static_cast<uint8_t>(g / a + 0.5);
                o[2] = static_cast<uint8_t>(b / a + 0.5);
            }
            o[3] = static_cast<uint8_t>(a / n + 0.5);
        }
    }
    return out;
}

// Cuts straight RGBA to the smallest square (within the picture) round its pixels of some cover,
// with a pixel of margin; a picture without such pixels stays as it is.
std::vector<uint8_t> Trim(const std::vector<uint8_t>& px, int w, int h, int& ow, int& oh) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (px[(static_cast<size_t>(y) * w + x) * 4 + 3] < 24) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    ow = w;
    oh = h;
    if (x1 < x0) return px;
    int side = std::min(std::max(x1 - x0, y1 - y0) + 3, std::min(w, h));
    int left = std::clamp((x0 + x1 + 1) / 2 - side / 2, 0, w - side);
    int top = std::clamp((y0 + y1 + 1) / 2 - side / 2, 0, h - side);
    std::vector<uint8_t> out(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        const uint8_t* from = &px[(static_cast<size_t>(top + y) * w + left) * 4];
        std::copy(from, from + static_cast<size_t>(side) * 4, &out[static_cast<size_t>(y) * side * 4]);
    }
    ow = oh = side;
    return out;
}

}  // namespace

std::string Art::DefaultRoot() {
    if (const char* env = std::getenv(kEnvVar); env && *env) return env;
    return kPackageRoot;
}

void Art::SetRoot(std::string dir) {
    ArtCache& c = Cache();
    c.root = std::move(dir);
    c.available = -1;
    c.found.clear();
    c.sprites.clear();
    c.warned.clear();
    ++c.generation;
}

uint64_t Art::Generation() {
    return Cache().generation;
}

const std::string& Art::Root() {
    return Cache().root;
}

bool Art::Available() {
    ArtCache& c = Cache();
    if (c.available < 0) {
        std::error_code ec;
        c.available = std::filesystem::is_directory(c.root + "/" + kTrees[0] + "units", ec) ? 1 : 0;
    }
    return c.available == 1;
}

void Art::ReportOnce() {
    ArtCache& c = Cache();
    if (c.reported && c.reportedRoot == c.root) return;
    c.reported = true;
    c.reportedRoot = c.root;
    if (Available()) {
        Debug::Log("Art: figures, portraits and icons from {} (wesnoth-1.16-data, GPL-2+)", c.root);
    } else {
        Debug::LogWarning(
            "Art: no art package at {} (install wesnoth-1.16-data, or point --art or ${} at it); the "
            "drawn shapes stand in",
            c.root, kEnvVar);
    }
}

std::string Art::Find(std::string_view name) {
    ArtCache& c = Cache();
    if (auto it = c.found.find(name); it != c.found.end()) return it->second;
    std::string path;
    if (!name.empty() && name.find("..") == std::string_view::npos) {
        for (const char* tree : kTrees) {
            std::string candidate = c.root + "/" + tree + std::string(name) + ".png";
            if (Assets::IsFile(candidate)) {
                path = std::move(candidate);
                break;
            }
        }
    }
    c.found.emplace(std::string(name), path);
    return path;
}

namespace {

// Reads the file and makes the look's pixels: trimmed, shrunk, team-coloured, tinted, in that order.
// A file that cannot be read leaves `out` missing (LoadPng logs it).
void Decode(const std::string& path, const std::string& name, const ArtLook& look, Sprite& out) {
    std::shared_ptr<Texture> tex = Sprites::LoadPng(path);
    if (!tex) return;
    std::vector<uint8_t> px = tex->pixels();
    int w = tex->width(), h = tex->height();
    if (look.trim) {
        int ow = 0, oh = 0;
        px = Trim(px, w, h, ow, oh);
        w = ow;
        h = oh;
    }
    if (look.maxSize > 0 && std::max(w, h) > look.maxSize) {
        int ow = 0, oh = 0;
        px = Shrink(px, w, h, look.maxSize, ow, oh);
        w = ow;
        h = oh;
    }
    if (look.team != ArtTeam::None) Art::ColourTeam(px.data(), px.size() / 4, look.team);
    if (look.tint != Color::white()) {
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            px[i] = Byte(px[i] / 255.0f * look.tint.r);
            px[i + 1] = Byte(px[i + 1] / 255.0f * look.tint.g);
            px[i + 2] = Byte(px[i + 2] / 255.0f * look.tint.b);
        }
    }
    auto made = std::make_shared<Texture>(0, 0, name);
    made->SetPixels(w, h, std::move(px));
    out.rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    out.texture = std::move(made);
}

}  // namespace

std::shared_ptr<Sprite> Art::Get(std::string_view name, const ArtLook& look) {
    ArtCache& c = Cache();
    auto key = std::make_pair(std::string(name), LookKey(look));
    if (auto it = c.sprites.find(key); it != c.sprites.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    std::string path = Find(name);
    if (!path.empty()) {
        // A scene names far more pictures than it shows: the file is read when the sprite is first
        // asked for its size or drawn.
        sprite = Sprite::Deferred(std::string(name), [path, n = std::string(name), look](Sprite& out) {
            Decode(path, n, look, out);
        });
    } else {
        if (c.warned.insert(std::string(name)).second)
            Debug::LogWarning("Art: no image '{}' under {}", name, c.root);
        sprite = std::make_shared<Sprite>();
        sprite->name = std::string(name);
    }
    c.sprites.emplace(std::move(key), sprite);
    return sprite;
}

Vec2 Art::Size(std::string_view name) {
    std::string path = Find(name);
    if (path.empty()) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    Vec2 size{static_cast<float>(image.width), static_cast<float>(image.height)};
    png_image_free(&image);
    return size;
}

void Art::ColourTeam(uint8_t* rgba, size_t pixelCount, ArtTeam team) {
    if (team == ArtTeam::None) return;
    const Color t = team == ArtTeam::Player ? kPlayerTeam : kEnemyTeam;
    for (size_t i = 0; i < pixelCount; ++i) {
        uint8_t* p = rgba + i * 4;
        if (p[3] == 0) continue;
        int r = p[0], g = p[1], b = p[2];
        // The marking hues: red strongest, green weakest, blue about halfway between (magenta to
        // pink, hue 315 to 345 degrees), with some saturation.
        if (!(r > b && b > g) || r - g < 18) continue;
        float k = static_cast<float>(b - g) / static_cast<float>(r - g);
        if (k < 0.25f || k > 0.75f) continue;
        float l = static_cast<float>(r + g + b) / 3.0f / 255.0f;
        Color out;
        if (l <= kMarkMid) {
            float f = l / kMarkMid;
            out = {t.r * f, t.g * f, t.b * f, 1};
        } else {
            float f = (l - kMarkMid) / (1.0f - kMarkMid);
            out = {t.r + (1 - t.r) * f, t.g + (1 - t.g) * f, t.b + (1 - t.b) * f, 1};
        }
        p[0] = Byte(out.r);
        p[1] = Byte(out.g);
        p[2] = Byte(out.b);
    }
}

void Art::Clear() {
    ArtCache& c = Cache();
    c.available = -1;
    c.found.clear();
    c.sprites.clear();
    c.warned.clear();
    ++c.generation;
}

const std::shared_ptr<Sprite>& ArtImage::Get() const {
    if (!sprite_) sprite_ = Art::Get(name_, look_);
    return sprite_;
}

}  // namespace engine
