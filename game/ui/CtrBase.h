// CtrBase: base of the screen controllers; registers itself with the controller holder when it wakes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace legion {

class CtrBase : public engine::Behaviour {
  public:
    // The first controller that woke; later controllers do not replace it.
    static inline engine::Ref<CtrBase> instance;

    // Becomes the instance when there is none, and the holder's current controller in every case.
    void Awake() override;
};

}  // namespace legion
