// StoreScreens: the shop, the store manager, the bonus popups, the sandbox dialog and the purchase
// reveal wired to the lobby; the sandbox store installed over the game server's transport.
#pragma once

#include <memory>

#include "content/scenes/EquipmentScreens.h"
#include "content/ui/LobbyLayout.h"
#include "engine/services/BackendTransport.h"
#include "game/data/SaveManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/online/AdManager.h"
#include "game/online/InAppManager.h"
#include "game/ui/PanelShop.h"
#include "game/ui/PopupBonusPanel.h"
#include "game/ui/PopupSandboxPurchase.h"
#include "game/ui/ShopEffectManager.h"

namespace legion {

// The advertisement offers: the gold button on the battle screen, the offer popup's accept button,
// the speed popup's advertisement button, the controller's events and the test advertisement.
void WireAds(LobbyObjects& lobby, AdManager& ads);
// The sandbox advertisements (windowed play; unattended runs keep the stand-in that never loads, so
// a seed's battles stay the same), the fill rate from the stored setting "AdFillRate".
void InstallSandboxAds();

// The gold offer's multiplier of the stage-based sum.
inline constexpr int kAdGoldMultiplier = 2;

// Transient: valid while the scene is.
struct StoreObjects {
    PanelShop* shop = nullptr;
    PopupBonusPanel* bonus = nullptr;  // the first-purchase bonus
    PopupBonusPanel* alpha = nullptr;  // the one-off reset's compensation
    PopupSandboxPurchase* dialog = nullptr;
    ShopEffectManager* reveal = nullptr;
};

// The store and the receipt check of the sandbox: the device's store token from the stored settings,
// the prices from the Shop sheet's rows.
void InstallSandboxStore(std::shared_ptr<engine::BackendTransport> transport);

// Links the shop (panel 7) with `store`, the reveal (over the panels, under the hero popup), the bonus
// popups (the home screen's "BonusBtn"), the reset's shop side of `save`, the sandbox dialog and the
// daily reward (panel 15, the home screen's "DailyBtn").
StoreObjects WireStore(LobbyObjects& lobby, const EquipmentScreens& equipment, InAppManager& store,
                       SaveManager& save, ZRGameManager& flow);

}  // namespace legion
