// SceneDrawer: projection of world renderables through cameras and drawing of the UI draw list.
#include "render/detail/SceneDrawer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <set>
#include <string_view>
#include <unordered_map>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/TrailEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/visual/Flipbook.h"
#include "engine/visual/Lightmaps.h"
#include "engine/visual/RenderList.h"
#include "engine/visual/RenderTexture.h"
#include "engine/visual/ShapeRenderer.h"
#include "engine/visual/Sprite.h"

namespace render::detail {

using engine::Camera;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

struct WorldItem {
    int group;  // 0 ground, 1 shadows, 2 bodies
    float depth;
    int order;
    const engine::ShapeRenderer* shape = nullptr;
    const engine::SpriteRenderer* sprite = nullptr;
    const engine::Component* effect = nullptr;  // particles, trail or line
};

bool Visible(const engine::Component* c, const Camera& cam) {
    const engine::GameObject* g = c->gameObject();
    return c->enabled() && g->activeInHierarchy() && (cam.cullingMask & engine::LayerMask::Bit(g->layer));
}

// The light table's tint of a renderer's lightmap (alpha kept).
Color Lit(const engine::Renderer& r) {
    return engine::LightmapSettings::Tint(r.lightmapIndex).WithAlpha(1);
}

Vec2 Xy(Vec3 v) {
    return {v.x, v.y};
}

// Projects world points; false when any lies behind the near plane.
bool ProjectAll(const Camera& cam, const std::vector<Vec3>& world, std::vector<Vec2>& out) {
    out.clear();
    for (Vec3 w : world) {
        Vec3 s = cam.WorldToScreenPoint(w);
        if (s.z < cam.nearClipPlane) return false;
        out.push_back(Xy(s));
    }
    return true;
}

// A prism (box with 4 sides, cylinder with more) standing on `base`, faces shaded by direction.
void DrawPrism(Painter& p, const Camera& cam, const engine::Transform& t, Vec3 base, Vec3 size, int sides,
               Color c) {
    engine::Quat rot = t.rotation();
    float hx = size.x * 0.5f, hz = size.z * 0.5f;
    std::vector<Vec3> ring;
    for (int i = 0; i < sides; ++i) {
        float a = sides == 4 ? engine::kPi * (0.25f + 0.5f * static_cast<float>(i))
                             : 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(sides);
        float k = sides == 4 ? std::sqrt(2.0f) : 1.0f;
        ring.push_back(rot * Vec3{std::cos(a) * hx * k, 0, std::sin(a) * hz * k});
    }
    Vec3 up = rot * Vec3{0, size.y, 0};
    Vec3 camPos = cam.transform()->position();
    Vec3 camFwd = cam.transform()->forward();
    auto facing = [&](Vec3 normal, Vec3 centre) {
        Vec3 view = cam.orthographic ? -camFwd : (camPos - centre);
        return Vec3::Dot(normal, view) > 0;
    };
    std::vector<Vec2> pts;
    // Sides, then the top (drawn last: it is never hidden by a side of the same prism).
    for (int i = 0; i < sides; ++i) {
        Vec3 a = base + ring[static_cast<size_t>(i)], b = base + ring[static_cast<size_t>((i + 1) % sides)];
        Vec3 centre = (a + b) * 0.5f + up * 0.5f;
        Vec3 normal = Vec3::Cross(up, b - a).Normalized() * -1.0f;
        if (Vec3::Dot(normal, centre - base - up * 0.5f) < 0) normal = normal * -1.0f;
        if (!facing(normal, centre)) continue;
        if (!ProjectAll(cam, {a, a + up, b + up, b}, pts)) continue;
        float light = 0.62f + 0.25f * std::fabs(normal.x) + 0.1f * std::max(0.0f, -normal.z);
        p.FillPolygon(pts, Shade(c, light));
    }
    std::vector<Vec3> top;
    for (Vec3 r : ring) top.push_back(base + up + r);
    if (facing(rot * Vec3::up(), base + up) && ProjectAll(cam, top, pts)) p.FillPolygon(pts, c);
}

// A flat shape on the ground plane at height y (cells, discs, shadows).
void DrawGround(Painter& p, const Camera& cam, const engine::Transform& t, Vec3 centre, Vec3 size, bool round,
                Color c) {
    engine::Quat rot = t.rotation();
    std::vector<Vec3> world;
    int n = round ? 24 : 4;
    for (int i = 0; i < n; ++i) {
        float a = round ? 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(n)
                        : engine::kPi * (0.25f + 0.5f * static_cast<float>(i));
        float k = round ? 0.5f : 0.5f * std::sqrt(2.0f);
        world.push_back(centre + rot * Vec3{std::cos(a) * size.x * k, 0, std::sin(a) * size.z * k});
    }
    std::vector<Vec2> pts;
    if (ProjectAll(cam, world, pts)) p.FillPolygon(pts, c);
}

void DrawShape(Painter& p, TextRenderer& text, const Camera& cam, const engine::ShapeRenderer& s, int group) {
    const engine::Transform& t = *s.transform();
    Vec3 scale = t.lossyScale();
    Vec3 size = Vec3::Scale(s.size, scale);
    Vec3 pos = t.position();
    Vec3 base = pos + Vec3{0, s.heightAboveGround, 0};
    // The baked light of the renderer's lightmap tints its colour (not its glyph).
    const Color color = s.color * Lit(s);
    if (group == 1) {
        DrawGround(p, cam, t, pos + Vec3{0, 0.01f, 0}, {size.x * 0.9f, 0, std::max(size.z, size.x) * 0.9f},
                   true, {0, 0, 0, 0.35f});
        return;
    }
    Vec3 glyphAt = base + Vec3{0, size.y * 0.5f, 0};
    float glyphWorld = std::min(size.x, size.y) * 0.55f;
    switch (s.kind) {
        case engine::ShapeKind::Quad:
        case engine::ShapeKind::Disc:
            DrawGround(p, cam, t, base + Vec3{0, 0.005f, 0}, size, s.kind == engine::ShapeKind::Disc, color);
            glyphAt = base;
            glyphWorld = std::min(size.x, size.z) * 0.5f;
            break;
        case engine::ShapeKind::Box:
            DrawPrism(p, cam, t, base, size, 4, color);
            glyphAt = base + Vec3{0, size.y, 0};
            break;
        case engine::ShapeKind::Cylinder:
            DrawPrism(p, cam, t, base, size, 16, color);
            glyphAt = base + Vec3{0, size.y, 0};
            break;
        case engine::ShapeKind::Sphere:
        case engine::ShapeKind::Capsule:
        case engine::ShapeKind::Diamond: {
            Vec3 centre = cam.WorldToScreenPoint(base + Vec3{0, size.y * 0.5f, 0});
            if (centre.z < cam.nearClipPlane) return;
            float ppu = 1.0f / std::max(1e-6f, cam.WorldUnitsPerPixel(centre.z));
            float w = size.x * ppu, h = size.y * ppu;
            Vec2 c = Xy(centre);
            if (s.kind == engine::ShapeKind::Sphere) {
                p.FillEllipse(c, {w * 0.5f, h * 0.5f}, Shade(color, 0.8f));
                p.FillEllipse({c.x - w * 0.12f, c.y + h * 0.12f}, {w * 0.3f, h * 0.3f}, color);
            } else if (s.kind == engine::ShapeKind::Diamond) {
                p.FillPolygon({{c.x, c.y - h * 0.5f},
                               {c.x - w * 0.5f, c.y},
                               {c.x, c.y + h * 0.5f},
                               {c.x + w * 0.5f, c.y}},
                              color);
            } else {
                float r = w * 0.5f;
                float body = std::max(0.0f, h - 2 * r);
                p.FillRect({c.x - r, c.y - body * 0.5f, w, body}, Shade(color, 0.9f));
                p.FillEllipse({c.x, c.y + body * 0.5f}, {r, r}, color);
                p.FillEllipse({c.x, c.y - body * 0.5f}, {r, r}, Shade(color, 0.9f));
            }
            break;
        }
    }
    if (!s.glyph.empty()) {
        Vec3 g = cam.WorldToScreenPoint(glyphAt);
        if (g.z >= cam.nearClipPlane) {
            float ppu = 1.0f / std::max(1e-6f, cam.WorldUnitsPerPixel(g.z));
            text.DrawCentred(p, s.glyph, Xy(g), static_cast<int>(glyphWorld * ppu), s.glyphColor);
        }
    }
}

// The sprite a renderer shows now: its flipbook's frame for the animator's clip, else `sprite`.
const engine::Sprite* ShownSprite(const engine::SpriteRenderer& s, float& alpha, float& lift) {
    alpha = 1;
    lift = 0;
    if (s.flipbook) {
        const engine::Animator* anim = s.animator.get();
        const engine::FlipbookFrame* f = anim
                                             ? s.flipbook->FrameAt(anim->currentClipName(), anim->stateTime())
                                             : s.flipbook->FrameAt({}, 0);
        if (f) {
            const engine::GameObject* side = s.sideFrom.get();
            int layer = side ? side->layer : s.gameObject()->layer;
            bool enemy = layer == engine::layers::kEnemy || layer == engine::layers::kEnemyCasle;
            alpha = f->alpha;
            lift = f->lift;
            const std::shared_ptr<engine::Sprite>& sp = f->look[enemy ? 1 : 0].Get();
            if (sp && !sp->missing()) return sp.get();
        }
    }
    return s.sprite && !s.sprite->missing() ? s.sprite.get() : nullptr;
}

// Whether the sprite is drawn mirrored: a turning sprite faces where its object's forward points on
// screen (kept while the forward runs along the view), others keep flipX.
bool Mirrored(const engine::SpriteRenderer& s, const Camera& cam) {
    if (!s.turnWithForward) return s.flipX;
    Vec3 fwd = s.transform()->forward();
    float side = Vec3::Dot(fwd, cam.transform()->right());
    if (side > 0.2f) {
        s.facingLeft = false;
        s.facingKnown = true;
    } else if (side < -0.2f) {
        s.facingLeft = true;
        s.facingKnown = true;
    }
    return s.facingKnown ? s.facingLeft : s.flipX;
}

void DrawSprite(Painter& p, TextRenderer& text, const Camera& cam, const engine::SpriteRenderer& s) {
    float alpha = 1, lift = 0;
    const engine::Sprite* shown = ShownSprite(s, alpha, lift);
    if (!shown) return;
    const engine::Sprite& sp = *shown;
    const engine::Transform& t = *s.transform();
    Vec3 scale = t.lossyScale();
    Vec2 size{s.size.x * scale.x, s.size.y * scale.y};
    float centreLift = s.heightAboveGround + lift + size.y * 0.5f;
    if (s.unitsPerPixel > 0) {
        size = {sp.rect.width * s.unitsPerPixel * scale.x, sp.rect.height * s.unitsPerPixel * scale.y};
        centreLift = s.heightAboveGround + lift + s.groundPixels * s.unitsPerPixel * scale.y;
    }
    Vec3 centre = cam.WorldToScreenPoint(t.position() + Vec3{0, centreLift, 0});
    if (centre.z < cam.nearClipPlane) return;
    float ppu = 1.0f / std::max(1e-6f, cam.WorldUnitsPerPixel(centre.z));
    float w = size.x * ppu * 0.5f, h = size.y * ppu * 0.5f;
    Vec2 c = Xy(centre);
    Vec2 corners[4] = {{c.x - w, c.y - h}, {c.x - w, c.y + h}, {c.x + w, c.y + h}, {c.x + w, c.y - h}};
    if (s.alignWithForward) {
        // The forward's direction on screen turns the picture (art points right).
        Vec3 ahead = cam.WorldToScreenPoint(t.position() + t.forward());
        Vec2 d = Xy(ahead) - c;
        float len = d.Length();
        if (len > 1e-3f) {
            // The picture's own axes turned so that the way its art points lies along the forward.
            float turn = std::atan2(d.y, d.x) - s.artAngle * 3.14159265f / 180.0f;
            Vec2 ax{std::cos(turn), std::sin(turn)}, ay{-ax.y, ax.x};
            corners[0] = c - ax * w - ay * h;
            corners[1] = c - ax * w + ay * h;
            corners[2] = c + ax * w + ay * h;
            corners[3] = c + ax * w - ay * h;
        }
    } else if (Mirrored(s, cam)) {
        std::swap(corners[0], corners[3]);
        std::swap(corners[1], corners[2]);
    }
    float tw = static_cast<float>(sp.texture->width()), th = static_cast<float>(sp.texture->height());
    engine::Rect uv{sp.rect.x / tw, sp.rect.y / th, sp.rect.width / tw, sp.rect.height / th};
    Color tint = s.color * Lit(s);
    tint.a *= alpha;
    p.DrawTexture(sp.texture, corners, uv, tint);
    if (!sp.glyph.empty()) text.DrawCentred(p, sp.glyph, c, static_cast<int>(h * 1.1f), sp.glyphColor);
}

// The oval shadow of a sprite on the ground under it.
void DrawSpriteShadow(Painter& p, const Camera& cam, const engine::SpriteRenderer& s) {
    const engine::Transform& t = *s.transform();
    float w = s.shadowWidth * t.lossyScale().x;
    Vec3 pos = t.position();
    DrawGround(p, cam, t, {pos.x, 0.01f, pos.z}, {w, 0, w * 0.55f}, true, {0, 0, 0, 0.32f});
}

// A ribbon through world points; width (world units) and colour per point.
void DrawRibbon(Painter& p, const Camera& cam, const std::vector<Vec3>& pts, const std::vector<float>& widths,
                const std::vector<Color>& colors) {
    // Each point is projected once: it ends one segment and starts the next.
    static std::vector<Vec3> screen;
    screen.clear();
    for (Vec3 w : pts) screen.push_back(cam.WorldToScreenPoint(w));
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec3 a = screen[i], b = screen[i + 1];
        if (a.z < cam.nearClipPlane || b.z < cam.nearClipPlane) continue;
        Vec2 d = Xy(b) - Xy(a);
        float len = d.Length();
        if (len < 1e-3f) continue;
        Vec2 n{-d.y / len, d.x / len};
        float wa = widths[i] * 0.5f / std::max(1e-6f, cam.WorldUnitsPerPixel(a.z));
        float wb = widths[i + 1] * 0.5f / std::max(1e-6f, cam.WorldUnitsPerPixel(b.z));
        wa = std::max(wa, 0.5f);
        wb = std::max(wb, 0.5f);
        Color c = Color::Lerp(colors[i], colors[i + 1], 0.5f);
        const Vec2 q[4] = {Xy(a) + n * wa, Xy(b) + n * wb, Xy(b) - n * wb, Xy(a) - n * wa};
        p.FillQuad(q, c);
    }
}

