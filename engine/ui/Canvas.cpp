// Canvas scaling, the layout pass and the draw list; canvas groups; graphics and images.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/ScratchStack.h"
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

// The children to walk into, copied (hooks of the passes may re-parent) into a buffer kept for each
// depth of the walks, so that a walk allocates nothing once the buffers have grown. Buffers are used
// as a stack, so a walk started inside another takes the levels below it.
class ChildrenOf {
  public:
    explicit ChildrenOf(const Transform* t) : list_(Levels().Take()) {
        list_->assign(t->children().begin(), t->children().end());
    }
    std::vector<Transform*>::const_iterator begin() const { return list_->cbegin(); }
    std::vector<Transform*>::const_iterator end() const { return list_->cend(); }

  private:
    static detail::ScratchStack<Transform*>& Levels() {
        static detail::ScratchStack<Transform*> levels;
        return levels;
    }
    detail::ScratchStack<Transform*>::Lease list_;
};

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

// Kinds of part the walk looks for besides the rect.
enum WalkKind : uint8_t { kGroup = 1, kGraphic = 2, kSelectable = 4, kMask = 8 };

// The kinds an element's object holds (destroyed parts too until they leave: the walk checks those
// itself), found again whenever the object's list of parts changed. Without a rect: all kinds.
uint8_t WalkKinds(const GameObject* go, const RectTransform* rt) {
    if (!rt) return kGroup | kGraphic | kSelectable | kMask;
    RectTransform::WalkNote& note = rt->walkNote();
    if (note.known && note.version == go->componentsVersion()) return note.kinds;
    uint8_t kinds = 0;
    for (const auto& c : go->components()) {
        if (detail::CastComponent<CanvasGroup>(c.get())) kinds |= kGroup;
        if (detail::CastComponent<Graphic>(c.get())) kinds |= kGraphic;
        if (detail::CastComponent<Selectable>(c.get())) kinds |= kSelectable;
        if (detail::CastComponent<RectMask2D>(c.get())) kinds |= kMask;
    }
    note = {true, go->componentsVersion(), kinds};
    return kinds;
}

void Visit(Transform* t, float scale, VisitState st, std::vector<UiDrawItem>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    RectTransform* rt = go->GetComponent<RectTransform>();
    const uint8_t kinds = WalkKinds(go, rt);
    if (kinds & kGroup)
        ForEachComponent<CanvasGroup>(go, [&](CanvasGroup* g) {
            if (!g->enabled()) return;
            if (g->ignoreParentGroups) {
                st.alpha = 1;
                st.blocks = true;
            }
            st.alpha *= g->alpha;
            st.blocks = st.blocks && g->blocksRaycasts;
        });
    CanvasMatrix matrix;
    matrix.rt = rt;
    matrix.parent = st.parent;
    if (rt) {
        if (kinds & kGraphic)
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
                if (kinds & kSelectable)
                    ForEachComponent<Selectable>(go, [&](Selectable* sel) {
                        if (sel->targetGraphic.get() == gr && !sel->IsInteractable())
                            item.tint = sel->disabledColor;
                    });
                out.push_back(item);
            });
        if ((kinds & kMask) && EnabledComponent<RectMask2D>(go)) {
            Rect r = rt->ScreenRect();
            st.clip = st.clipped ? Intersect(st.clip, r) : r;
            st.clipped = true;
        }
    }
    st.parent = &matrix;
    for (Transform* c : ChildrenOf(t)) Visit(c, scale, st, out);
}

}  // namespace

namespace {

// A fitter or group the walks above would reach, with the root canvas they would reach it from and its
// place in the tree: the sibling index at each level from that root down.
template <class T>
struct Reached {
    T* part;
    const Transform* root;
    std::vector<int> path;
};

// The parts the walks call: for each active object under a canvas, its first enabled T (the registry
// holds every T on active objects, disabled ones included), reached from its topmost canvas.
template <class T>
std::vector<Reached<T>> Reachable() {
    std::vector<Reached<T>> out;
    for (const detail::TypedComponent& e : detail::RegisteredComponents(detail::RegistrySlotOf<T>())) {
        if (!detail::FoundByFind(e.component)) continue;
        const GameObject* g = e.component->gameObject();
        if (EnabledComponent<T>(g) != static_cast<T*>(e.typed)) continue;
        const Transform* top = nullptr;
        for (const Transform* t = g->transform(); t; t = t->parent()) {
            if (t->GetComponent<Canvas>()) top = t;
        }
        if (!top) continue;
        Reached<T> r{static_cast<T*>(e.typed), top, {}};
        for (const Transform* t = g->transform(); t != top; t = t->parent())
            r.path.push_back(t->GetSiblingIndex());
        std::reverse(r.path.begin(), r.path.end());
        out.push_back(std::move(r));
    }
    return out;
}

// Walk order under one root: parents before children (a prefix first), or children before parents;
// siblings in order.
template <class T>
void SortAsWalked(std::vector<Reached<T>>& parts, bool childrenFirst) {
    std::sort(parts.begin(), parts.end(), [&](const Reached<T>& a, const Reached<T>& b) {
        auto [ia, ib] = std::mismatch(a.path.begin(), a.path.end(), b.path.begin(), b.path.end());
        if (ia != a.path.end() && ib != b.path.end()) return *ia < *ib;
        return childrenFirst ? a.path.size() > b.path.size() : a.path.size() < b.path.size();
    });
}

}  // namespace

// The walks visit every element of every canvas; the fitters and groups they call are few, so the
// pass finds them through the type registries instead and calls them in the walks' order. Fitting and
// laying out change sizes and places only, never which parts the walks would reach, nor where.
void Canvas::ForceUpdateCanvases() {
    auto fitters = Reachable<ContentSizeFitter>();
    SortAsWalked(fitters, true);
    auto groups = Reachable<LayoutGroup>();
    SortAsWalked(groups, false);
    for (Canvas* c : RootCanvases()) {
        for (auto& f : fitters) {
            if (f.root == c->transform()) f.part->Fit();
        }
        for (auto& g : groups) {
            if (g.root == c->transform()) g.part->SetLayout();
        }
    }
}

void uidetail::ForceUpdateCanvasesByWalk() {
    for (Canvas* c : Canvas::RootCanvases()) {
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
