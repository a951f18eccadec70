// StageLayout: a modal picker: a backdrop over the lobby, a framed window with a grid of stage cards, page
// arrows, a start and a close button.
#include "content/ui/StageLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/UiBuilder.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;

namespace {

// Builds the stage picker as one inactive panel whose full-canvas image stands behind a framed
// window. BuildPanelStage adds the PanelStage component first, so that the later steps can store
// the label, the grid and the slot template in it and bind the buttons to its methods. The grid is
// left empty and the template inactive; BuildSlot fixes the child order that PanelStage relies on.
// Positions are worked out from the window's size, measured from the panel's centre.
constexpr Vec2 kPanelSize{1500, 900};
constexpr Vec2 kSlotSize{190, 190};
constexpr Vec2 kSlotSpacing{16, 16};
constexpr int kColumns = 7;
constexpr Vec2 kButtonSize{280, 96};
constexpr float kBadgeSize = 40;

struct Badge {
    const char* name;
    IconDef icon;
};

// The order here is the order of the badges inside "Reward", from left to right.
const Badge kBadges[] = {
    {"Gold", icons::kGold},
    {"Ruby", icons::kRuby},
    {"Gem", icons::kGem},
};

// The slot template; the children's order is what PanelStage reads by index.
void BuildSlot(UiBuilder& slot) {
    // The button has no click handler here. The Frame, Select and Lock images below cover the card
    // and have raycasts turned off, so that a tap reaches this button.
    slot.Size(kSlotSize).Image(kCard).Button();
    slot.Child("Reward", [](UiBuilder& r) {
        r.Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size({0, 56}).At({0, 8});
        r.HorizontalLayout(4, {6, 6, 0, 0}, TextAnchor::MiddleCenter);
        for (const Badge& b : kBadges) {
            r.Child(b.name, [&b](UiBuilder& badge) {
                badge.Size({58, 52});
                badge.Child("Text", [](UiBuilder& t) {
                    t.Stretch(0, 0, 0, 30).Label("", 20, kText, TextAnchor::MiddleCenter);
                });
                badge.Child("Icon", [&b](UiBuilder& i) {
                    // The icon is 28 units square (40 * 0.7) and sits at the badge's top; the text
                    // rect keeps 30 units free for it.
                    i.Anchor({0.5f, 1}).At({0, -16}).Size({kBadgeSize * 0.7f, kBadgeSize * 0.7f});
                    i.Image(Color::white(), Icon(b.icon));
                    lobbywidgets::NoRaycast(i);
                });
            });
        }
    });
    slot.Child("Number", [](UiBuilder& n) {
        n.Anchors({0, 0.5f}, {1, 1}).Stretch(0, 60, 0, 0);
        n.Child("Text", [](UiBuilder& t) { t.Stretch().Label("1", kTitleSize, kTitle); });
    });
    slot.Child("Frame", [](UiBuilder& f) {
        f.Stretch().Image(Color{kFrame.r, kFrame.g, kFrame.b, 0.25f});
        lobbywidgets::NoRaycast(f);
    });
    // A gold ring round the card: the number inside stays gold on the card's dark face.
    slot.Child("Select", [](UiBuilder& s) {
        // The ring reaches 8 units past the card on each side and its edges are 8 thick, so it
        // lies wholly outside the card. It takes half of the 16-unit gap between cards and does
        // not cover the neighbour.
        s.Stretch(-8, -8, -8, -8).Image(Color::clear());
        lobbywidgets::NoRaycast(s);
        constexpr float kRing = 8;
        s.Child("Top", [](UiBuilder& e) { e.AnchorTop(kRing).Image(kTitle); });
        s.Child("Bottom", [](UiBuilder& e) { e.AnchorBottom(kRing).Image(kTitle); });
        s.Child("Left", [](UiBuilder& e) {
            e.Anchors({0, 0}, {0, 1}).Pivot({0, 0.5f}).Size({kRing, 0}).Image(kTitle);
        });
        s.Child("Right", [](UiBuilder& e) {
            e.Anchors({1, 0}, {1, 1}).Pivot({1, 0.5f}).Size({kRing, 0}).Image(kTitle);
        });
        // The edges are images of their own, so turning raycasts off on the parent alone would
        // leave them catching taps.
        for (const char* edge : {"Top", "Bottom", "Left", "Right"}) {
            UiBuilder e = s.Find(edge);
            lobbywidgets::NoRaycast(e);
        }
        s.Active(false);
    });
    slot.Child("Lock", [](UiBuilder& l) {
        l.Stretch().Image(kCardLocked);
        lobbywidgets::NoRaycast(l);
        l.Child("Glyph", [](UiBuilder& g) {
            g.Size({80, 80}).Image(Color::white(), Icon(icons::kLock));
            lobbywidgets::NoRaycast(g);
        });
    });
}

// The lambda captures by reference and moves onClick out, so it relies on Child running it once,
// before this function returns.
void BuildButton(UiBuilder& panel, const char* name, const char* label, Vec2 at,
                 std::function<void()> onClick) {
    panel.Child(name, [&](UiBuilder& b) {
        b.Anchor({0.5f, 0.5f}).At(at).Size(kButtonSize).Image(kButtonBlue).Button(std::move(onClick));
        b.Child("Text", [label](UiBuilder& t) { t.Stretch().Label(label, kBodySize, kText); });
    });
}

}  // namespace

