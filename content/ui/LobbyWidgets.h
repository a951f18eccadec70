// LobbyWidgets: the lobby's builders: buttons, cards, price tags, dialogs and full windows, in the
// LobbyStyle colours. A new panel's layout is made of these; anything it draws twice belongs here.
//
// A full-screen panel (town, shop, arena, inventory, forge): MakeLobbyWindow, add the panel
// component, AddWindowClose; place its contents against the window's edges (TopLeft for a header,
// BottomLeft for the buttons at its foot, Stretch for lists), since the window is 1860x848 on the
// 1920x1080 reference and larger on other windows. A popup: MakeDialog under the lobby's popup root,
// AddDialogClose or a close button marked with KeyRole. Prices: PriceTag with the currency's icon
// from lobbystyle::icons. Then add the screen to the table in tests/scenario/content/ui/LayoutFitTest.cpp.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "content/ui/LobbyStyle.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/ButtonBase.h"
#include "game/ui/PopupKeys.h"

namespace legion {

namespace lobbywidgets {

// Adds a ButtonBase to the element (its target graphic is the element's Image; add that first).
ButtonBase* AddButtonBase(engine::UiBuilder& b, std::function<void()> onClick = {},
                          ButtonAnimationtype anim = ButtonAnimationtype::Elastic);

// A gold-framed rounded button with a centred caption "Text" showing the translation of the term
// `caption`; `fill` is its face colour.
engine::UiBuilder MakeButton(engine::UiBuilder& parent, const std::string& name, const std::string& caption,
                             engine::Vec2 at, engine::Vec2 size, engine::Color fill,
                             std::function<void()> onClick = {}, int fontSize = 0);

// A card: the element sized `size` with a rounded `edge` image (it takes taps, so a card can be a
// button) and its face `faceName` (kCard, `inset` inside the edge, taps pass through). Returns the
// face. The edge is the card's first image, the face its first child.
engine::UiBuilder MakeCard(engine::UiBuilder& card, engine::Vec2 size,
                           engine::Color edge = lobbystyle::kCardEdge, float inset = 4,
                           const char* faceName = "Face");

// A price: the currency's icon "Icon" followed by the text "Price" ("x0" until the panel writes the
// price), centred on the element, which the caller places. Taps pass through. Every price the lobby
// shows is one of these, so no price appears without its currency.
engine::UiBuilder& PriceTag(engine::UiBuilder& tag, const lobbystyle::IconDef& currency, int fontSize = 26,
                            float iconSize = 32);

// A spending button: MakeButton with its caption in the upper half and a PriceTag "Cost" (with
// "Cost/Icon" and "Cost/Price") in the lower half. The caller places it.
engine::UiBuilder MakePriceButton(engine::UiBuilder& parent, const std::string& name,
                                  const std::string& caption, engine::Vec2 size, engine::Color fill,
                                  const lobbystyle::IconDef& currency, int priceSize = 26,
                                  float iconSize = 30);

// A centred dialog: a dimming full-canvas backdrop "Dim" that takes taps (so the lobby below does
// not), and the framed window "Window" of `size` with its title "Title" (the translation of the term
// `title`). Returns the window. Add a close button with AddDialogClose where the dialog can be closed.
engine::UiBuilder MakeDialog(engine::UiBuilder& popupRoot, engine::Vec2 size, const std::string& title);
// The dialog's close button "BtnClose" (an X) at the window's top right.
engine::UiBuilder AddDialogClose(engine::UiBuilder& window, std::function<void()> onClose);

// Marks the button as the one Escape (Close) or Enter (Confirm) presses while its popup is on top.
// Every popup's close road and every single-field popup's confirm button carries one.
engine::UiBuilder KeyRole(engine::UiBuilder button, PopupKeyRole::Role role);

// A label showing the translation of `term` (with the per-language font choice).
engine::UiBuilder& TermLabel(engine::UiBuilder& b, const std::string& term, int fontSize, engine::Color color,
                             engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// An element placed from the top-left corner of its parent: offset (x, y) down-right, size (w, h).
engine::UiBuilder& TopLeft(engine::UiBuilder& b, float x, float y, float w, float h);
// The same from the bottom-left corner: offset (x, y) up-right. Buttons at the foot of a panel that
// grows with the window use this, so they stay at its foot.
engine::UiBuilder& BottomLeft(engine::UiBuilder& b, float x, float y, float w, float h);

// A full lobby window under `canvasRoot` (inactive until its panel opens): a gold-framed rounded
// panel below the status bar with its background "Bg" and its title "Title", the translation of
// `titleTerm` (or `titleFallback`), over a backdrop "Backdrop" that fills the area around it and
// takes the taps there. Place the contents against the window's edges (Stretch, anchors), not at
// fixed offsets from its top: the window grows with the screen. Add the panel component, then
// AddWindowClose.
engine::UiBuilder MakeLobbyWindow(engine::Transform* canvasRoot, const std::string& name,
                                  const char* titleTerm, const char* titleFallback);
// The window's close button "BtnClose" at its top right.
engine::UiBuilder AddWindowClose(engine::UiBuilder& window, std::function<void()> onClose);
// The panel component P on a lobby window, with the window's close button bound to P::Close.
template <class P>
P* AddLobbyPanel(engine::UiBuilder& window) {
    auto* panel = window.go()->AddComponent<P>();
    engine::Ref<P> self(panel);
    AddWindowClose(window, [self] {
        if (self) self->Close();
    });
    return panel;
}
// A vertical scroll view on `list` whose rows take its width (8 px padding, `spacing` between rows);
// returns its content, the rows' parent.
engine::UiBuilder ScrollColumn(engine::UiBuilder& list, float spacing);

// The shared white rounded-rectangle sprite that tinted panels, cards and buttons use.
std::shared_ptr<engine::Sprite> RoundedSprite();

// Makes the element's Image (if any) let taps through to what lies below.
void NoRaycast(engine::UiBuilder& b);

// The translation of `term`, or `english` while the text table lacks it.
std::string TermOr(const char* term, const char* english);

}  // namespace lobbywidgets

}  // namespace legion
