// EventSystem: hit testing over the canvases' draw lists and delivery of pointer events.
#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Turns injected pointer, scroll, text and key input into handler calls on UI objects, within the
// call that injects it. A point is tested against the canvas draw list from its end backwards, and
// press, click, drag and scroll events then look from the hit object upward for a handler. A press
// spans several calls: down records the press and drag targets, moves may turn it into a drag, and
// up delivers release, click and drag end before clearing that state. Targets needed later are
// kept in Ref members and read again after handlers run, because a handler may destroy them. The
// pointer callbacks share one PointerEventData, so its fields are set before each delivery.
Ref<EventSystem> EventSystem::current;

namespace {

// Enabled components of `go` that implement handler H.
template <class H>
std::vector<H*> Handlers(GameObject* go) {
    std::vector<H*> out;
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) return out;
    for (auto& c : go->components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        // For a Behaviour the enabled flag is not enough; isActiveAndEnabled() must hold too.
        // Other components pass on enabled() alone.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) out.push_back(h);
    }
    return out;
}

// Calls fn on every handler of `go`; handlers may destroy objects, so each is re-checked.
template <class H, class Fn>
bool Execute(GameObject* go, Fn fn) {
    auto hs = Handlers<H>(go);
    Ref<GameObject> keep(go);
    for (H* h : hs) {
        if (!keep) break;
        // The handler interfaces do not derive from Component, so a cross-cast is needed to reach
        // IsAlive().
        auto* comp = dynamic_cast<Component*>(h);
        if (comp && !comp->IsAlive()) continue;
        fn(*h);
    }
    return !hs.empty();
}

// The first object from `go` upward with a handler for H.
template <class H>
GameObject* HandlerInHierarchy(GameObject* go) {
    // An object whose handlers are all disabled counts as having none, so the search moves on to
    // its parent.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        if (!Handlers<H>(t->gameObject()).empty()) return t->gameObject();
    }
    return nullptr;
}

// Delivers to the nearest object with a handler and stops there; ancestors above it are not
// called. Returns that object, or nullptr when the chain has no handler and fn never ran.
template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* go, Fn fn) {
    GameObject* target = HandlerInHierarchy<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}

// The clip rect is compared in screen pixels, while the element's own rect is tested in local
// space, so rotated and scaled elements are hit correctly. A transform without an inverse, such as
// a zero scale, cannot be hit. Edges count as inside: x = -50 with width 100 accepts local x from
// -50 to 50.
bool Inside(const UiDrawItem& item, Vec2 px) {
    if (item.clipped && !item.clip.Contains(px)) return false;
    bool ok = false;
    Affine2 inv = item.toScreen.Inverse(&ok);
    if (!ok) return false;
    Vec2 local = inv.Apply(px);
    RectTransform* rt = item.graphic->rectTransform();
    Rect r = rt->rect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

}  // namespace

void EventSystem::OnEnable() {
    current = this;
}

void EventSystem::OnDisable() {
    // Clears only its own registration, so disabling an older system does not drop one enabled
    // after it.
    if (current.get() == this) current = nullptr;
}

