// ListRows: the small steps every lobby list repeats on its template copies: children by position,
// their components, rebinding a row's button, clearing a list.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"

namespace legion {

namespace listrows {

inline engine::Transform* ChildAt(engine::Transform* t, int i) {
    return t && i >= 0 && i < t->childCount() ? t->GetChild(i) : nullptr;
}

template <class T>
T* ComponentOf(engine::Transform* t) {
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

// One listener per copy: the old ones (of the template's source) are dropped.
inline void Rebind(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

// Destroys every child of a list's content object.
inline void Clear(engine::Transform* content) {
    if (!content) return;
    for (int i = content->childCount() - 1; i >= 0; --i) engine::Destroy(content->GetChild(i)->gameObject());
}

}  // namespace listrows

}  // namespace legion
