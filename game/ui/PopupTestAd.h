// PopupTestAd: the sandbox advertisement on the screen: a full-screen test advertisement with its
// countdown and a close button that ends it early (without its reward).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace legion {

class PopupTestAd : public engine::Behaviour {
  public:
    // Scene values: the advertisement's window (shown while one plays) and its countdown.
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::Text> countdown;

    // Follows the sandbox provider: shown exactly while its advertisement plays.
    void Update() override;
    // The close button.
    void Close();
};

}  // namespace legion
