// Painter: rectangles through the renderer's fill and copy, other shapes through SDL_RenderGeometry
// (rotation and tint for free); cached layers as render targets.
#include "render/detail/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "render/detail/ScalePixels.h"

namespace render::detail {

using engine::Color;
using engine::Vec2;

// Clamping comes before the cast because a float outside a byte's range has no defined conversion.
// The added 0.5 rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut
// to 255.
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(engine::mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Blending is the resting state of the renderer's draw mode: FillAxisRect and ClearArea switch it
// off for one fill and put it back, and a new method that changes it has to do the same.
Painter::Painter(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The painter owns its textures but not the renderer. It has to go before the renderer does, since
// SDL_DestroyRenderer frees the renderer's textures too and these calls would then free them
// again.
Painter::~Painter() {
    for (auto& [k, e] : textures_) SDL_DestroyTexture(e.texture);
    for (auto& [k, l] : layers_) SDL_DestroyTexture(l.texture);
    for (auto& [k, e] : scaled_) SDL_DestroyTexture(e.texture);
}

// The alpha of `c` is ignored, so the target ends up opaque. Clipping is left off afterwards.
void Painter::Clear(Color c) {
    SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, 255);
    ClipOff();
    if (rasterise_) SDL_RenderClear(renderer_);
}

void Painter::ClipOff() {
    // Skipping is allowed only while the renderer's state is known; after a change of target the
    // call goes through even if clipping was off before.
    if (clipKnown_ && !clipOn_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipKnown_ = true;
    clipOn_ = false;
}

// UI items set a clip each, mostly the one already set: the renderer is told only of changes.
void Painter::SetClip(const engine::Rect* clip) {
    if (!clip) {
        ClipOff();
        return;
    }
    // SDL wants the top edge, which is the flipped upper edge of the clip. With a height of 100, a
    // clip at y 10 and 20.5 high has its upper edge at 30.5, flips to 69.5 and becomes row 69 with
    // 21 rows.
    SDL_Rect r{static_cast<int>(std::floor(clip->x)),
               static_cast<int>(std::floor(FlipY(clip->y + clip->height))),
               static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
    // Clips without area share one value, so a run of them counts as no change. Clipping stays on
    // for them, unlike for a null clip.
    if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
    if (clipKnown_ && clipOn_ && r.x == clipSet_.x && r.y == clipSet_.y && r.w == clipSet_.w &&
        r.h == clipSet_.h)
        return;
    SDL_RenderSetClipRect(renderer_, &r);
    clipKnown_ = true;
    clipOn_ = true;
    clipSet_ = r;
}

namespace {

constexpr float kAxisTolerance = 0.01f;
// Scaled copies: at most this many pixels (source and copy), dropped after this many frames unused.
constexpr int kMaxScaledArea = 256 * 256;
constexpr uint64_t kScaledFrames = 120;

bool Near(float a, float b) {
    return std::fabs(a - b) <= kAxisTolerance;
}

}  // namespace

// Accepts four points when each lies on a corner of their bounding box and all four corners are
// taken; otherwise false, and the caller draws triangles. The order of the points is not checked,
// which relies on the polygon being convex.
bool Painter::FillAxisRect(const Vec2* pts, size_t n, SDL_Color c) {
    if (n != 4) return false;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 p = pts[i];
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    int corners = 0;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 p = pts[i];
        bool onX = Near(p.x, x0) || Near(p.x, x1), onY = Near(p.y, y0) || Near(p.y, y1);
        if (!onX || !onY) return false;
        // One bit per corner: right adds 1 and upper adds 2 to the shift, so the upper right
        // corner sets bit 3 (value 8) and all four make 0xF. A sliver thinner than the tolerance
        // counts as left throughout, reaches only 0x5 and goes to the triangles.
        corners |= 1 << ((Near(p.x, x0) ? 0 : 1) + (Near(p.y, y0) ? 0 : 2));
    }
    if (corners != 0xF) return false;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect r{x0, FlipY(y1), x1 - x0, y1 - y0};
    // An opaque fill needs no blending (far quicker in software).
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (rasterise_) SDL_RenderFillRectF(renderer_, &r);
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

// True means the picture is dealt with, even if nothing needed drawing; false means that it is
// turned and DrawTexture must use triangles.
bool Painter::CopyAxisRect(const std::shared_ptr<engine::Texture>& tex, SDL_Texture* t, const Vec2 q[4],
                           engine::Rect uv, SDL_Color c) {
    // Corners lower-left, upper-left, upper-right, lower-right: a rectangle when the sides are
    // vertical and horizontal; mirrored when left and right (or top and bottom) swapped.
    if (!Near(q[0].x, q[1].x) || !Near(q[2].x, q[3].x) || !Near(q[1].y, q[2].y) || !Near(q[0].y, q[3].y))
        return false;
    float x0 = std::min(q[0].x, q[3].x), x1 = std::max(q[0].x, q[3].x);
    float y0 = std::min(q[0].y, q[1].y), y1 = std::max(q[0].y, q[1].y);
    if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) return true;
    // A mirrored sprite arrives with its left and right corners swapped, so corner 0 lies right of
    // corner 3 and the flip is read from that.
    int flip = (q[0].x > q[3].x ? SDL_FLIP_HORIZONTAL : 0) | (q[0].y > q[1].y ? SDL_FLIP_VERTICAL : 0);
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    // Fractions become whole source pixels: in a texture 64 wide, uv.x 0.25 and width 0.5 give
    // column 16 and 32 columns.
    SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                 static_cast<int>(std::lround(uv.width * tw)), static_cast<int>(std::lround(uv.height * th))};
    if (src.w <= 0 || src.h <= 0) return true;
    SDL_FRect dst{x0, FlipY(y1), x1 - x0, y1 - y0};
    // Small pictures drawn scaled or mirrored (figures, icons, panel corners) from a ready copy.
    int dw = static_cast<int>(std::lround(dst.w)), dh = static_cast<int>(std::lround(dst.h));
    SDL_Texture* shown = t;
    SDL_Rect* from = &src;
    // An unmirrored picture at its own size needs no copy. A 32 x 32 icon shown at 48 x 48 gets
    // one; 300 x 220 is 66000 pixels, over the 65536 allowed, and is scaled by the renderer.
    if ((dw != src.w || dh != src.h || flip) && dw > 0 && dh > 0 && dw * dh <= kMaxScaledArea &&
        src.w * src.h <= kMaxScaledArea) {
        if (SDL_Texture* copy = ScaledFor(tex, src, dw, dh, flip)) {
            shown = copy;
            // The copy holds just the source area, already mirrored, so all of it is drawn without
            // a flip. Whole-pixel placement at exactly dw x dh keeps the renderer from scaling it
            // again.
            from = nullptr;
            flip = 0;
            dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(dw), static_cast<float>(dh)};
        }
    }
    SDL_SetTextureColorMod(shown, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(shown, c.a);
    if (rasterise_ && flip)
        SDL_RenderCopyExF(renderer_, shown, from, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else if (rasterise_)
        SDL_RenderCopyF(renderer_, shown, from, &dst);
    // `t` is shared with the callers of TextureFor, so its tint must not linger. A scaled copy is
    // drawn only here, where its tint is set before each use.
    if (shown == t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    return true;
}

// Looks the copy up by texture, version, source area, size and flip, and builds it from the
// engine's pixels when there is none. The painter owns the result; CollectGarbage may destroy it.
SDL_Texture* Painter::ScaledFor(const std::shared_ptr<engine::Texture>& tex, SDL_Rect src, int w, int h,
                                int flip) {
    ScaledKey key{tex.get(), tex->version(), src.x, src.y, src.w, src.h, w, h, flip};
    auto it = scaled_.find(key);
    // The key holds a bare address, which a new texture may reuse after the old one died. The
    // expired source exposes that, and the stale copy is replaced.
    if (it != scaled_.end() && !it->second.source.expired()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    if (it != scaled_.end()) {
        SDL_DestroyTexture(it->second.texture);
        scaled_.erase(it);
    }
    const std::vector<uint8_t>& px = tex->pixels();
    const int tw = tex->width();
    // ScalePixels reads the pixels straight from memory, so an area reaching outside the picture
    // must stop here; the caller then lets the renderer scale.
    if (src.x < 0 || src.y < 0 || src.x + src.w > tw || src.y + src.h > tex->height()) return nullptr;
    // The copy's pixels go into a buffer kept at the largest size asked for (no clearing per copy).
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (scaledPixels_.size() < bytes) scaledPixels_.resize(bytes);
    ScalePixels(px, tw, {src.x, src.y, src.w, src.h}, w, h, (flip & SDL_FLIP_HORIZONTAL) != 0,
                (flip & SDL_FLIP_VERTICAL) != 0, scaledPixels_.data());
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(t, nullptr, scaledPixels_.data(), w * 4);
    // Copies of the texture's earlier pixels are of no more use.
    for (auto old = scaled_.lower_bound(ScaledKey{tex.get(), 0, 0, 0, 0, 0, 0, 0, 0});
         old != scaled_.end() && old->first.texture == tex.get();) {
        // Keys sort by texture first, so the copies of one texture are neighbours, and the walk
        // starts from the lowest key it could have. Reordering the fields of ScaledKey would break
        // this.
        if (old->first.version != key.version) {
            SDL_DestroyTexture(old->second.texture);
            old = scaled_.erase(old);
        } else {
            ++old;
        }
    }
    scaled_[key] = Scaled{tex, t, frame_};
    return t;
}

void Painter::FillPolygon(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3 || c.a <= 0) return;
    SDL_Color col = ToSdl(c);
    if (FillAxisRect(pts.data(), pts.size(), col)) return;
    FillTriangles(pts, col);
}

// The fan makes n - 2 triangles: five points give 0-1-2, 0-2-3 and 0-3-4. It covers the shape
// correctly only if that is convex, and expects at least three points.
void Painter::FillTriangles(const std::vector<Vec2>& pts, SDL_Color col) {
    std::vector<SDL_Vertex>& v = vertices_;
    v.clear();
    for (Vec2 p : pts) v.push_back({{p.x, FlipY(p.y)}, col, {0, 0}});
    std::vector<int>& idx = indices_;
    idx.clear();
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        idx.push_back(0);
        idx.push_back(static_cast<int>(i));
        idx.push_back(static_cast<int>(i + 1));
    }
    if (!rasterise_) return;
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void Painter::FillQuad(const Vec2 q[4], Color c) {
    if (c.a <= 0) return;
    SDL_Color col = ToSdl(c);
    if (FillAxisRect(q, 4, col)) return;
    // FillTriangles clears `vertices_` and `indices_`, so its points must come from another list,
    // here `quad_`.
    quad_.assign(q, q + 4);
    FillTriangles(quad_, col);
}

void Painter::FillRect(engine::Rect r, Color c) {
    const Vec2 q[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    FillQuad(q, c);
}

// Scales and shifts a cached unit circle, then fills it as a polygon. With 8 segments, point 1 is
// (0.707, 0.707); centre (100, 50) and radii (10, 4) put it at about (107.1, 52.8).
void Painter::FillEllipse(Vec2 centre, Vec2 radii, Color c, int segments) {
    segments = std::max(segments, 8);
    // The unit circle of each segment count is worked out once: particles draw thousands a frame.
    std::vector<Vec2>& unit = circles_[segments];
    if (unit.empty()) {
        for (int i = 0; i < segments; ++i) {
            float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
            unit.push_back({std::cos(a), std::sin(a)});
        }
    }
    ellipse_.clear();
    for (Vec2 u : unit) ellipse_.push_back({centre.x + u.x * radii.x, centre.y + u.y * radii.y});
    FillPolygon(ellipse_, c);
}

// Returns the kept copy when source and version match, uploads new pixels when only the version
// changed, and makes a new SDL texture when the source or size differs. The painter keeps
// ownership, so callers must not destroy the result or hold it across frames.
SDL_Texture* Painter::TextureFor(const std::shared_ptr<engine::Texture>& tex) {
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return nullptr;
    CachedTexture& e = textures_[tex.get()];
    // Comparing the live source, not just the address, catches a new texture placed where a dead
    // one was.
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
            // Dropping the entry leaves no record without a texture, and the next request tries
            // again. `e` is dangling from here on.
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

// Ends the painter's frame: DrawFrame calls it last, and the unused time of scaled copies is
// counted in these calls. Layers are not dropped here, but stay until they are resized or the
// painter goes.
void Painter::CollectGarbage() {
    ++frame_;
    clipKnown_ = false;  // the next frame tells the renderer its clip again, whatever happened between
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        // A copy last used in frame 10 is still kept when the count reaches 130 and goes at 131.
        if (it->second.source.expired() || frame_ - it->second.lastUsed > kScaledFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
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
    if (CopyAxisRect(tex, t, corners, uv, col)) return;
    // v counts from the top of the texture, so the lower corners take v1 and the upper ones v0.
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

// The pointer refers into a std::map, so adding other layers does not move it. A texture just made
// has undefined content, which is why `made` obliges the caller to clear it.
Painter::Layer* Painter::SizedLayer(const void* id, bool& made) {
    Layer& l = layers_[id];
    made = false;
    if (l.texture && l.w == width_ && l.h == height_) return &l;
    if (l.texture) SDL_DestroyTexture(l.texture);
    l.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
    l.w = width_;
    l.h = height_;
    if (!l.texture) {
        engine::Debug::LogError("render: cannot create a {}x{} layer: {}", width_, height_, SDL_GetError());
        layers_.erase(id);
        return nullptr;
    }
    SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
    made = true;
    return &l;
}

void Painter::ClearTarget() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    ClipOff();
    if (rasterise_) SDL_RenderClear(renderer_);
}

// False also when the layer cannot be made; it has been dropped then, and DrawLayer draws nothing
// for it. Either way the target is unchanged, so drawing after false would land on the frame.
bool Painter::BeginLayer(const void* id, uint64_t contentKey) {
    if (auto it = layers_.find(id); it != layers_.end()) {
        const Layer& kept = it->second;
        if (kept.texture && kept.key == contentKey && kept.w == width_ && kept.h == height_) return false;
    }
    bool made = false;
    Layer* l = SizedLayer(id, made);
    if (!l) return false;
    // The key is recorded before the picture exists, so the caller must draw all of it before
    // EndLayer; a part-drawn layer would be taken as complete next time.
    l->key = contentKey;
    SDL_SetRenderTarget(renderer_, l->texture);
    // Must come before ClearTarget: with the old state still believed, ClipOff could skip the call
    // the new target needs.
    clipKnown_ = false;
    ClearTarget();
    return true;
}

void Painter::EndLayer() {
    SDL_SetRenderTarget(renderer_, nullptr);
    clipKnown_ = false;
}

// The layer has the painter's size, so one rectangle serves as source and destination. The clip in
// force still applies.
void Painter::DrawLayer(const void* id, const engine::Rect& area, bool opaque) {
    auto it = layers_.find(id);
    if (it == layers_.end() || !it->second.texture) return;
    SDL_Rect r = ToSdlRect(area);
    SDL_SetTextureBlendMode(it->second.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (rasterise_) SDL_RenderCopy(renderer_, it->second.texture, &r, &r);
}

SDL_Rect Painter::ToSdlRect(const engine::Rect& area) const {
    // With a height of 720, the top row of 64-pixel tiles starts at y 704 and is 16 high, which
    // flips to SDL row 0.
    return {static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(FlipY(area.y + area.height))),
            static_cast<int>(std::ceil(area.width)), static_cast<int>(std::ceil(area.height))};
}

bool Painter::TargetLayer(const void* id, bool& made) {
    Layer* l = SizedLayer(id, made);
    if (!l) return false;
    SDL_SetRenderTarget(renderer_, l->texture);
    clipKnown_ = false;
    // An existing layer keeps its picture, since the caller redraws just some tiles of it.
    if (made) ClearTarget();
    return true;
}

void Painter::ClearArea(const engine::Rect& area) {
    SDL_Rect r = ToSdlRect(area);
    ClipOff();
    // Blending a fully transparent colour would leave the pixels as they were; without blending
    // the zeros replace them.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    if (rasterise_) SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Reads the area back from the current target, divides the colours by alpha and stores them in the
// layer. So it must run between TargetLayer and EndLayer for the same `id`, and once per drawing:
// a second pass would divide again and brighten half-covered pixels.
void Painter::Unpremultiply(const void* id, const engine::Rect& area, int tile, std::vector<uint8_t>& cover) {
    SDL_Rect r = ToSdlRect(area);
    // Filled before any early return, so a failure reports partial cover and the tiles are still
    // blended. The width rounds up to whole columns: 200 pixels in tiles of 64 give (200 + 63) /
    // 64 = 4.
    cover.assign(static_cast<size_t>(std::max(0, (r.w + tile - 1) / std::max(tile, 1))), kCoverSome);
    auto it = layers_.find(id);
    if (!rasterise_ || it == layers_.end() || !it->second.texture || tile <= 0) return;
    SDL_Rect whole{0, 0, width_, height_};
    if (!SDL_IntersectRect(&r, &whole, &r)) return;
    readBack_.resize(static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4);
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, readBack_.data(), r.w * 4) != 0) return;
    std::vector<uint8_t> full(cover.size(), 1), none(cover.size(), 1);
    for (int y = 0; y < r.h; ++y) {
        uint8_t* row = readBack_.data() + static_cast<size_t>(y) * static_cast<size_t>(r.w) * 4;
        for (int x = 0; x < r.w; ++x) {
            uint8_t* px = row + static_cast<size_t>(x) * 4;
            unsigned a = px[3];
            size_t col = static_cast<size_t>(x / tile);
            if (a > 0) none[col] = 0;
            if (a == 255) continue;
            full[col] = 0;
            for (int k = 0; k < 3; ++k) {
                // Colour 200 at alpha 128 was stored as about 100, and (100 * 255 + 64) / 128
                // gives back 199. Rounding can leave a stored colour above its alpha, such as 129
                // over 128, which yields 257 and is capped.
                unsigned c = a ? (px[k] * 255u + a / 2) / a : 0;
                px[k] = static_cast<uint8_t>(std::min(c, 255u));
            }
        }
    }
    for (size_t c = 0; c < cover.size(); ++c)
        cover[c] = full[c] ? kCoverFull : (none[c] ? kCoverNone : kCoverSome);
    SDL_UpdateTexture(it->second.texture, &r, readBack_.data(), r.w * 4);
}

// The texture stays the caller's, and its tint and alpha settings remain on it after the call.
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
