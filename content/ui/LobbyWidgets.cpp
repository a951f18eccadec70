// LobbyWidgets: press-feedback buttons, cards, price tags, framed dialogs and windows.
#include "content/ui/LobbyWidgets.h"

#include "content/ui/LobbyStyle.h"
#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;

namespace lobbywidgets {

// Anchor and pivot both sit at the parent's top left corner, and y is negated because the canvas's
// y axis points up. The window title's TopLeft(t, 40, 16, 600, 72) thus becomes position (40,
// -16), and the element extends right and down from there.
UiBuilder& TopLeft(UiBuilder& b, float x, float y, float w, float h) {
    return b.Anchor({0, 1}).Pivot({0, 1}).At({x, -y}).Size({w, h});
}

namespace {
// The lobby window's margins inside the panel area (which ends at the status bar).
constexpr float kWindowLeft = 30, kWindowBottom = 24, kWindowRight = 30, kWindowTop = 112;
}  // namespace

UiBuilder& BottomLeft(UiBuilder& b, float x, float y, float w, float h) {
    // No sign change here, unlike TopLeft: from the bottom corner a positive y already points up.
    return b.Anchor({0, 0}).Pivot({0, 0}).At({x, y}).Size({w, h});
}

UiBuilder MakeLobbyWindow(engine::Transform* canvasRoot, const std::string& name, const char* titleTerm,
                          const char* titleFallback) {
    UiBuilder root = UiBuilder::Of(canvasRoot->gameObject()).Child(name);
    // This image is the gold frame itself. At the 1920 reference width the side margins of 30
    // leave a window 1860 wide.
    root.Stretch(kWindowLeft, kWindowBottom, kWindowRight, kWindowTop).Image(kFrame, RoundedSprite());
    // Clear, over the whole panel area: the home screen's buttons beside the window stay untouchable.
    root.Child("Backdrop", [](UiBuilder& b) {
        // The negated margins cancel the window's own, so this child reaches back out to the edges
        // of the panel area. If a kWindow margin changes, both Stretch calls follow it together.
        b.Stretch(-kWindowLeft, -kWindowBottom, -kWindowRight, -kWindowTop).Image(Color::clear());
    });
    // The inset of 5 leaves a 5 px rim of the window's gold image showing as the frame.
    root.Child("Bg", [](UiBuilder& bg) { bg.Stretch(5, 5, 5, 5).Image(kPanel, RoundedSprite()); });
    // A title with a term follows language changes.
    root.Child("Title", [titleTerm, titleFallback](UiBuilder& t) {
        TopLeft(t, 40, 16, 600, 72);
        // The check comes first because TermLabel would show the raw term name when no translation
        // exists. A null term goes straight to the fallback, and a null fallback gives an empty
        // title.
        if (titleTerm && engine::Localization::HasTerm(titleTerm)) {
            TermLabel(t, titleTerm, kTitleSize, kTitle, engine::TextAnchor::MiddleLeft);
        } else {
            t.Label(titleFallback ? titleFallback : "", kTitleSize, kTitle, engine::TextAnchor::MiddleLeft);
        }
    });
    return root;
}

UiBuilder AddWindowClose(UiBuilder& window, std::function<void()> onClose) {
    UiBuilder close =
        MakeButton(window, "BtnClose", "X", {0, 0}, {76, 76}, kButtonGrey, std::move(onClose), 38);
    // MakeButton placed the button at a plain offset. Re-anchoring with the pivot in the same
    // corner keeps it 18 px from the right edge and 14 px from the top at whatever size the window
    // has.
    close.Anchor({1, 1}).Pivot({1, 1}).At({-18, -14});
    KeyRole(close, PopupKeyRole::Role::Close);
    return close;
}

// The scroll view is set up before its content is fetched. The width settings make the rows fill
// the column, so a row's own width does not matter.
UiBuilder ScrollColumn(UiBuilder& list, float spacing) {
    list.ScrollView(true, spacing);
    UiBuilder content = list.Content();
    if (auto* column = content.Get<engine::VerticalLayoutGroup>()) {
        column->childControlWidth = true;
        column->childForceExpandWidth = true;
        column->padding = {8, 8, 8, 8};
    }
    return content;
}

UiBuilder KeyRole(UiBuilder button, PopupKeyRole::Role role) {
    button.go()->AddComponent<PopupKeyRole>()->role = role;
    return button;
}

// Dialog windows and lobby windows share one close button, so its corner offsets and its Close key
// role are set in AddWindowClose for both.
UiBuilder AddDialogClose(UiBuilder& window, std::function<void()> onClose) {
    return AddWindowClose(window, std::move(onClose));
}

std::shared_ptr<engine::Sprite> RoundedSprite() {
    return Icon(icons::kRounded);
}

// The face lets taps through, so they land on the edge image. A caller that wants a tappable card
// therefore adds its ButtonBase to `card`, not to the returned face, which is the parent for the
// card's contents. With an inset of 4, a 200x100 card gets a 192x92 face.
UiBuilder MakeCard(UiBuilder& card, Vec2 size, Color edge, float inset, const char* faceName) {
    card.Size(size).Image(edge, RoundedSprite());
    UiBuilder face = card.Child(faceName);
    face.Stretch(inset, inset, inset, inset).Image(kCard, RoundedSprite());
    NoRaycast(face);
    return face;
}

UiBuilder& PriceTag(UiBuilder& tag, const IconDef& currency, int fontSize, float iconSize) {
    // The icon's centre sits left of the middle and the text starts just after it, so that a short
    // price ("x800") reads as one centred group.
    tag.Child("Icon", [&](UiBuilder& i) {
        // With iconSize 32 the icon's centre is at -38.4, so it spans -54.4 to -22.4. The text
        // begins at -17.6, which leaves a gap of 4.8 px. All offsets scale with iconSize, not with
        // the font size.
        i.Anchor({0.5f, 0.5f}).At({-iconSize * 1.2f, 0}).Size({iconSize, iconSize});
        i.Image(Color::white(), Icon(currency));
        i.Get<engine::Image>()->preserveAspect = true;
        NoRaycast(i);
    });
    tag.Child("Price", [&](UiBuilder& t) {
        t.Anchor({0.5f, 0.5f})
            .Pivot({0, 0.5f})
            .At({-iconSize * 0.55f, 0})
            .Size({iconSize * 5, iconSize * 1.2f});
        t.Label("x0", fontSize, kTitle, TextAnchor::MiddleLeft);
        t.Get<engine::Text>()->raycastTarget = false;
    });
    return tag;
}

UiBuilder MakePriceButton(UiBuilder& parent, const std::string& name, const std::string& caption, Vec2 size,
                          Color fill, const IconDef& currency, int priceSize, float iconSize) {
    UiBuilder b = MakeButton(parent, name, caption, {0, 0}, size, fill);
    // Replaces the full-height stretch that MakeButton gave the caption. On a button 100 px tall
    // the caption now spans 50 to 96 from the bottom, with 8 px free at each side.
    b.Find("Text").Anchors({0, 0.5f}, {1, 1}).Pivot({0.5f, 0.5f}).At({0, -2}).Size({-16, -4});
    b.Child("Cost", [&](UiBuilder& t) {
        t.Anchors({0, 0}, {1, 0.5f}).Pivot({0.5f, 0.5f}).At({0, 4}).Size({0, 0});
        PriceTag(t, currency, priceSize, iconSize);
    });
    return b;
}

// Only an Image is looked up, and an element without one is left as it is. Text has its own flag,
// which PriceTag and MakeButton clear directly.
void NoRaycast(UiBuilder& b) {
    if (auto* g = b.Get<engine::Image>()) g->raycastTarget = false;
}

// The translation is read once, at the call. The returned string does not follow a later language
// change, whereas a TermLabel stays tied to its term.
std::string TermOr(const char* term, const char* english) {
    return engine::Localization::GetTranslation(term).value_or(english);
}

ButtonBase* AddButtonBase(UiBuilder& b, std::function<void()> onClick, ButtonAnimationtype anim) {
    auto* btn = b.go()->AddComponent<ButtonBase>();
    // Read at this moment, so the element's Image has to be added before this call.
    btn->targetGraphic = b.Get<engine::Image>();
    btn->buttonAnimType = anim;
    // An empty callback adds no listener, so the caller can attach one later through the returned
    // button.
    if (onClick) btn->onClick.AddListener(std::move(onClick));
    return btn;
}

// The frame image on the root is the one part that takes taps, since face and text both pass them
// on. AddButtonBase runs after Image so that it finds this frame as its target graphic. A fontSize
// of 0 or less selects kBodySize.
UiBuilder MakeButton(UiBuilder& parent, const std::string& name, const std::string& caption, Vec2 at,
                     Vec2 size, Color fill, std::function<void()> onClick, int fontSize) {
    UiBuilder b = parent.Child(name);
    b.At(at).Size(size).Image(kFrame, RoundedSprite());
    b.Child("Face", [fill](UiBuilder& f) {
        f.Stretch(4, 4, 4, 4).Image(fill, RoundedSprite());
        f.Get<engine::Image>()->raycastTarget = false;
    });
    b.Child("Text", [&](UiBuilder& t) {
        t.Stretch(12, 0, 12, 0);
        TermLabel(t, caption, fontSize > 0 ? fontSize : kBodySize, kText);
        t.Get<engine::Text>()->raycastTarget = false;
    });
    AddButtonBase(b, std::move(onClick));
    return b;
}

UiBuilder MakeDialog(UiBuilder& popupRoot, Vec2 size, const std::string& title) {
    popupRoot.Stretch();
    // Added before the window so that it lies beneath it, and it keeps its raycast target on so
    // that taps outside the window stop here.
    popupRoot.Child("Dim", [](UiBuilder& d) { d.Stretch().Image(kModalBackdrop); });
    UiBuilder window = popupRoot.Child("Window");
    window.Size(size).Image(kFrame, RoundedSprite());
    window.Child("Bg", [](UiBuilder& bg) {
        bg.Stretch(5, 5, 5, 5).Image(kPanelSolid, RoundedSprite());
        bg.Get<engine::Image>()->raycastTarget = false;
    });
    window.Child("Title", [&title](UiBuilder& t) {
        // Stretched across the window's top edge: the width of -60 leaves 30 px free on each side,
        // and the title starts 26 px down.
        t.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -26}).Size({-60, 72});
        TermLabel(t, title, kTitleSize, kTitle);
    });
    return window;
}

UiBuilder& TermLabel(UiBuilder& b, const std::string& term, int fontSize, Color color, TextAnchor alignment) {
    // The term stands in until the translation is applied (and stays when it has none).
    b.Label(term, fontSize, color, alignment);
    // Needs the Text that Label has just created, so the two calls must stay in this order.
    Utility::SetLocalizeTerm(term, b.Get<engine::Text>());
    return b;
}

}  // namespace lobbywidgets

}  // namespace legion
