// LobbyWidgets: builder helpers for the lobby's common widgets (press-feedback buttons, framed panels).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/UiBuilder.h"
#include "game/ui/ButtonBase.h"

namespace lobbywidgets {

// Adds a ButtonBase to the element (its target graphic is the element's Image; add that first).
ButtonBase* AddButtonBase(engine::UiBuilder& b, std::function<void()> onClick = {},
                          ButtonAnimationtype anim = ButtonAnimationtype::Elastic);

// A gold-framed rounded button with a centred caption "Text" showing the translation of the term
// `caption`; `fill` is its face colour.
engine::UiBuilder MakeButton(engine::UiBuilder& parent, const std::string& name, const std::string& caption,
                             engine::Vec2 at, engine::Vec2 size, engine::Color fill,
                             std::function<void()> onClick = {}, int fontSize = 0);

// A centred dialog: a dimming full-canvas backdrop that takes taps (so the lobby below does not),
// and the framed window "Window" of `size` with its title "Title" (the translation of the term
// `title`). Returns the window.
engine::UiBuilder MakeDialog(engine::UiBuilder& popupRoot, engine::Vec2 size, const std::string& title);

// A label showing the translation of `term` (with the per-language font choice).
engine::UiBuilder& TermLabel(engine::UiBuilder& b, const std::string& term, int fontSize, engine::Color color,
                             engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// An element placed from the top-left corner of its parent: offset (x, y) down-right, size (w, h).
engine::UiBuilder& TopLeft(engine::UiBuilder& b, float x, float y, float w, float h);

// A full lobby window under `canvasRoot` (inactive until its panel opens): a gold-framed rounded
// panel below the status bar with its background "Bg" and its title "Title", the translation of
// `titleTerm` (or `titleFallback`). Add the panel component, then AddWindowClose.
engine::UiBuilder MakeLobbyWindow(engine::Transform* canvasRoot, const std::string& name,
                                  const char* titleTerm, const char* titleFallback);
// The window's close button "BtnClose" at its top right.
engine::UiBuilder AddWindowClose(engine::UiBuilder& window, std::function<void()> onClose);

// The shared white rounded-rectangle sprite that tinted panels, cards and buttons use.
std::shared_ptr<engine::Sprite> RoundedSprite();

// Makes the element's Image (if any) let taps through to what lies below.
void NoRaycast(engine::UiBuilder& b);

// The translation of `term`, or `english` while the text table lacks it.
std::string TermOr(const char* term, const char* english);

}  // namespace lobbywidgets
