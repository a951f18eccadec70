// PopupMsgLayout: one message popup (advertisement reward, review prompt, arena entry or exit note).
#pragma once

#include <string>

#include "engine/core/Transform.h"
#include "game/ui/PopupMsg.h"

namespace legion {

// The terms of one popup's static texts.
struct PopupMsgTexts {
    std::string title;   // infoName until a caller writes it
    std::string desc;    // infoDesc until a caller writes it
    std::string button;  // the action button's caption
};

// Builds `name` (inactive, full canvas, taking taps) under `parent`: "Window" with "Title" (infoName),
// "Img" (infoImg), "Desc" (infoDesc), "Reward" holding "GoldImg" (goldImg) and "Text" (rewardText),
// "Btn" (btn; its action is the caller's) and "CloseBtn" (ClosePanel).
PopupMsg* BuildPopupMsg(engine::Transform* parent, const std::string& name, const PopupMsgTexts& texts);

}  // namespace legion