void DrawEffect(Painter& p, const Camera& cam, const engine::Component* fx) {
    if (auto* ps = dynamic_cast<const engine::ParticleEffect*>(fx)) {
        const engine::Sprite* sp = ps->sprite && !ps->sprite->missing() ? ps->sprite.get() : nullptr;
        for (const engine::Particle& pt : ps->particles()) {
            Vec3 s = cam.WorldToScreenPoint(pt.position);
            if (s.z < cam.nearClipPlane || pt.color.a <= 0) continue;
            float r = pt.size * 0.5f / std::max(1e-6f, cam.WorldUnitsPerPixel(s.z));
            if (r < 0.5f) continue;
            if (sp) {
                Vec2 c = Xy(s);
                float k = r / std::max(1.0f, std::max(sp->rect.width, sp->rect.height) * 0.5f);
                float w = sp->rect.width * k, h = sp->rect.height * k;
                Vec2 q[4] = {{c.x - w, c.y - h}, {c.x - w, c.y + h}, {c.x + w, c.y + h}, {c.x + w, c.y - h}};
                float tw = static_cast<float>(sp->texture->width()),
                      th = static_cast<float>(sp->texture->height());
                p.DrawTexture(sp->texture, q,
                              {sp->rect.x / tw, sp->rect.y / th, sp->rect.width / tw, sp->rect.height / th},
                              pt.color);
                continue;
            }
            p.FillEllipse(Xy(s), {r, r}, pt.color, r > 6 ? 16 : 8);
        }
    } else if (auto* tr = dynamic_cast<const engine::TrailEffect*>(fx)) {
        std::vector<Vec3> pts;
        std::vector<float> widths;
        std::vector<Color> colors;
        float now = engine::Time::time();
        for (const engine::TrailPoint& tp : tr->points()) {
            float age = tr->time > 0 ? engine::mathf::Clamp01((now - tp.born) / tr->time) : 1.0f;
            pts.push_back(tp.position);
            widths.push_back(tr->WidthAt(age));
            colors.push_back(Color::Lerp(tr->startColor, tr->endColor, age));
        }
        DrawRibbon(p, cam, pts, widths, colors);
    } else if (auto* line = dynamic_cast<const engine::LineRenderer*>(fx)) {
        std::vector<Vec3> pts = line->WorldPositions();
        std::vector<float> widths;
        std::vector<Color> colors;
        for (size_t i = 0; i < pts.size(); ++i) {
            float t = pts.size() > 1 ? static_cast<float>(i) / static_cast<float>(pts.size() - 1) : 0;
            widths.push_back(line->WidthAt(t));
            colors.push_back(Color::Lerp(line->startColor, line->endColor, t));
        }
        DrawRibbon(p, cam, pts, widths, colors);
    }
}

}  // namespace