PanelStage* BuildPanelStage(engine::Transform* canvasRoot) {
    // The panel is the backdrop (it takes the taps meant for the lobby behind); the window and the
    // controls sit at its centre.
    UiBuilder panel = UiBuilder::Of(canvasRoot->gameObject()).Child("PanelStage");
    panel.Stretch().Image(kModalBackdrop);
    auto* stage = panel.go()->AddComponent<PanelStage>();
    UiBuilder window = panel.Child("Window");
    window.Size(kPanelSize).Image(kFrame, lobbywidgets::RoundedSprite());
    window.Child("Bg", [](UiBuilder& bg) {
        // The inset of 5 leaves a border of that width showing from the frame image behind.
        bg.Stretch(5, 5, 5, 5).Image(kPanelSolid, lobbywidgets::RoundedSprite());
        lobbywidgets::NoRaycast(bg);
    });
    // With a height of 900 these are 450 and -450. The title then spans 360 to 450, the stage text
    // 300 to 360, the grid -305 to 297 and the buttons -428 to -332.
    const float top = kPanelSize.y / 2, bottom = -kPanelSize.y / 2;
    panel.Child("Title", [top](UiBuilder& t) {
        t.At({0, top - 45}).Size({kPanelSize.x - 200, 90}).Label("Stage", kTitleSize, kTitle);
    });
    panel.Child("StageText", [stage, top](UiBuilder& t) {
        t.At({0, top - 120}).Size({kPanelSize.x - 200, 60}).Label("Selected Stage : 1", kBodySize, kText);
        stage->stageText = t.Get<engine::Text>();
    });
    panel.Child("ItemPanel", [stage](UiBuilder& g) {
        // The size holds exactly 7 by 3 slots with gaps between them: 7 * 190 + 6 * 16 = 1426 wide
        // and 3 * 190 + 2 * 16 = 602 high. Changing the slot size or spacing must keep this within
        // the 1500 by 900 window.
        g.Size(
            {kColumns * kSlotSize.x + (kColumns - 1) * kSlotSpacing.x, 3 * kSlotSize.y + 2 * kSlotSpacing.y});
        g.At({0, -4}).Grid(kSlotSize, kSlotSpacing, kColumns);
        stage->itemPanel = g.go();
    });
    // The template is a sibling of ItemPanel, not a child, so it never takes up a grid cell.
    panel.Child("StageSlot", [stage](UiBuilder& s) {
        BuildSlot(s);
        s.Active(false);
        stage->itemSlot = s.go();
    });
    const float row = bottom + 70;
    // The buttons are 280 wide, so the inner pair at -160 and 160 is 40 apart and the arrows at
    // -520 and 520 leave 80 on the inside. The handlers hold a plain pointer to the component on
    // this same panel.
    BuildButton(panel, "BtnPrev", "<", {-520, row}, [stage] { stage->Click_Prev(); });
    BuildButton(panel, "BtnNext", ">", {520, row}, [stage] { stage->Click_Next(); });
    BuildButton(panel, "BtnStart", "Start", {160, row}, [stage] { stage->Click_Stage(); });
    BuildButton(panel, "BtnClose", "OK", {-160, row}, [stage] { stage->ClosePanelConfirm(); });
    // The window's X closes as OK does.
    lobbywidgets::AddDialogClose(window, [stage] { stage->ClosePanelConfirm(); });
    panel.Active(false);
    return stage;
}

}  // namespace legion
