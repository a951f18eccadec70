// IntroLayout: a dark field with the title above a centred login card; the version sits bottom right.
#include "content/ui/IntroLayout.h"

#include <string>

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/LoadingAnimation.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

constexpr Color kBackdrop{0.04f, 0.06f, 0.11f, 1.0f};
constexpr Color kBand{0.10f, 0.13f, 0.22f, 1.0f};
constexpr Color kGuestFill{0.18f, 0.55f, 0.32f, 1.0f};
constexpr Color kSignInFill{0.20f, 0.38f, 0.72f, 1.0f};
constexpr Vec2 kCardSize{700, 330};
// Shared by the login card and the loading circle, so that one appears in the other's place.
constexpr float kCardY = -170;

// Drawn large, so that the circle stays smooth at its size on the canvas.
std::shared_ptr<engine::Sprite> SmoothCircle() {
    // The sprite is drawn once and then found by name, so the ring, its core and the dots share
    // one picture. The name must stay unique to this shape and size, as whatever is registered
    // under it is returned as it is.
    const char* name = "UiCircleLarge";
    if (engine::Sprites::Has(name)) return engine::Sprites::Get(name);
    return engine::Sprites::Generate(name, engine::SpriteShape::Circle, Color::white(), "", 256);
}

void BuildBackdrop(UiBuilder& root) {
    root.Child("Background", [](UiBuilder& b) { b.Stretch().Image(kBackdrop); });
    root.Child("Band", [](UiBuilder& b) {
        // The anchors span the canvas from left to right, so a width of 0 means the full width at
        // any aspect ratio; only the height of 300 is fixed.
        b.Anchors({0, 0.5f}, {1, 0.5f}).At({0, 190}).Size({0, 300}).Image(kBand);
        b.Get<engine::Image>()->raycastTarget = false;
    });
    root.Child("Title", [](UiBuilder& t) {
        t.At({0, 230}).Size({1400, 170});
        TermLabel(t, "GameTitle", 150, kTitle);
    });
    root.Child("Subtitle", [](UiBuilder& t) {
        t.At({0, 100}).Size({1400, 60});
        TermLabel(t, "GameSubtitle", kBodySize, kTextDim);
    });
}

// The guest button keeps a plain pointer to intro. Intro sits on the canvas root above the button,
// so the two go away together; a button moved out of this canvas would need a checked reference.
void BuildLoginPanel(UiBuilder& root, Intro* intro) {
    UiBuilder card = root.Child("LoginPanel");
    card.At({0, kCardY}).Size(kCardSize).Image(kFrame, Icon(icons::kRounded));
    // Inset by 5 on each side, the panel lets the card's own fill show as a border of 5 units.
    card.Child("Bg", [](UiBuilder& bg) {
        bg.Stretch(5, 5, 5, 5).Image(kPanelSolid, Icon(icons::kRounded));
        bg.Get<engine::Image>()->raycastTarget = false;
    });
    MakeButton(
        card, "GuestBtn", "LoginGuest", {0, 50}, {520, 120}, kGuestFill, [intro] { intro->OnGuest(); }, 44);
    // Hidden until the scene binds it to the sign-in (only when a backend is configured); the note
    // below then makes way for it.
    MakeButton(card, "SignInBtn", "LoginSignIn", {0, -80}, {520, 96}, kSignInFill).Active(false);
    card.Child("Note", [](UiBuilder& n) {
        n.At({0, -95}).Size({640, 60});
        TermLabel(n, "LoginNote", 28, kTextDim);
    });
}

// Builds the waiting display, hidden from the start. Its ring, text and dots are placed relative
// to the panel, so moving the panel moves them together.
void BuildCircle(UiBuilder& root) {
    UiBuilder panel = root.Child("CirclePanel");
    panel.At({0, kCardY}).Size({240, 240}).Active(false);
    panel.Child("Circle", [](UiBuilder& c) {
        // The ring is two discs: one of 150 and, inset by 16, a core of 118 in the backdrop's
        // colour. The hole is painted and not open, so the core must change along with the
        // background.
        c.At({0, 30}).Size({150, 150}).Image(kFrame, SmoothCircle());
        c.Child("Core",
                [](UiBuilder& core) { core.Stretch(16, 16, 16, 16).Image(kBackdrop, SmoothCircle()); });
    });
    panel.Child("Text", [](UiBuilder& t) {
        t.At({0, -90}).Size({400, 56});
        TermLabel(t, "Loading", kBodySize, kText);
    });
    // The running light under the text.
    UiBuilder dots = panel.Child("Dots");
    dots.At({0, -150}).Size({300, 40});
    // The animation gets its dots from the loop below, which appends them from left to right.
    auto* loading = dots.go()->AddComponent<LoadingAnimation>();
    constexpr int kDots = 5;
    for (int i = 0; i < kDots; ++i) {
        UiBuilder dot = dots.Child("Dot" + std::to_string(i));
        // Centres the row on its parent for any count: five dots lie at -112, -56, 0, 56 and 112.
        // With the dot size of 28 they span 252 of the row's 300 units. Dividing by 2.0f keeps an
        // even count centred too.
        dot.At({(static_cast<float>(i) - (kDots - 1) / 2.0f) * 56, 0})
            .Size({28, 28})
            .Image(kFrame, SmoothCircle());
        dot.Get<engine::Image>()->raycastTarget = false;
        loading->loadingDot.emplace_back(dot.go()->transform());
    }
}

}  // namespace

// Intro is added before the login panel is built because the guest button's action needs it. Its
// fields are filled at the end, once the children they point to exist.
Intro* BuildIntroCanvas(engine::Transform* parent) {
    UiBuilder root = UiBuilder::CreateCanvas("IntroCanvas", 0, parent);
    root.Get<engine::Canvas>()->screenMatchMode = engine::ScreenMatchMode::Expand;
    auto* intro = root.go()->AddComponent<Intro>();
    BuildBackdrop(root);
    BuildLoginPanel(root, intro);
    BuildCircle(root);
    UiBuilder ver = root.Child("Version");
    // The text is left empty here; Intro gets the label through its ver field.
    ver.Anchor({1, 0}).Pivot({1, 0}).At({-32, 24}).Size({600, 44}).Label("", 28, kTextDim,
                                                                         TextAnchor::LowerRight);

    // These names must match those given to the panels when they were built. CirclePanel is
    // already inactive at this point, so the lookup has to reach inactive children.
    intro->loginPanel = root.Find("LoginPanel").go();
    intro->circlePanel = root.Find("CirclePanel").go();
    intro->ver = ver.Get<engine::Text>();
    intro->sound = root.go()->AddComponent<engine::AudioSource>();
    intro->startSound = engine::ClipLibrary::Get("StartSound");
    return intro;
}

}  // namespace legion
