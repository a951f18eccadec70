// PopupKeys: the top popup is found from the top layer down, each layer from its last child.
#include "game/ui/PopupKeys.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace legion {

namespace {

// A popup is anything shown with a control in it; objects without one (managers) are not popups.
bool HoldsControl(engine::GameObject* go) {
    return !go->GetComponentsInChildren<engine::Selectable>().empty();
}

}  // namespace

engine::GameObject* PopupKeys::TopPopup() const {
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        engine::GameObject* root = layer->get();
        if (!root || !root->activeInHierarchy()) continue;
        engine::Transform* t = root->transform();
        for (int i = t->childCount() - 1; i >= 0; --i) {
            engine::GameObject* child = t->GetChild(i)->gameObject();
            if (child->activeInHierarchy() && HoldsControl(child)) return child;
        }
    }
    return nullptr;
}

bool PopupKeys::Press(engine::GameObject* popup, PopupKeyRole::Role role) {
    if (!popup) return false;
    for (PopupKeyRole* r : popup->GetComponentsInChildren<PopupKeyRole>()) {
        if (r->role != role || !r->gameObject()->activeInHierarchy()) continue;
        auto* button = r->gameObject()->GetComponent<engine::Button>();
        if (!button || !button->IsInteractable()) continue;
        button->Press();
        return true;
    }
    return false;
}

void PopupKeys::Update() {
    bool escape = engine::Input::GetKeyDown(engine::KeyCode::Escape);
    bool enter = engine::Input::GetKeyDown(engine::KeyCode::Return);
    if (!escape && !enter) return;
    engine::GameObject* top = TopPopup();
    if (escape) Press(top, PopupKeyRole::Role::Close);
    if (enter) Press(top, PopupKeyRole::Role::Confirm);
}

}  // namespace legion
