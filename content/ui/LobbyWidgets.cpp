// LobbyWidgets: press-feedback buttons and framed dialogs in the lobby's colours.
#include "content/ui/LobbyWidgets.h"

#include "content/ui/LobbyStyle.h"
#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ui/Utility.h"

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;

namespace lobbywidgets {

UiBuilder& TopLeft(UiBuilder& b, float x, float y, float w, float h) {
    return b.Anchor({0, 1}).Pivot({0, 1}).At({x, -y}).Size({w, h});
}

UiBuilder MakeLobbyWindow(engine::Transform* canvasRoot, const std::string& name, const char* titleTerm,
                          const char* titleFallback) {
    UiBuilder root = UiBuilder::Of(canvasRoot->gameObject()).Child(name);
    root.Stretch(30, 24, 30, 112).Image(kFrame, RoundedSprite());
    root.Child("Bg", [](UiBuilder& bg) { bg.Stretch(5, 5, 5, 5).Image(kPanel, RoundedSprite()); });
    std::string title = TermOr(titleTerm, titleFallback);
    root.Child("Title", [&title](UiBuilder& t) {
        TopLeft(t, 40, 16, 600, 72).Label(title, kTitleSize, kTitle, engine::TextAnchor::MiddleLeft);
    });
    return root;
}

UiBuilder AddWindowClose(UiBuilder& window, std::function<void()> onClose) {
    constexpr Color kCloseFill{0.26f, 0.30f, 0.42f, 1};
    UiBuilder close =
        MakeButton(window, "BtnClose", "X", {0, 0}, {76, 76}, kCloseFill, std::move(onClose), 38);
    close.Anchor({1, 1}).Pivot({1, 1}).At({-18, -14});
    return close;
}

std::shared_ptr<engine::Sprite> RoundedSprite() {
    return Icon("UiRounded", engine::SpriteShape::RoundedRect, Color::white(), "");
}

void NoRaycast(UiBuilder& b) {
    if (auto* g = b.Get<engine::Image>()) g->raycastTarget = false;
}

std::string TermOr(const char* term, const char* english) {
    return engine::Localization::GetTranslation(term).value_or(english);
}

ButtonBase* AddButtonBase(UiBuilder& b, std::function<void()> onClick, ButtonAnimationtype anim) {
    auto* btn = b.go()->AddComponent<ButtonBase>();
    btn->targetGraphic = b.Get<engine::Image>();
    btn->buttonAnimType = anim;
    if (onClick) btn->onClick.AddListener(std::move(onClick));
    return btn;
}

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
    popupRoot.Child("Dim", [](UiBuilder& d) { d.Stretch().Image(Color{0, 0, 0, 0.62f}); });
    UiBuilder window = popupRoot.Child("Window");
    window.Size(size).Image(kFrame, RoundedSprite());
    window.Child("Bg", [](UiBuilder& bg) {
        bg.Stretch(5, 5, 5, 5).Image(kPanelSolid, RoundedSprite());
        bg.Get<engine::Image>()->raycastTarget = false;
    });
    window.Child("Title", [&title](UiBuilder& t) {
        t.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -26}).Size({-60, 72});
        TermLabel(t, title, kTitleSize, kTitle);
    });
    return window;
}

UiBuilder& TermLabel(UiBuilder& b, const std::string& term, int fontSize, Color color, TextAnchor alignment) {
    // The term stands in until the translation is applied (and stays when it has none).
    b.Label(term, fontSize, color, alignment);
    Utility::SetLocalizeTerm(term, b.Get<engine::Text>());
    return b;
}

}  // namespace lobbywidgets
