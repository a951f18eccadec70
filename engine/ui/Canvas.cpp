// Canvas scaling, the layout pass and the draw list; canvas groups; graphics and images.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/visual/Sprite.h"

namespace engine {

// ---- Canvas ----

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

float Canvas::scaleFactor() const {
    if (screenMatchMode == ScreenMatchMode::ConstantPixelSize) return 1.0f;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float sw = w / referenceResolution.x, sh = h / referenceResolution.y;
    if (screenMatchMode == ScreenMatchMode::Expand) return std::min(sw, sh);
    if (screenMatchMode == ScreenMatchMode::Shrink) return std::max(sw, sh);
    float lw = std::log2(sw), lh = std::log2(sh);
    float m = mathf::Clamp01(matchWidthOrHeight);
    return std::pow(2.0f, lw + (lh - lw) * m);
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (t->GetComponent<Canvas>()) return false;
    }
    return true;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        if (c->enabled() && c->isRootCanvas()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

namespace {

// Calls fn for each live T of g in attach order, without building a list (the passes below run over
// every element of every canvas each drawn frame).
template <class T, class Fn>
void ForEachComponent(const GameObject* g, Fn fn) {
    for (const auto& c : g->components()) {
        if (!c->IsAlive()) continue;
        if (T* t = detail::CastComponent<T>(c.get())) fn(t);
    }
}

template <class T>
T* EnabledComponent(const GameObject* g) {
    for (const auto& c : g->components()) {
        if (!c->IsAlive()) continue;
        if (T* t = detail::CastComponent<T>(c.get()); t && t->enabled()) return t;
    }
    return nullptr;
}

// The children to walk into, copied: hooks of the passes may re-parent.
std::vector<Transform*> ChildrenOf(const Transform* t) {
    return t->children().empty() ? std::vector<Transform*>{} : std::vector<Transform*>(t->children());
}

// Sizes first (children before parents), so that a fitted content sees its children's sizes.
void FitPass(Transform* t) {
    if (!t->gameObject()->activeInHierarchy()) return;
    for (Transform* c : ChildrenOf(t)) FitPass(c);
    if (auto* f = EnabledComponent<ContentSizeFitter>(t->gameObject())) f->Fit();
}

// Positions next (parents before children).
void LayoutPass(Transform* t) {
    if (!t->gameObject()->activeInHierarchy()) return;
    if (auto* g = EnabledComponent<LayoutGroup>(t->gameObject())) g->SetLayout();
    for (Transform* c : ChildrenOf(t)) LayoutPass(c);
}

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A visited element's canvas matrix and size, worked out when first asked for from its parent's, so
// a walk down the tree works out each element once instead of once per element below it.
struct CanvasMatrix {
    const RectTransform* rt = nullptr;  // none: the element has no rect, so its children have no parent rect
    const CanvasMatrix* parent = nullptr;
    mutable bool known = false;
    mutable RectTransform::ParentRect self;
    const RectTransform::ParentRect* Get() const {
        if (!rt) return nullptr;
        if (!known) {
            const RectTransform::ParentRect* up = parent ? parent->Get() : nullptr;
            self = rt->FiguresWithin(up);
            known = true;
        }
        return &self;
    }
};

struct VisitState {
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    const CanvasMatrix* parent = nullptr;
};

void Visit(Transform* t, float scale, VisitState st, std::vector<UiDrawItem>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    ForEachComponent<CanvasGroup>(go, [&](CanvasGroup* g) {
        if (!g->enabled()) return;
        if (g->ignoreParentGroups) {
            st.alpha = 1;
            st.blocks = true;
        }
        st.alpha *= g->alpha;
        st.blocks = st.blocks && g->blocksRaycasts;
    });
    RectTransform* rt = go->GetComponent<RectTransform>();
    CanvasMatrix matrix;
    matrix.rt = rt;
    matrix.parent = st.parent;
    if (rt) {
        ForEachComponent<Graphic>(go, [&](Graphic* gr) {
            if (!gr->enabled()) return;
            UiDrawItem item;
            item.graphic = gr;
            const RectTransform::ParentRect* here = matrix.Get();
            item.toScreen = Affine2::Scale({scale, scale}) * here->toCanvas;
            item.rect = {-rt->pivot->x * here->size.x, -rt->pivot->y * here->size.y, here->size.x,
                         here->size.y};
            item.alpha = st.alpha;
            item.clipped = st.clipped;
            item.clip = st.clip;
            item.blocksRaycasts = st.blocks;
            ForEachComponent<Selectable>(go, [&](Selectable* sel) {
                if (sel->targetGraphic.get() == gr && !sel->IsInteractable()) item.tint = sel->disabledColor;
            });
            out.push_back(item);
        });
        if (EnabledComponent<RectMask2D>(go)) {
            Rect r = rt->ScreenRect();
            st.clip = st.clipped ? Intersect(st.clip, r) : r;
            st.clipped = true;
        }
    }
    st.parent = &matrix;
    for (Transform* c : ChildrenOf(t)) Visit(c, scale, st, out);
}

}  // namespace

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvases()) {
        FitPass(c->transform());
        LayoutPass(c->transform());
    }
}

