// Sprite: a rectangle of a texture drawn by images and sprite renderers; Sprites: the named sprite
// library (PNG files under assets/sprites/, or generated shapes with a glyph where no art exists).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/visual/Texture.h"

namespace engine {

class Sprite {
  public:
    std::string name;
    std::shared_ptr<Texture> texture;  // none: a missing sprite, which draws nothing
    Rect rect;                         // pixels of the texture, origin at its top left
    Vec2 pivot{0.5f, 0.5f};
    // Nine-slice borders in texture pixels (left, bottom, right, top): sliced images keep the corners
    // at this size (one pixel = one canvas unit) and stretch the middle.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    bool hasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
    // Generated sprites carry a glyph (letter or short text) that the renderer draws over the shape.
    std::string glyph;
    Color glyphColor = Color::white();

    // A deferred sprite makes its picture here, the first time any of these is asked.
    bool missing() const {
        Resolve();
        return !texture;
    }
    float width() const {
        Resolve();
        return rect.width;
    }
    float height() const {
        Resolve();
        return rect.height;
    }
    void Resolve() const {
        if (load_) RunLoad();
    }

    // A sprite covering a whole texture.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> tex, std::string name = {});
    // A sprite whose texture, rect and pivot `load` sets on first use: pictures that a run may never
    // show (portraits, icons of the art) cost nothing until then. A load that sets no texture leaves
    // a missing sprite.
    static std::shared_ptr<Sprite> Deferred(std::string name, std::function<void(Sprite&)> load);

  private:
    void RunLoad() const;
    mutable std::function<void(Sprite&)> load_;
};

enum class SpriteShape { RoundedRect, Circle, Diamond, Square };

class Sprites {
  public:
    // A named sprite: registered ones first, then assets/sprites/<name>.png. An unknown name logs once
    // and gives a missing sprite (never nullptr), so callers can assign it without checks.
    static std::shared_ptr<Sprite> Get(std::string_view name);
    // True when Get(name) would find art or a registered sprite.
    static bool Has(std::string_view name);
    static void Register(std::string name, std::shared_ptr<Sprite> sprite);
    // A generated sprite: a shape of `color` with an optional glyph, size in pixels. Rounded
    // rectangles get nine-slice borders so that they stretch into buttons and panels.
    static std::shared_ptr<Sprite> Generate(std::string name, SpriteShape shape, Color color,
                                            std::string glyph = {}, int size = 64);
    // Loads a PNG file; nullptr (logged) when it cannot be read.
    static std::shared_ptr<Texture> LoadPng(const std::string& path);
    // Drops every registered and cached sprite (tests), and what was seen of the search folder.
    static void Clear();
    // Folder searched for <name>.png; defaults to the assets folder's sprites/. Whether it exists is
    // looked at once, at the first search after this call or Clear().
    static void SetSearchDir(std::string dir);
};

}  // namespace engine
