// Painter: SDL_RenderGeometry for every filled and textured shape, so rotation and tint are free.
#include "render/detail/Painter.h"

#include <cmath>

#include "engine/core/Debug.h"

namespace render::detail {

using engine::Color;
using engine::Vec2;

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(engine::mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Painter::Painter(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Painter::~Painter() {
    for (auto& [k, e] : textures_) SDL_DestroyTexture(e.texture);
}

void Painter::Clear(Color c) {
    SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (rasterise_) SDL_RenderClear(renderer_);
}

void Painter::SetClip(const engine::Rect* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{static_cast<int>(std::floor(clip->x)),
               static_cast<int>(std::floor(FlipY(clip->y + clip->height))),
               static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
    if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
    SDL_RenderSetClipRect(renderer_, &r);
}

void Painter::FillPolygon(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3 || c.a <= 0) return;
    SDL_Color col = ToSdl(c);
    std::vector<SDL_Vertex> v;
    v.reserve(pts.size());
    for (Vec2 p : pts) v.push_back({{p.x, FlipY(p.y)}, col, {0, 0}});
    std::vector<int> idx;
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<int>(i));
        idx.push_back(static_cast<int>(i + 1));
    }
    if (!rasterise_) return;
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void Painter::FillRect(engine::Rect r, Color c) {
    FillPolygon({{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}},
                c);
}

void Painter::FillEllipse(Vec2 centre, Vec2 radii, Color c, int segments) {
    std::vector<Vec2> pts;
    segments = std::max(segments, 8);
    for (int i = 0; i < segments; ++i) {
        float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back({centre.x + std::cos(a) * radii.x, centre.y + std::sin(a) * radii.y});
    }
    FillPolygon(pts, c);
}

SDL_Texture* Painter::TextureFor(const std::shared_ptr<engine::Texture>& tex) {
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return nullptr;
    CachedTexture& e = textures_[tex.get()];
    bool sameSource = e.source.lock() == tex;
    if (e.texture && sameSource && e.version == tex->version()) return e.texture;
    int w = 0, h = 0;
    if (e.texture) SDL_QueryTexture(e.texture, nullptr, nullptr, &w, &h);
    if (!e.texture || !sameSource || w != tex->width() || h != tex->height()) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      tex->width(), tex->height());
        if (!e.texture) {
            engine::Debug::LogError("render: cannot create a {}x{} texture: {}", tex->width(), tex->height(),
                                    SDL_GetError());
            textures_.erase(tex.get());
            return nullptr;
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(e.texture, nullptr, tex->pixels().data(), tex->width() * 4);
    e.source = tex;
    e.version = tex->version();
    return e.texture;
}

void Painter::CollectGarbage() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void Painter::DrawTexture(const std::shared_ptr<engine::Texture>& tex, const Vec2 corners[4], engine::Rect uv,
                          Color tint) {
    SDL_Texture* t = TextureFor(tex);
    if (!t || tint.a <= 0) return;
    SDL_Color col = ToSdl(tint);
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    SDL_Vertex v[4] = {
        {{corners[0].x, FlipY(corners[0].y)}, col, {u0, v1}},
        {{corners[1].x, FlipY(corners[1].y)}, col, {u0, v0}},
        {{corners[2].x, FlipY(corners[2].y)}, col, {u1, v0}},
        {{corners[3].x, FlipY(corners[3].y)}, col, {u1, v1}},
    };
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    if (rasterise_) SDL_RenderGeometry(renderer_, t, v, 4, idx, 6);
}

void Painter::DrawSdlTexture(SDL_Texture* tex, Vec2 lowerLeft, int w, int h, Color tint) {
    if (!tex) return;
    SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_FRect dst{lowerLeft.x, FlipY(lowerLeft.y + static_cast<float>(h)), static_cast<float>(w),
                  static_cast<float>(h)};
    if (rasterise_) SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
}

}  // namespace render::detail