namespace {

template <class T>
bool Listed(const T* c, const Camera& cam) {
    const engine::GameObject* g = c->gameObject();
    return g && g->IsAlive() && Visible(c, cam);
}

// Mixes the values that decide the ground layer's picture into one key, eight bytes at a time (the
// board's cells go in every frame).
struct KeyMix {
    uint64_t h = 1469598103934665603ull;
    void Word(uint64_t v) { h = (h ^ v) * 1099511628211ull ^ (h >> 29); }
    void Add(const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (; n >= 8; n -= 8, b += 8) {
            uint64_t v;
            std::memcpy(&v, b, 8);
            Word(v);
        }
        uint64_t rest = 0;
        if (n > 0) std::memcpy(&rest, b, n);
        Word(rest ^ (static_cast<uint64_t>(n) << 56));
    }
    template <class V>
    void Of(const V& v) {
        Add(&v, sizeof(v));
    }
};

uint64_t GroundKey(const Camera& cam, const std::vector<const engine::ShapeRenderer*>& ground, int w, int h) {
    KeyMix k;
    k.Of(w);
    k.Of(h);
    k.Of(cam.pixelRect());
    k.Of(cam.transform()->position());
    k.Of(cam.transform()->rotation());
    k.Of(cam.fieldOfView);
    k.Of(cam.nearClipPlane);
    k.Of(cam.farClipPlane);
    k.Of(cam.orthographic);
    k.Of(cam.orthographicSize);
    k.Of(cam.clearFlags);
    k.Of(cam.backgroundColor);
    for (const engine::ShapeRenderer* s : ground) {
        k.Of(s);
        k.Of(s->kind);
        k.Of(s->color);
        k.Of(Lit(*s));
        k.Of(s->heightAboveGround);
        k.Of(s->size);
        k.Of(s->sortingOrder);
        k.Of(s->transform()->position());
        k.Of(s->transform()->rotation());
        k.Of(s->transform()->lossyScale());
    }
    return k.h;
}

}  // namespace

