// CastleHudLayout: the castles' hit-point bars and texts, level, name and experience, the slot button and the
// level-up panel, and the anchors of the PvP rank badge.
#pragma once

#include "engine/core/Transform.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/CastleManager.h"

namespace legion {

// Builds a band below the status bar of `canvasRoot` (the 1920x1080 lobby canvas): "PlayerCastle"
// and "EnemyCastle" (each a "Bar" slider and a "Text"), "Level", "Name", "Exp" (a "Bar" and a
// "Text"), and "GridBtn" (child 0 its caption, child 1 the price label) bound to GridUp; and the
// level-up panel "LevelUpPanel" under `popupRoot` with its reward row and an OK button. Hands every
// element to `hp` and `castles`.
void BuildCastleHud(engine::Transform* canvasRoot, engine::Transform* popupRoot, CastleHPUpdater& hp,
                    CastleManager& castles);
// The PvP rank badge's anchor "PvpBadge" on a lobby panel that shows over the band (`screen` is the
// panel's object): the badge lies in the band between the player's name and the enemy castle's bar.
engine::GameObject* BuildPvpBadgeAnchor(engine::Transform* screen);

}  // namespace legion
