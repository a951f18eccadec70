// PopupTestAd: the provider's showing state each frame, the close button.
#include "game/ui/PopupTestAd.h"

#include <cmath>

#include "engine/services/SandboxAds.h"
#include "engine/services/Services.h"
#include "engine/text/Localization.h"

namespace legion {

namespace {
// Mirrors the sandbox advertisement's state into a window every frame and forwards the close
// button to it. The cast yields null for any other provider, and closing then does nothing.
engine::SandboxAds* Sandbox() {
    return dynamic_cast<engine::SandboxAds*>(&engine::Services::GetAds());
}
}  // namespace

void PopupTestAd::Update() {
    engine::SandboxAds* ads = Sandbox();
    engine::SandboxAds::Showing showing = ads ? ads->CurrentShow() : engine::SandboxAds::Showing{};
    if (window && window->activeSelf() != showing.active) window->SetActive(showing.active);
    if (showing.active && countdown) {
        // Rounded up, so 4.2 seconds left reads 5 and the last fraction reads 1 rather than 0.
        int seconds = static_cast<int>(std::ceil(showing.secondsLeft));
        countdown->SetText(engine::Localization::Get("TestAdCountdown") + std::to_string(seconds));
    }
}

void PopupTestAd::Close() {
    if (engine::SandboxAds* ads = Sandbox()) ads->CloseShowing();
}

}  // namespace legion