void DrawWorld(Painter& p, TextRenderer& text, const Camera& cam, bool cacheGround) {
    engine::Rect view = cam.pixelRect();

    std::vector<WorldItem> items;
    // The flat ground in list order: its key is made before it is sorted, and a kept layer needs neither.
    std::vector<const engine::ShapeRenderer*> flat;
    for (const engine::ShapeRenderer* s : engine::RenderList<engine::ShapeRenderer>::All()) {
        if (!s->visible || !Listed(s, cam)) continue;
        bool lying = s->kind == engine::ShapeKind::Quad || s->kind == engine::ShapeKind::Disc;
        if (lying && s->heightAboveGround <= 0 && s->glyph.empty()) {
            flat.push_back(s);
            continue;
        }
        float depth = cam.WorldToCameraPoint(s->transform()->position()).z;
        items.push_back(
            {lying && s->heightAboveGround <= 0 ? 0 : 2, depth, s->sortingOrder, s, nullptr, nullptr});
        if (s->shadow && s->heightAboveGround > 0)
            items.push_back({1, depth, s->sortingOrder, s, nullptr, nullptr});
    }
    for (const engine::SpriteRenderer* s : engine::RenderList<engine::SpriteRenderer>::All()) {
        if (!s->visible || !Listed(s, cam)) continue;
        float depth = cam.WorldToCameraPoint(s->transform()->position()).z;
        items.push_back({2, depth, s->sortingOrder, nullptr, s, nullptr});
        if (s->shadowWidth > 0) items.push_back({1, depth, s->sortingOrder, nullptr, s, nullptr});
    }
    auto addEffect = [&](const engine::Component* fx) {
        if (!Listed(fx, cam)) return;
        items.push_back({2, cam.WorldToCameraPoint(fx->transform()->position()).z, 0, nullptr, nullptr, fx});
    };
    for (auto* fx : engine::RenderList<engine::ParticleEffect>::All()) addEffect(fx);
    for (auto* fx : engine::RenderList<engine::TrailEffect>::All()) addEffect(fx);
    for (auto* fx : engine::RenderList<engine::LineRenderer>::All()) addEffect(fx);

    // The background and the flat ground (board cells) change rarely: drawn into a layer once and
    // copied while the camera and the cells stay as they were. The cells within the view's depth are
    // drawn far to near.
    auto drawGround = [&] {
        std::vector<std::pair<float, const engine::ShapeRenderer*>> ground;
        ground.reserve(flat.size());
        for (const engine::ShapeRenderer* s : flat) {
            float depth = cam.WorldToCameraPoint(s->transform()->position()).z;
            if (depth >= cam.nearClipPlane && depth <= cam.farClipPlane) ground.emplace_back(depth, s);
        }
        std::stable_sort(ground.begin(), ground.end(), [](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first > b.first;
            return a.second->sortingOrder < b.second->sortingOrder;
        });
        p.SetClip(&view);
        if (cam.clearFlags == engine::CameraClearFlags::SolidColor)
            p.FillRect(view, cam.backgroundColor.WithAlpha(1));
        for (const auto& g : ground) DrawShape(p, text, cam, *g.second, 0);
    };
    if (cacheGround) {
        // The cells in list order and the camera decide their order by depth too.
        if (p.BeginLayer(&cam, GroundKey(cam, flat, p.width(), p.height()))) {
            drawGround();
            p.EndLayer();
        }
        p.SetClip(&view);
        p.DrawLayer(&cam, view, cam.clearFlags == engine::CameraClearFlags::SolidColor);
    } else {
        drawGround();
    }

    // Far to near within each group; ground, then shadows, then bodies.
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    p.SetClip(&view);
    for (const WorldItem& it : items) {
        // Lines and trails span space: their object's own depth does not decide whether they show.
        if (!it.effect && (it.depth < cam.nearClipPlane || it.depth > cam.farClipPlane)) continue;
        if (it.shape) DrawShape(p, text, cam, *it.shape, it.group);
        if (it.sprite)
            it.group == 1 ? DrawSpriteShadow(p, cam, *it.sprite) : DrawSprite(p, text, cam, *it.sprite);
        if (it.effect) DrawEffect(p, cam, it.effect);
    }
    p.SetClip(nullptr);
}

namespace {

void Corners(const engine::Affine2& m, engine::Rect r, Vec2 out[4]) {
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.y + r.height});
    out[2] = m.Apply({r.x + r.width, r.y + r.height});
    out[3] = m.Apply({r.x + r.width, r.y});
}

// Nine quads: corners keep their size (shrunk together when the rect is smaller), edges stretch.
void DrawSliced(Painter& p, const engine::UiDrawItem& item, const engine::Sprite& sp, engine::Rect r,
                Color c) {
    float tw = static_cast<float>(sp.texture->width()), th = static_cast<float>(sp.texture->height());
    float l = sp.borderLeft, rt = sp.borderRight, b = sp.borderBottom, t = sp.borderTop;
    float kx = l + rt > r.width && l + rt > 0 ? r.width / (l + rt) : 1.0f;
    float ky = b + t > r.height && b + t > 0 ? r.height / (b + t) : 1.0f;
    float xs[4] = {r.x, r.x + l * kx, r.x + r.width - rt * kx, r.x + r.width};
    float ys[4] = {r.y, r.y + b * ky, r.y + r.height - t * ky, r.y + r.height};
    // Texture coordinates: u from the left, v from the top of the texture.
    float us[4] = {sp.rect.x / tw, (sp.rect.x + l) / tw, (sp.rect.x + sp.rect.width - rt) / tw,
                   (sp.rect.x + sp.rect.width) / tw};
    float vs[4] = {(sp.rect.y + sp.rect.height) / th, (sp.rect.y + sp.rect.height - b) / th,
                   (sp.rect.y + t) / th, sp.rect.y / th};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Vec2 q[4] = {item.toScreen.Apply({xs[i], ys[j]}), item.toScreen.Apply({xs[i], ys[j + 1]}),
                         item.toScreen.Apply({xs[i + 1], ys[j + 1]}),
                         item.toScreen.Apply({xs[i + 1], ys[j]})};
            engine::Rect uv{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
            p.DrawTexture(sp.texture, q, uv, c);
        }
    }
}

