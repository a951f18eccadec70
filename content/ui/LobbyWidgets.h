// LobbyWidgets: builder helpers for the lobby's common widgets (press-feedback buttons, framed panels).
#pragma once

#include <functional>
#include <string>

#include "engine/ui/UiBuilder.h"
#include "game/ui/ButtonBase.h"

namespace lobbywidgets {

// Adds a ButtonBase to the element (its target graphic is the element's Image; add that first).
ButtonBase* AddButtonBase(engine::UiBuilder& b, std::function<void()> onClick = {},
                          ButtonAnimationtype anim = ButtonAnimationtype::Elastic);

// A gold-framed rounded button with a centred caption "Text": `fill` is its face colour.
engine::UiBuilder MakeButton(engine::UiBuilder& parent, const std::string& name, const std::string& caption,
                             engine::Vec2 at, engine::Vec2 size, engine::Color fill,
                             std::function<void()> onClick = {}, int fontSize = 0);

// A centred dialog: a dimming full-canvas backdrop that takes taps (so the lobby below does not),
// and the framed window "Window" of `size` with its title "Title". Returns the window.
engine::UiBuilder MakeDialog(engine::UiBuilder& popupRoot, engine::Vec2 size, const std::string& title);

}  // namespace lobbywidgets
