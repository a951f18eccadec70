// ChatLayout: the lobby's chat panel in the status bar, wired to PhotonChat.
#pragma once

#include "engine/core/Transform.h"
#include "game/online/PhotonChat.h"

namespace legion {

// Builds "ChatPanel" in the lobby's status bar, which stays above every lobby screen: the scrolling lines
// "Log" (its text "Log/Viewport/Content/Text"), the message field "Input", the size buttons "BtnBig" and
// "BtnSmall" and the inactive "BtnReconnect" over the field. Returns its PhotonChat.
PhotonChat* BuildChatPanel(engine::Transform* statusBar);

}  // namespace legion