void DrawImage(Painter& p, TextRenderer& text, const engine::UiDrawItem& item, const engine::Image& img) {
    Color c = img.color * item.tint;
    c.a *= item.alpha;
    if (c.a <= 0) return;
    engine::Rect local = img.DrawRect(item.rect);
    if (local.width <= 0 || local.height <= 0) return;
    Vec2 q[4];
    Corners(item.toScreen, local, q);
    if (!img.sprite) {
        p.FillQuad(q, c);
        return;
    }
    const engine::Sprite& sp = *img.sprite;
    if (sp.missing()) return;
    float tw = static_cast<float>(sp.texture->width()), th = static_cast<float>(sp.texture->height());
    if (img.type == engine::ImageType::Sliced && sp.hasBorder()) {
        DrawSliced(p, item, sp, local, c);
        return;
    }
    engine::Rect f = img.SpriteUv();
    engine::Rect uv{(sp.rect.x + f.x * sp.rect.width) / tw, (sp.rect.y + f.y * sp.rect.height) / th,
                    f.width * sp.rect.width / tw, f.height * sp.rect.height / th};
    p.DrawTexture(sp.texture, q, uv, c);
    if (!sp.glyph.empty()) {
        engine::Rect full = item.rect;
        Vec2 centre = item.toScreen.Apply({full.x + full.width * 0.5f, full.y + full.height * 0.5f});
        float hPx = full.height * item.toScreen.AxisScale().y;
        Color gc = sp.glyphColor;
        gc.a *= c.a;
        text.DrawCentred(p, sp.glyph, centre, static_cast<int>(hPx * 0.55f), gc);
    }
}

void DrawRaw(Painter& p, const engine::UiDrawItem& item, const engine::RawImage& raw) {
    Color c = raw.color * item.tint;
    c.a *= item.alpha;
    if (c.a <= 0) return;
    Vec2 q[4];
    Corners(item.toScreen, item.rect, q);
    if (!raw.texture) {
        p.FillQuad(q, c);
        return;
    }
    // uvRect counts v from the bottom; textures store rows from the top.
    engine::Rect uv{raw.uvRect.x, 1 - raw.uvRect.y - raw.uvRect.height, raw.uvRect.width, raw.uvRect.height};
    p.DrawTexture(raw.texture, q, uv, c);
}

void DrawText(Painter& p, TextRenderer& text, const engine::UiDrawItem& item, const engine::Text& t) {
    float alpha = item.alpha;
    if (t.color.a * alpha <= 0) return;
    engine::Rect local = item.rect;
    Vec2 q[4];
    Corners(item.toScreen, local, q);
    // Text is drawn upright in the bounds of its rect (rotation of labels is not drawn).
    float x0 = std::min({q[0].x, q[1].x, q[2].x, q[3].x}), x1 = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
    float y0 = std::min({q[0].y, q[1].y, q[2].y, q[3].y}), y1 = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
    engine::Vec3 caret = text.DrawLabel(p, t, {x0, y0, x1 - x0, y1 - y0}, item.toScreen.AxisScale().y, alpha);
    // The caret of a focused input field blinks after the text, on real time.
    engine::Transform* parent = t.transform()->parent();
    auto* field = parent ? parent->GetComponent<engine::InputField>() : nullptr;
    if (field && field->isFocused() && field->textComponent.get() == &t &&
        std::fmod(engine::Time::unscaledTime(), 1.0f) < 0.5f) {
        float w = std::max(1.0f, caret.z * 0.06f);
        Color c = t.color;
        c.a *= alpha;
        p.FillRect({caret.x + 1, caret.y + caret.z * 0.1f, w, caret.z * 0.8f}, c);
    }
}

}  // namespace

void DrawUi(Painter& p, TextRenderer& text, const std::vector<engine::UiDrawItem>& list);

