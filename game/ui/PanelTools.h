// PanelTools: small helpers the equipment and hero panels share: named parts, showing, rebinding, pop-ins.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace legion {

namespace paneltools {

// A descendant by name or path ("Window/Title"); nullptr when absent or without a root.
inline engine::GameObject* Named(const engine::GameObject* root, std::string_view path) {
    engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

template <class T>
T* NamedComponent(const engine::GameObject* root, std::string_view path) {
    engine::GameObject* go = Named(root, path);
    return go ? go->GetComponent<T>() : nullptr;
}

// The first label in the subtree of root's child `index` (a button's cost text on its third
// child), or nullptr.
inline engine::Text* ChildText(const engine::GameObject* root, int index) {
    if (!root || index < 0 || index >= root->transform()->childCount()) return nullptr;
    return root->transform()->GetChild(index)->gameObject()->GetComponentInChildren<engine::Text>(true);
}

inline void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Destroys every child, last first.
inline void DestroyChildren(engine::GameObject* parent) {
    if (!parent) return;
    engine::Transform* t = parent->transform();
    for (int i = t->childCount() - 1; i >= 0; --i) engine::Destroy(t->GetChild(i)->gameObject());
}

// Replaces the button's listeners by `action` (none: only removes them).
inline void Rebind(engine::Button* button, std::function<void()> action = {}) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    if (action) button->onClick.AddListener(std::move(action));
}

// The popup opening: running tweens stopped, scale `from`, then an elastic scale to `to` over
// `seconds` of real time (a paused or sped-up battle does not change it).
inline void PopIn(engine::Transform* t, float from, float to, float seconds) {
    if (!t) return;
    engine::Tweens::Kill(t);
    t->SetLocalScale({from, from, from});
    engine::Tweens::Scale(t, to, seconds)->SetEase(engine::Ease::OutElastic)->SetUpdate(true);
}

}  // namespace paneltools

}  // namespace legion