UiEvent<>& Canvas::willRenderCanvases() {
    // Never destroyed: components that leave after static destruction still disconnect safely.
    static UiEvent<>* listeners = new UiEvent<>();
    return *listeners;
}

void Canvas::SendWillRenderCanvases() {
    willRenderCanvases().Invoke();
}

std::vector<UiDrawItem> Canvas::CollectDrawList() {
    SendWillRenderCanvases();
    ForceUpdateCanvases();
    std::vector<UiDrawItem> out;
    for (Canvas* c : RootCanvases()) Visit(c->transform(), c->scaleFactor(), VisitState{}, out);
    return out;
}

Vec2 Canvas::ScreenToCanvas(Vec2 px) {
    auto roots = RootCanvases();
    float s = roots.empty() ? static_cast<float>(Screen::width()) / 1920.0f : roots.front()->scaleFactor();
    return s > 0 ? px / s : px;
}

// ---- CanvasGroup ----

namespace {
template <class Fn>
void ForEachGroup(const GameObject* go, Fn fn) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            fn(*g);
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1;
    ForEachGroup(go, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

// ---- Graphic, Image ----

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->rootCanvas() : GetComponentInParent<Canvas>();
}

float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::EffectiveAlpha(gameObject());
}

Rect Image::DrawRect(Rect r) const {
    if (preserveAspect && sprite && !sprite->missing() && sprite->width() > 0 && sprite->height() > 0) {
        float sa = sprite->width() / sprite->height();
        float ra = r.height > 0 ? r.width / r.height : sa;
        if (ra > sa) {
            float w = r.height * sa;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            float h = sa > 0 ? r.width / sa : r.height;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }
    if (type == ImageType::Filled) {
        float f = mathf::Clamp01(fillAmount);
        if (fillMethod == FillMethod::Vertical) {
            float h = r.height * f;
            r = fillOrigin == 1 ? Rect{r.x, r.y + r.height - h, r.width, h} : Rect{r.x, r.y, r.width, h};
        } else {
            // Radial fills are drawn as horizontal bars (the game only fills bars).
            float w = r.width * f;
            r = fillOrigin == 1 ? Rect{r.x + r.width - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height};
        }
    }
    return r;
}

Rect Image::SpriteUv() const {
    if (type != ImageType::Filled) return {0, 0, 1, 1};
    float f = mathf::Clamp01(fillAmount);
    if (fillMethod == FillMethod::Vertical) {
        // v runs from the top of the sprite.
        return fillOrigin == 1 ? Rect{0, 0, 1, f} : Rect{0, 1 - f, 1, f};
    }
    return fillOrigin == 1 ? Rect{1 - f, 0, f, 1} : Rect{0, 0, f, 1};
}

}  // namespace engine