namespace {

void DrawItem(Painter& p, TextRenderer& text, const engine::UiDrawItem& item) {
    if (auto* t = engine::detail::CastComponent<engine::Text>(item.graphic)) {
        DrawText(p, text, item, *t);
    } else if (auto* img = engine::detail::CastComponent<engine::Image>(item.graphic)) {
        DrawImage(p, text, item, *img);
    } else if (auto* raw = engine::detail::CastComponent<engine::RawImage>(item.graphic)) {
        DrawRaw(p, item, *raw);
    }
}

// ---- The UI's tile cache --------------------------------------------------------------------------
// The UI is drawn into a layer kept across frames, in tiles: a tile is drawn again only when the key
// of the items over it changes (what each item shows and where), and the tiles any item covers are
// blended over the world each frame. Most of a frame's UI stands still, so it costs a copy.

constexpr int kTile = 64;
// Pixels added round an item's bounds (edges of scaled and turned pictures).
constexpr float kBoundsMargin = 2;

struct KeyHash {
    uint64_t h = 1469598103934665603ull;
    void Word(uint64_t v) { h = (h ^ v) * 1099511628211ull ^ (h >> 29); }
    void Add(float v) { Word(std::bit_cast<uint32_t>(v)); }
    void Add(int v) { Word(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
    void Add(bool v) { Word(v ? 1 : 2); }
    void Add(uint64_t v) { Word(v); }
    void Add(const void* p) { Word(reinterpret_cast<uintptr_t>(p)); }
    void Add(const std::string& s) { Word(std::hash<std::string_view>{}(s)); }
    void Add(Color c) {
        for (float v : {c.r, c.g, c.b, c.a}) Add(v);
    }
    void Add(const engine::Rect& r) {
        for (float v : {r.x, r.y, r.width, r.height}) Add(v);
    }
    void Add(const engine::Texture* t) {
        Add(static_cast<const void*>(t));
        Add(t ? t->version() : uint64_t{0});
    }
};

void AddSprite(KeyHash& k, const engine::Sprite* sp) {
    k.Add(static_cast<const void*>(sp));
    if (!sp) return;
    k.Add(sp->missing());
    k.Add(sp->texture.get());
    k.Add(sp->rect);
    for (float v : {sp->borderLeft, sp->borderBottom, sp->borderRight, sp->borderTop}) k.Add(v);
    k.Add(sp->glyph);
    k.Add(sp->glyphColor);
}

// An item's graphic by kind, found once for the tile stage's checks.
struct ItemParts {
    engine::Text* text = nullptr;
    engine::Image* image = nullptr;
    engine::RawImage* raw = nullptr;
    bool focused = false;  // a label in a focused field (its caret shows)
};

ItemParts PartsOf(const engine::UiDrawItem& item) {
    ItemParts parts;
    if ((parts.text = engine::detail::CastComponent<engine::Text>(item.graphic))) {
        engine::Transform* parent = parts.text->transform()->parent();
        auto* field = parent ? parent->GetComponent<engine::InputField>() : nullptr;
        parts.focused = field && field->isFocused();
    } else if (!(parts.image = engine::detail::CastComponent<engine::Image>(item.graphic))) {
        parts.raw = engine::detail::CastComponent<engine::RawImage>(item.graphic);
    }
    return parts;
}

// What an item shows: everything its drawing reads.
uint64_t ItemKey(const engine::UiDrawItem& item, const ItemParts& parts) {
    KeyHash k;
    k.Add(static_cast<const void*>(item.graphic));
    for (float v : {item.toScreen.a, item.toScreen.b, item.toScreen.c, item.toScreen.d, item.toScreen.tx,
                    item.toScreen.ty, item.alpha})
        k.Add(v);
    k.Add(item.tint);
    k.Add(item.clipped);
    if (item.clipped) k.Add(item.clip);
    const engine::Graphic& g = *item.graphic;
    k.Add(g.color);
    k.Add(item.rect);
    if (const engine::Text* t = parts.text) {
        k.Add(t->text);
        k.Add(t->font);
        for (int v : {t->fontSize, static_cast<int>(t->alignment), static_cast<int>(t->horizontalOverflow),
                      static_cast<int>(t->verticalOverflow), static_cast<int>(t->fontStyle)})
            k.Add(v);
        k.Add(t->richText);
        k.Add(t->lineSpacing);
        // A focused field's caret blinks.
        if (parts.focused) k.Add(std::fmod(engine::Time::unscaledTime(), 1.0f) < 0.5f);
    } else if (const engine::Image* img = parts.image) {
        AddSprite(k, img->sprite.get());
        k.Add(static_cast<int>(img->type));
        k.Add(img->DrawRect(item.rect));
        k.Add(img->SpriteUv());
    } else if (const engine::RawImage* raw = parts.raw) {
        k.Add(raw->texture.get());
        k.Add(raw->uvRect);
    }
    return k.h;
}

// An item that leaves every pixel as it is: clear (raycast targets)...
bool Transparent(const engine::UiDrawItem& item) {
    return item.graphic->color.a * item.tint.a * item.alpha <= 0;
}

// ... or an empty label, a missing picture.
bool DrawsNothing(const ItemParts& parts) {
    if (const engine::Text* t = parts.text) return t->text.empty() && !parts.focused;
    if (const engine::Image* img = parts.image) return img->sprite && img->sprite->missing();
    return false;
}

// A label's needed size, remembered by what decides it (the layout is the costly part).
Vec2 MeasureKept(TextRenderer& text, const engine::Text& t, float maxWidth) {
    static std::unordered_map<uint64_t, Vec2> kept;
    KeyHash k;
    k.Add(t.text);
    k.Add(t.font);
    k.Add(t.fontSize);
    k.Add(t.richText);
    k.Add(t.lineSpacing);
    k.Add(maxWidth);
    auto it = kept.find(k.h);
    if (it != kept.end()) return it->second;
    if (kept.size() > 4096) kept.clear();
    return kept[k.h] = text.Measure(t, maxWidth);
}

// The screen pixels an item may touch (lower-left origin); empty when it draws nothing.
engine::Rect ItemBounds(TextRenderer& text, const engine::UiDrawItem& item, const ItemParts& parts) {
    engine::Rect local = item.rect;
    Vec2 q[4];
    Corners(item.toScreen, local, q);
    float x0 = std::min({q[0].x, q[1].x, q[2].x, q[3].x}), x1 = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
    float y0 = std::min({q[0].y, q[1].y, q[2].y, q[3].y}), y1 = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
    Vec2 grow{kBoundsMargin, kBoundsMargin};
    if (const engine::Text* t = parts.text) {
        // Text may run past its rect where it overflows: by what it needs beyond it, either way.
        bool wide = t->horizontalOverflow == engine::HorizontalWrapMode::Overflow;
        bool tall = t->verticalOverflow == engine::VerticalWrapMode::Overflow;
        if (wide || tall) {
            Vec2 need = MeasureKept(text, *t, wide ? 0 : local.width);
            Vec2 scale = item.toScreen.AxisScale();
            if (wide) grow.x += std::max(0.0f, need.x * scale.x - (x1 - x0));
            if (tall) grow.y += std::max(0.0f, need.y * scale.y - (y1 - y0));
        }
        // The caret stands just past the text.
        grow.x += static_cast<float>(t->fontSize) * item.toScreen.AxisScale().y * 0.2f;
    } else if (const engine::Image* img = parts.image; img && img->sprite && !img->sprite->glyph.empty()) {
        grow.x += (y1 - y0) * 0.5f;  // a glyph is centred and may be wider than its picture
    }
    engine::Rect r{x0 - grow.x, y0 - grow.y, x1 - x0 + 2 * grow.x, y1 - y0 + 2 * grow.y};
    if (item.clipped) {
        float cx0 = std::max(r.x, item.clip.x), cy0 = std::max(r.y, item.clip.y);
        float cx1 = std::min(r.x + r.width, item.clip.x + item.clip.width);
        float cy1 = std::min(r.y + r.height, item.clip.y + item.clip.height);
        r = {cx0, cy0, std::max(0.0f, cx1 - cx0), std::max(0.0f, cy1 - cy0)};
    }
    return r;
}

bool Intersect(const engine::Rect& a, const engine::Rect& b, engine::Rect& out) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Files item `i` under every row of tiles its bounds `b` may touch. Bounds too far out or not finite to
// place (never on a sane screen) go under every row, where the areas' own test decides as before.
void RowsTouched(const engine::Rect& b, int rows, std::vector<std::vector<uint32_t>>& inRow, uint32_t i) {
    constexpr float kFar = 1e7f;
    float top = b.y + b.height;
    int r0 = 0, r1 = rows - 1;
    if (std::abs(b.y) < kFar && std::abs(top) < kFar) {
        r0 = std::max(0, static_cast<int>(std::floor(b.y / kTile)));
        r1 = std::min(rows - 1, static_cast<int>(std::floor(top / kTile)));
    }
    for (int r = r0; r <= r1; ++r) inRow[static_cast<size_t>(r)].push_back(i);
}

const int kUiLayerId = 0;
const int kUiTopLayerId = 1;
// The key of a tile the layer holds nothing for.
constexpr uint64_t kNotHeld = ~0ull;

// Keys of a tile's topmost items: entry L folds the last L items drawn over the tile, from the top down.
void TopKeys(const std::vector<uint32_t>& drawn, const std::vector<uint64_t>& itemKeys,
             std::vector<uint64_t>& out) {
    out.assign(drawn.size() + 1, 0);
    uint64_t h = 1469598103934665603ull;
    out[0] = h;
    for (size_t l = 1; l <= drawn.size(); ++l) {
        h = (h ^ itemKeys[drawn[drawn.size() - l]]) * 1099511628211ull;
        h ^= h >> 31;
        out[l] = h;
    }
}

void DrawUiTiled(Painter& p, TextRenderer& text, const std::vector<engine::UiDrawItem>& list) {
    const int w = p.width(), h = p.height();
    const int cols = (w + kTile - 1) / kTile, rows = (h + kTile - 1) / kTile;
    if (cols <= 0 || rows <= 0) return;
    // Stage 1: each item's bounds and key, folded into the key of every tile under it.
    std::vector<engine::Rect> bounds(list.size(), engine::Rect{0, 0, 0, 0});
    std::vector<uint64_t> itemKeys(list.size(), 0);
    std::vector<uint64_t> keys(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
    std::vector<uint8_t> covered(keys.size(), 0);
    // The items that may touch each row of tiles, in drawing order: an area of one row draws only these.
    std::vector<std::vector<uint32_t>> inRow(static_cast<size_t>(rows));
    for (size_t i = 0; i < list.size(); ++i) {
        if (Transparent(list[i])) continue;  // its bounds stay empty
        ItemParts parts = PartsOf(list[i]);
        if (DrawsNothing(parts)) continue;
        bounds[i] = ItemBounds(text, list[i], parts);
        const engine::Rect& b = bounds[i];
        if (b.width <= 0 || b.height <= 0) continue;
        RowsTouched(b, rows, inRow, static_cast<uint32_t>(i));
        uint64_t key = ItemKey(list[i], parts);
        itemKeys[i] = key;
        int c0 = std::max(0, static_cast<int>(std::floor(b.x / kTile)));
        int c1 = std::min(cols - 1, static_cast<int>(std::floor((b.x + b.width) / kTile)));
        int r0 = std::max(0, static_cast<int>(std::floor(b.y / kTile)));
        int r1 = std::min(rows - 1, static_cast<int>(std::floor((b.y + b.height) / kTile)));
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                size_t t = static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c);
                keys[t] = (keys[t] ^ key) * 1099511628211ull;
                covered[t] = 1;
            }
        }
    }
    // Stage 2: what each tile does. A tile whose key is what the layer holds comes from the layer; one
    // whose key held since the last frame is drawn into the layer first; one that changes (bars over
    // moving bodies) is drawn straight onto the frame, as without the cache.
    Painter::TileKeys& kept = p.uiTiles();
    bool fresh = false;
    if (!p.TargetLayer(&kUiLayerId, fresh)) {
        DrawUi(p, text, list);
        return;
    }
    if (fresh || kept.cols != cols || kept.rows != rows) {
        kept.cols = cols;
        kept.rows = rows;
        kept.keys.assign(keys.size(), kNotHeld);
        kept.last.assign(keys.size(), kNotHeld);
        kept.cover.assign(keys.size(), Painter::kCoverSome);
        kept.topKeys.assign(keys.size(), kNotHeld);
        kept.lastTops.assign(keys.size(), {});
    }
    enum Action : uint8_t { kNone, kCopy, kCopyOpaque, kFill, kDirect };
    std::vector<uint8_t> action(keys.size(), kNone);
    for (size_t t = 0; t < keys.size(); ++t) {
        if (!covered[t]) {
            kept.keys[t] = keys[t];  // the layer's tile stays transparent
        } else if (keys[t] == kept.keys[t]) {
            action[t] = kCopy;
        } else if (keys[t] == kept.last[t]) {
            action[t] = kFill;
        } else {
            action[t] = kDirect;
        }
    }
    auto tileRect = [&](int r, int c0, int c1) {
        float y = static_cast<float>(r * kTile), x = static_cast<float>(c0 * kTile);
        return engine::Rect{x, y, std::min(static_cast<float>((c1 + 1) * kTile), static_cast<float>(w)) - x,
                            std::min(static_cast<float>(kTile), static_cast<float>(h) - y)};
    };
    // Whether item i draws anything over `area`, and the clip it is drawn with there.
    auto drawsOver = [&](uint32_t i, const engine::Rect& area, engine::Rect& clip) {
        engine::Rect part;
        clip = area;
        if (!Intersect(bounds[i], area, part)) return false;
        return !list[i].clipped || Intersect(list[i].clip, area, clip);
    };
    // Draws the items from `from` to before `to` (list places) over `area`, clipped to it.
    auto drawArea = [&](const engine::Rect& area, uint32_t from, uint32_t to) {
        for (uint32_t i : inRow[static_cast<size_t>(area.y / kTile)]) {
            engine::Rect clip;
            if (i < from || i >= to || !drawsOver(i, area, clip)) continue;
            p.SetClip(&clip);
            DrawItem(p, text, list[i]);
        }
        p.SetClip(nullptr);
    };
    constexpr uint32_t kAll = ~0u;
    constexpr uint64_t kSkip = ~0ull;
    // Runs of neighbouring tiles of one class in each row (tiles of class kSkip are left out).
    auto forRuns = [&](auto&& classOf, auto&& fn) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                size_t t = static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c);
                const uint64_t wanted = classOf(t);
                if (wanted == kSkip) continue;
                int end = c;
                while (end + 1 < cols && classOf(t + static_cast<size_t>(end + 1 - c)) == wanted) ++end;
                fn(tileRect(r, c, end), wanted);
                c = end;
            }
        }
    };
    auto ofAction = [&](uint8_t wanted) {
        return [&action, wanted](size_t t) -> uint64_t { return action[t] == wanted ? wanted : kSkip; };
    };
    // Stage 2b: a changing tile's topmost items that stayed as they were since the last frame (a
    // panel over moving bars) go into a second layer, drawn once and blended over what changes below.
    enum Top : uint8_t { kTopNone, kTopCopy, kTopFill };
    std::vector<uint8_t> top(keys.size(), kTopNone);
    std::vector<uint32_t> cut(keys.size(), kAll);  // a direct tile draws its items before this place
    std::vector<uint32_t> drawn;
    std::vector<uint64_t> topKeys;
    bool anyFill = false, anyTop = false;
    for (size_t t = 0; t < keys.size(); ++t) {
        if (action[t] != kDirect) {
            kept.lastTops[t].clear();
            continue;
        }
        const int r = static_cast<int>(t / static_cast<size_t>(cols)),
                  c = static_cast<int>(t % static_cast<size_t>(cols));
        const engine::Rect area = tileRect(r, c, c);
        drawn.clear();
        for (uint32_t i : inRow[static_cast<size_t>(r)]) {
            engine::Rect clip;
            if (drawsOver(i, area, clip)) drawn.push_back(i);
        }
        TopKeys(drawn, itemKeys, topKeys);
        const std::vector<uint64_t>& before = kept.lastTops[t];
        size_t still = 0;  // how many of the topmost items are as they were in the last frame
        while (still + 1 < topKeys.size() && still + 1 < before.size() &&
               topKeys[still + 1] == before[still + 1])
            ++still;
        size_t held = 0;  // how many topmost items the top layer holds for this tile
        for (size_t l = 1; l < topKeys.size() && kept.topKeys[t] != kNotHeld; ++l) {
            if (topKeys[l] == kept.topKeys[t]) held = l;
        }
        size_t use = 0;
        if (held > 0 && held >= still) {
            use = held;
            top[t] = kTopCopy;
        } else if (still > 0) {
            use = still;
            top[t] = kTopFill;
            kept.topKeys[t] = topKeys[use];
            anyFill = true;
        }
        if (use > 0) {
            cut[t] = drawn[drawn.size() - use];
            anyTop = true;
        }
        kept.lastTops[t].swap(topKeys);
    }
    // Stage 3: the layer's tiles that settled are drawn.
    std::vector<uint8_t> coverOf;
    forRuns(ofAction(kFill), [&](const engine::Rect& area, uint64_t) {
        p.ClearArea(area);
        drawArea(area, 0, kAll);
        p.Unpremultiply(&kUiLayerId, area, kTile, coverOf);
        size_t first = static_cast<size_t>(area.y / kTile) * static_cast<size_t>(cols) +
                       static_cast<size_t>(area.x / kTile);
        for (size_t k = 0; k < coverOf.size(); ++k) kept.cover[first + k] = coverOf[k];
    });
    p.EndLayer();
    // Stage 3b: the top layer's tiles that settled are drawn (all of them when the layer is new).
    if (anyFill) {
        bool made = false;
        if (!p.TargetLayer(&kUiTopLayerId, made)) {
            kept.topKeys.assign(keys.size(), kNotHeld);
            std::fill(top.begin(), top.end(), kTopNone);
            std::fill(cut.begin(), cut.end(), kAll);
            anyTop = false;
        } else {
            for (size_t t = 0; t < keys.size(); ++t) {
                if (top[t] == kTopCopy && made) top[t] = kTopFill;
                if (top[t] != kTopFill) {
                    if (made) kept.topKeys[t] = kNotHeld;
                    continue;
                }
                const int r = static_cast<int>(t / static_cast<size_t>(cols)),
                          c = static_cast<int>(t % static_cast<size_t>(cols));
                const engine::Rect area = tileRect(r, c, c);
                p.ClearArea(area);
                drawArea(area, cut[t], kAll);
                p.Unpremultiply(&kUiTopLayerId, area, kTile, coverOf);
            }
            p.EndLayer();
        }
    }
    for (size_t t = 0; t < keys.size(); ++t) {
        if (action[t] == kFill) action[t] = kCopy;
        if (action[t] == kCopy) {
            kept.keys[t] = keys[t];
            if (kept.cover[t] == Painter::kCoverFull) action[t] = kCopyOpaque;
            if (kept.cover[t] == Painter::kCoverNone) action[t] = kNone;
        }
        if (action[t] == kDirect) kept.keys[t] = kNotHeld;
    }
    kept.last = std::move(keys);
    // Stage 4: the frame gets the layer's tiles and the changing ones, with the top layer over those.
    forRuns(ofAction(kCopy),
            [&](const engine::Rect& area, uint64_t) { p.DrawLayer(&kUiLayerId, area, false); });
    forRuns(ofAction(kCopyOpaque),
            [&](const engine::Rect& area, uint64_t) { p.DrawLayer(&kUiLayerId, area, true); });
    forRuns([&](size_t t) -> uint64_t { return action[t] == kDirect ? cut[t] : kSkip; },
            [&](const engine::Rect& area, uint64_t to) { drawArea(area, 0, static_cast<uint32_t>(to)); });
    if (anyTop) {
        forRuns([&](size_t t) -> uint64_t { return top[t] != kTopNone ? 0 : kSkip; },
                [&](const engine::Rect& area, uint64_t) { p.DrawLayer(&kUiTopLayerId, area, false); });
    }
}

}  // namespace

