// FieldViewParts: showing the field's parts by the camera's view.
#include "game/ui/FieldViewParts.h"

#include "game/battle/DragManager.h"

namespace legion {

void FieldViewParts::LateUpdate() {
    bool field = !DragManager::instance || DragManager::isField;
    for (const engine::Ref<engine::GameObject>& part : parts) {
        if (part && part->activeSelf() != field) part->SetActive(field);
    }
}

}  // namespace legion
