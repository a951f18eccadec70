// ChatLayout: the lobby's chat panel on the home screen, wired to PhotonChat.
#pragma once

#include "engine/core/Transform.h"
#include "game/online/PhotonChat.h"

namespace legion {

// Builds "ChatPanel" at the home screen's foot, beside the menu column: the scrolling lines "Log"
// (its text "Log/Viewport/Content/Text"), the message field "Input", the size buttons "BtnBig" and
// "BtnSmall" and the inactive "BtnReconnect" over the field. Returns its PhotonChat.
PhotonChat* BuildChatPanel(engine::Transform* homePanel);

}  // namespace legion