void DrawUi(Painter& p, TextRenderer& text, const std::vector<engine::UiDrawItem>& list) {
    for (const engine::UiDrawItem& item : list) {
        p.SetClip(item.clipped ? &item.clip : nullptr);
        DrawItem(p, text, item);
    }
    p.SetClip(nullptr);
}

namespace {
// Renders a camera into its texture through a software renderer on a surface of that size.
void DrawIntoTexture(TextRenderer& text, const Camera& cam, bool rasterise) {
    engine::RenderTexture& rt = *cam.targetTexture;
    if (rt.width() <= 0 || rt.height() <= 0) return;
    SDL_Surface* surf =
        SDL_CreateRGBSurfaceWithFormat(0, rt.width(), rt.height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surf) return;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    if (r) {
        {
            Painter painter(r, rt.width(), rt.height());
            painter.SetRasterise(rasterise);
            painter.Clear(engine::Color::clear());
            DrawWorld(painter, text, cam, false);
            SDL_RenderPresent(r);
        }
        auto& px = rt.mutablePixels();
        const auto* src = static_cast<const uint8_t*>(surf->pixels);
        for (int y = 0; y < rt.height(); ++y) {
            std::copy_n(src + static_cast<size_t>(y) * surf->pitch, static_cast<size_t>(rt.width()) * 4,
                        px.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * rt.width() * 4));
        }
        SDL_DestroyRenderer(r);
    }
    SDL_FreeSurface(surf);
}
}  // namespace

