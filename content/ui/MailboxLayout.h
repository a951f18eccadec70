// MailboxLayout: the gift mailbox dialog, wired to InventoryManager.
#pragma once

#include "engine/core/Transform.h"
#include "game/online/InventoryManager.h"

namespace legion {

// Builds "PanelMail" (inactive) under the popup root: "Window" with the scroll view "Rows" (its
// content is mailTrans), the close button "BtnClose", the progress card "Progress" and the inactive
// row template "MailSlot" (0 "Icon", 1 "Amount"; a lobby button), and sets the kinds' sprites.
void BuildMailbox(engine::Transform* popupRoot, InventoryManager& inventory);

}  // namespace legion