GameObject* EventSystem::RaycastTop(Vec2 px) const {
    auto items = Canvas::CollectDrawList();
    // Later items are drawn on top, so the walk runs backwards and the first match is the topmost.
    // Items that take no raycasts are skipped, which lets the pointer reach what lies beneath
    // them.
    for (size_t i = items.size(); i-- > 0;) {
        const UiDrawItem& it = items[i];
        if (!it.graphic->raycastTarget || !it.blocksRaycasts) continue;
        if (Inside(it, px)) return it.graphic->gameObject();
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    return RaycastTop(Input::mousePosition()) != nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selected_.get() == go) return;
    GameObject* old = selected_.get();
    // Stored before OnDeselect runs, so a handler that asks for the selection already sees the new
    // one. InputField depends on this to avoid clearing the new selection while it loses focus.
    selected_ = go;
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // An OnDeselect handler may have selected something else; OnSelect is then not sent for the
    // outdated target.
    if (go && selected_.get() == go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

// Exit goes to the old chain and enter to the new one, up to their common ancestor.
void EventSystem::UpdateHover(GameObject* hit) {
    GameObject* old = hover_.get();
    if (old == hit) return;
    Transform* common = nullptr;
    if (old && hit) {
        for (Transform* a = old->transform(); a && !common; a = a->parent()) {
            // Going from A/B to its sibling A/C makes A the common ancestor: B gets exit, C gets
            // enter and A gets neither. Without a common ancestor both chains run to their roots.
            if (hit->transform() == a || hit->transform()->IsChildOf(a)) common = a;
        }
    }
    // Set before the exit calls, so exit handlers already see the newly entered object here.
    data_.pointerEnter = hit;
    for (Transform* t = old ? old->transform() : nullptr; t && t != common; t = t->parent()) {
        Execute<IPointerExitHandler>(t->gameObject(),
                                     [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
    }
    hover_ = hit;
    std::vector<GameObject*> chain;
    for (Transform* t = hit ? hit->transform() : nullptr; t && t != common; t = t->parent())
        chain.push_back(t->gameObject());
    for (GameObject* g : chain) {
        Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
    }
}

void EventSystem::InjectPointerMove(Vec2 px) {
    Input::SetPointerPosition(px);
    // The delta must be taken before the stored position is overwritten.
    data_.delta = px - data_.position;
    data_.position = px;
    GameObject* hit = RaycastTop(px);
    data_.pointerCurrentRaycast = hit;
    UpdateHover(hit);
    if (pressed_) ProcessDrag();
}

void EventSystem::ProcessDrag() {
    GameObject* drag = drag_.get();
    if (!drag) return;
    if (!data_.dragging) {
        Vec2 d = data_.position - data_.pressPosition;
        // With the default threshold of 10, a move of (6, 7) is about 9.2 pixels and is ignored,
        // while (6, 8) is exactly 10 and starts the drag. Once dragging is set the distance is not
        // tested again, so moving back does not end it.
        if (d.Length() < pixelDragThreshold) return;
        data_.dragging = true;
        data_.pointerDrag = drag;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        // A drag taken by another object (a list under a button) cancels the press and its click.
        if (press_.get() && press_.get() != drag) {
            Execute<IPointerUpHandler>(press_.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
            data_.eligibleForClick = false;
            press_ = nullptr;
            data_.pointerPress = nullptr;
        }
    }
    // Read again because OnBeginDrag may have destroyed the object. The move that starts a drag
    // also delivers the first OnDrag.
    if (drag_.get()) Execute<IDragHandler>(drag_.get(), [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::InjectPointerDown(Vec2 px) {
    // A second down without an up first finishes the earlier press, so its target still gets its
    // release and drag end.
    if (pressed_) InjectPointerUp(data_.position);
    if (!(data_.position == px)) InjectPointerMove(px);
    Input::SetPointerPosition(px);
    Input::SetPointerButton(0, true);
    GameObject* hit = RaycastTop(px);
    data_.position = px;
    data_.delta = {};
    data_.pressPosition = px;
    data_.pointerCurrentRaycast = hit;
    data_.eligibleForClick = true;
    data_.dragging = false;
    UpdateHover(hit);
    pressed_ = true;

    GameObject* pressTarget =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    // An object that handles only clicks still becomes the press target; otherwise the release
    // would have nothing to click.
    if (!pressTarget) pressTarget = HandlerInHierarchy<IPointerClickHandler>(hit);
    press_ = pressTarget;
    rawPress_ = hit;
    data_.pointerPress = pressTarget;
    data_.rawPointerPress = hit;

    // A press on something that cannot be selected clears the selection (ends text editing).
    GameObject* sel = HandlerInHierarchy<ISelectHandler>(hit);
    // The search goes upward, so pressing a child of the selected object keeps the selection.
    if (sel != selected_.get()) SetSelectedGameObject(sel);

    // Found separately from the press target, so a button inside a list can take the press while
    // the list takes the drag.
    drag_ = HandlerInHierarchy<IDragHandler>(hit);
    data_.pointerDrag = drag_.get();
    if (drag_.get()) {
        Execute<IInitializePotentialDragHandler>(
            drag_.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
    }
}

void EventSystem::InjectPointerUp(Vec2 px) {
    // Brings the drag to the release point before it ends.
    if (!(data_.position == px)) InjectPointerMove(px);
    Input::SetPointerPosition(px);
    Input::SetPointerButton(0, false);
    // An up without a press updates Input but sends no release or click.
    if (!pressed_) return;
    GameObject* hit = RaycastTop(px);
    data_.position = px;
    data_.pointerCurrentRaycast = hit;
    GameObject* press = press_.get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* clickTarget = HandlerInHierarchy<IPointerClickHandler>(hit);
    // A click needs the release to land on the pressed object or a descendant whose nearest click
    // handler is that object. press_ is read again because OnPointerUp may have destroyed it.
    if (press && press == clickTarget && data_.eligibleForClick && press_.get()) {
        data_.clickCount = 1;
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging && drag_.get()) {
        Execute<IEndDragHandler>(drag_.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    // Cleared last, so the release, click and drag end handlers can still read the press data.
    ClearPress();
}

void EventSystem::ClearPress() {
    pressed_ = false;
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress = data_.rawPointerPress = data_.pointerDrag = nullptr;
    press_ = rawPress_ = drag_ = nullptr;
}

void EventSystem::InjectClick(Vec2 px) {
    InjectPointerMove(px);
    InjectPointerDown(px);
    InjectPointerUp(px);
}

bool EventSystem::InjectClickOn(const GameObject* element) {
    if (!element || !element->IsAlive() || !element->activeInHierarchy()) {
        Debug::LogWarning("EventSystem: cannot tap '{}': not active", element ? element->name : "none");
        return false;
    }
    auto* rt = element->GetComponent<RectTransform>();
    if (!rt) {
        Debug::LogWarning("EventSystem: cannot tap '{}': not a UI element", element->name);
        return false;
    }
    Canvas::ForceUpdateCanvases();
    Rect r = rt->ScreenRect();
    Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    GameObject* hit = RaycastTop(centre);
    // A hit on a descendant, such as a button's label, is accepted because events travel up from
    // it.
    if (!hit || !(hit == element || hit->transform()->IsChildOf(element->transform()))) {
        Debug::LogWarning("EventSystem: cannot tap '{}': covered by '{}'", element->name,
                          hit ? hit->name : "nothing");
        return false;
    }
    InjectClick(centre);
    return true;
}

void EventSystem::InjectDrag(Vec2 from, Vec2 to, int steps) {
    steps = steps < 1 ? 1 : steps;
    InjectPointerMove(from);
    InjectPointerDown(from);
    for (int i = 1; i <= steps; ++i) {
        // With 5 steps from x = 0 to x = 100 the moves land on 20, 40, 60, 80 and 100. Raising
        // steps to at least 1 avoids a division by zero.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        InjectPointerMove(from + (to - from) * t);
    }
    InjectPointerUp(to);
}

void EventSystem::InjectScroll(Vec2 px, Vec2 steps) {
    if (!(data_.position == px)) InjectPointerMove(px);
    Input::AddScroll(steps);
    data_.scrollDelta = steps;
    ExecuteHierarchy<IScrollHandler>(RaycastTop(px), [&](IScrollHandler& h) { h.OnScroll(data_); });
    // Reset so that later pointer events do not carry this scroll.
    data_.scrollDelta = {};
}

void EventSystem::InjectText(const std::string& utf8) {
    Input::AddText(utf8);
    // Goes to the selected object only, without searching its parents; with no selection just
    // Input receives the text.
    Execute<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::InjectKey(KeyCode key) {
    Input::AddKey(key);
    Execute<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnKey(key); });
}

}  // namespace engine
