// MessageLayout: the message layer of the lobby canvas: ten toast slots, the announcement panel
// and the main text, with the UIMessage behaviour wired to them.
#pragma once

#include "engine/core/Transform.h"
#include "game/ui/UIMessage.h"

namespace legion {

// Builds the layer as a full-canvas child of `canvasRoot` (the 1920x1080 reference canvas) and
// returns its UIMessage, which registers itself as UIMessage::instance. Children in order: the
// slots "Message0" to "Message9" (each: child 0 "Text", child 1 "Icon"), "Panel", "MainText".
// Build it after the panels of the canvas so that messages draw over them; it takes no input.
UIMessage* BuildUIMessage(engine::Transform* canvasRoot);

}  // namespace legion