void DrawUi(Painter& p, TextRenderer& text) {
    DrawUi(p, text, engine::Canvas::CollectDrawList());
}

void DrawFrame(Painter& p, TextRenderer& text) {
    std::vector<Camera*> cams = Camera::allCameras();
    // The frame starts black unless the first screen camera paints all of it in its colour.
    auto first = std::find_if(cams.begin(), cams.end(), [](const Camera* c) { return !c->targetTexture; });
    bool painted = false;
    if (first != cams.end() && (*first)->clearFlags == engine::CameraClearFlags::SolidColor) {
        engine::Rect v = (*first)->pixelRect();
        painted = v.x <= 0 && v.y <= 0 && v.x + v.width >= static_cast<float>(p.width()) &&
                  v.y + v.height >= static_cast<float>(p.height());
    }
    if (!painted) p.Clear(engine::Color::black());
    std::vector<engine::UiDrawItem> ui = engine::Canvas::CollectDrawList();
    // A texture camera draws only when the frame shows its texture (portraits in a panel).
    std::set<const engine::Texture*> shown;
    for (const engine::UiDrawItem& item : ui) {
        if (auto* raw = engine::detail::CastComponent<engine::RawImage>(item.graphic); raw && raw->texture)
            shown.insert(raw->texture.get());
    }
    for (Camera* c : cams) {
        if (c->targetTexture && shown.count(c->targetTexture.get())) DrawIntoTexture(text, *c, p.rasterise());
    }
    for (Camera* c : cams) {
        if (!c->targetTexture) DrawWorld(p, text, *c, true);
    }
    DrawUiTiled(p, text, ui);
    text.EndFrame();
    p.CollectGarbage();
}

}  // namespace render::detail
