// Painter: drawing primitives over one SDL_Renderer (window or software surface), in pixels with the
// origin at the lower left; it flips to SDL's top-left rows itself. Internal to render/.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/visual/Texture.h"

namespace render::detail {

class Painter {
  public:
    Painter(SDL_Renderer* renderer, int width, int height);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
    }

    // Off: every primitive is prepared but none reaches the rasteriser (benchmarks of the frame's own
    // work); on by default.
    void SetRasterise(bool on) { rasterise_ = on; }
    bool rasterise() const { return rasterise_; }

    void Clear(engine::Color c);
    // Clip rectangle in pixels (lower-left origin); none clears it.
    void SetClip(const engine::Rect* clip);
    // A convex polygon (any winding) of one colour.
    void FillPolygon(const std::vector<engine::Vec2>& pts, engine::Color c);
    // FillPolygon of four corners.
    void FillQuad(const engine::Vec2 q[4], engine::Color c);
    void FillRect(engine::Rect r, engine::Color c);
    void FillEllipse(engine::Vec2 centre, engine::Vec2 radii, engine::Color c, int segments = 32);
    // Textured quad: corners lower-left, upper-left, upper-right, lower-right; uv as (u0, v0 from
    // the top, width, height) fractions of the texture; tint multiplies.
    void DrawTexture(const std::shared_ptr<engine::Texture>& tex, const engine::Vec2 corners[4],
                     engine::Rect uv, engine::Color tint);
    // A ready SDL texture at a pixel position (lower-left corner of the image), axis-aligned.
    void DrawSdlTexture(SDL_Texture* tex, engine::Vec2 lowerLeft, int w, int h, engine::Color tint);

    // Cached SDL copy of an engine texture (refreshed when its version changes).
    SDL_Texture* TextureFor(const std::shared_ptr<engine::Texture>& tex);
    // Drops copies of textures that no longer exist.
    void CollectGarbage();

    // Cached layers: a picture the size of the painter, drawn once and then copied each frame while
    // its content key stays the same. BeginLayer returns false when the layer under `id` already
    // holds `contentKey` (nothing to draw); otherwise drawing goes into the cleared layer until
    // EndLayer. DrawLayer copies its `area` (screen pixels, lower-left origin) onto the frame;
    // `opaque`: the layer covers the area fully, so it replaces what is there.
    bool BeginLayer(const void* id, uint64_t contentKey);
    void EndLayer();
    void DrawLayer(const void* id, const engine::Rect& area, bool opaque);

    // A layer kept across frames and redrawn in parts (the UI's tiles). TargetLayer makes the layer
    // under `id` (the painter's size, transparent) the drawing target, `made` telling whether it was
    // just made (nothing of it holds a picture yet); false (logged) when it cannot be made. EndLayer
    // returns to the frame.
    // ClearArea makes an area of the target transparent. Drawing onto a transparent layer leaves
    // its colours multiplied by their cover; Unpremultiply turns an area back into plain colours
    // with their alpha, so that DrawLayer blends it as the pictures themselves would have been.
    bool TargetLayer(const void* id, bool& made);
    void ClearArea(const engine::Rect& area);
    // `cover` gets, for each `tile`-wide column of the area from its left, kCoverFull when all of it
    // is fully covered (then it can replace what is under it), kCoverNone when none of it is covered
    // (nothing to copy), else kCoverSome.
    void Unpremultiply(const void* id, const engine::Rect& area, int tile, std::vector<uint8_t>& cover);
    static constexpr uint8_t kCoverSome = 0, kCoverFull = 1, kCoverNone = 2;

    // The UI tile cache's memory (SceneDrawer's): per tile the key of what the layer holds and the
    // key the tile had in the last frame.
    struct TileKeys {
        int cols = 0, rows = 0;
        std::vector<uint64_t> keys, last;
        std::vector<uint8_t> cover;  // how much of its tile the layer covers (kCover...)
        // The second layer, over tiles that change below still items: per tile the key of the topmost
        // items it holds, and the keys of the last frame's topmost items (by how many from the top).
        std::vector<uint64_t> topKeys;
        std::vector<std::vector<uint64_t>> lastTops;
    };
    TileKeys& uiTiles() { return uiTiles_; }

  private:
    float FlipY(float y) const { return static_cast<float>(height_) - y; }
    struct CachedTexture {
        std::weak_ptr<engine::Texture> source;
        uint64_t version = 0;
        SDL_Texture* texture = nullptr;
    };
    // Axis-aligned fast paths: the software renderer fills and copies rectangles far faster than it
    // rasterises triangles.
    SDL_Rect ToSdlRect(const engine::Rect& area) const;
    bool FillAxisRect(const engine::Vec2* pts, size_t n, SDL_Color c);
    // FillPolygon's triangles (a fan from the first corner).
    void FillTriangles(const std::vector<engine::Vec2>& pts, SDL_Color c);
    bool CopyAxisRect(const std::shared_ptr<engine::Texture>& tex, SDL_Texture* t,
                      const engine::Vec2 corners[4], engine::Rect uv, SDL_Color c);
    // A copy of `src` of the texture at w x h pixels, mirrored as `flip` says: the software
    // renderer copies such a picture many times faster than it scales or mirrors one. Kept while
    // drawn; nullptr when it cannot be made.
    SDL_Texture* ScaledFor(const std::shared_ptr<engine::Texture>& tex, SDL_Rect src, int w, int h, int flip);
    struct ScaledKey {
        const engine::Texture* texture;
        uint64_t version;
        int x, y, sw, sh, w, h, flip;
        auto operator<=>(const ScaledKey&) const = default;
    };
    struct Scaled {
        std::weak_ptr<const engine::Texture> source;
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    struct Layer {
        SDL_Texture* texture = nullptr;
        uint64_t key = 0;
        int w = 0, h = 0;
    };
    // The layer under `id` with a texture of the frame's size (made afresh, `made`, when it had none
    // or another size); nullptr, the layer dropped, when no texture can be made.
    Layer* SizedLayer(const void* id, bool& made);
    // Clears the current render target to transparent.
    void ClearTarget();
    SDL_Renderer* renderer_;
    int width_, height_;
    bool rasterise_ = true;
    // Looked up for every picture drawn: hashed, not a tree walked in a frame that starts cold.
    std::unordered_map<const engine::Texture*, CachedTexture> textures_;
    std::map<const void*, Layer> layers_;
    std::map<ScaledKey, Scaled> scaled_;
    uint64_t frame_ = 0;
    TileKeys uiTiles_;
    std::map<int, std::vector<engine::Vec2>> circles_;
    std::vector<engine::Vec2> ellipse_;
    // The clip rectangle last given to the renderer (none: clipping off) while `clipKnown_`; a change
    // of render target changes the renderer's clip, so it is not known after one.
    bool clipKnown_ = false;
    bool clipOn_ = false;
    SDL_Rect clipSet_{};
    void ClipOff();
    // Scratch lists of FillPolygon and FillQuad, kept for their capacity.
    std::vector<engine::Vec2> quad_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<uint8_t> readBack_;
    std::vector<uint8_t> scaledPixels_;  // ScaledFor's scratch
};

SDL_Color ToSdl(engine::Color c);

}  // namespace render::detail
