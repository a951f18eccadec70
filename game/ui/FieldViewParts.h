// FieldViewParts: lobby parts that belong to the field view (the castle bars), hidden in the town view.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace legion {

// Each frame, after the camera controller has decided the view: the parts show while the camera
// shows the field (or while the scene has no camera controller) and hide while it shows the town.
class FieldViewParts : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> parts;

    void LateUpdate() override;
};

}  // namespace legion
