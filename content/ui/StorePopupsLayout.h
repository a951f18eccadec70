// StorePopupsLayout: the store's lobby popups: the first-purchase bonus, the one-off reset's
// compensation and the PvP tier reward (PopupBonusPanel), the sandbox store's purchase dialog, and the
// purchase reveal.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/PopupBonusPanel.h"
#include "game/ui/PopupSandboxPurchase.h"
#include "game/ui/PvpModePanel.h"
#include "game/ui/ShopEffectManager.h"

namespace legion {

// The first-purchase bonus: 1000 rubies, 100 gems, 30 stone and 2 weapon chests (no tickets).
inline constexpr int kBonusRubies = 1000, kBonusGems = 100, kBonusStone = 30, kBonusChests = 2;

// A reward popup "name" with its count rows (rubies, gems, stone, weapon chests, tickets), the
// description and an OK button that closes it.
PopupBonusPanel* BuildPopupBonusPanel(engine::Transform* popupRoot, const char* name, const char* title);
// The sandbox purchase dialog "PopupSandboxPurchase": title, product, price, the note that it is a
// test purchase, "ConfirmBtn" and "CancelBtn".
PopupSandboxPurchase* BuildPopupSandboxPurchase(engine::Transform* popupRoot);
// The PvP tier-reward popup "PopupPvpRank": "RankDesc", the badge holder "PvpImage" and the count rows
// a tier pays (rubies, gems, weapon chests, tickets); becomes `pvp`'s rewardRankPanel, and its OK
// button hides it (CloseRewardRankPanel).
PopupBonusPanel* BuildPopupPvpRank(engine::Transform* popupRoot, PvpModePanel& pvp);
// The reveal "ShopReveal" under the lobby canvas, just below its popups (so the result popups draw
// over it): five chests "Chest0".."Chest4" (each a tap area), five background glows, the look and
// burst templates, the result button "ResultBtn" and the close button "SkipBtn". `hide` is what the
// reveal hides meanwhile (the lobby's panels).
ShopEffectManager* BuildShopReveal(engine::Transform* lobbyCanvas, engine::Transform* beforeSibling,
                                   engine::GameObject* hide);

}  // namespace legion
