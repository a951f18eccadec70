// RankLayout: the ranking screen (lobby panel) and the player profile popup, wired to PanelRank and
// UserInfoPanel.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/PanelRank.h"
#include "game/ui/UserInfoPanel.h"

namespace legion {

// Builds "PanelRank" under the lobby's panel root: three tab buttons "Tab0".."Tab2" (their "Text" is
// textTap, the button itself menuTransform) with the marker "Focus", three scroll views "List0".."List2"
// (listRect is each one's content), per tab a "Top" button (buttonList, the top ten) and a "Mine"
// button (menuList, around the player), and the inactive row template "RankSlot": children 0 "Rank",
// 1 "Badge", 2 "Name", 3 "Note", 4 "Value".
PanelRank* BuildPanelRank(engine::Transform* panelRoot);

// Builds "UserInfoPanel" (inactive) under the popup root: "Window" with the name, level, grade, two
// progress lines, the castle's picture, name and level, the hero card row "Heroes" and the inactive
// card template "HeroSlot" (0 "Frame" with the portrait as its child 3, 1 "Lv", 2 "Grade" with "Text").
UserInfoPanel* BuildUserInfoPanel(engine::Transform* popupRoot);

}  // namespace legion
