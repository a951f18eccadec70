// StageLayout: a framed panel with a grid of stage cards, page arrows, a start and a close button.
#include "content/ui/StageLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/UiBuilder.h"

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;

namespace {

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

const Badge kBadges[] = {
    {"Gold", icons::kGold},
    {"Ruby", icons::kRuby},
    {"Gem", icons::kGem},
};

// The slot template; the children's order is what PanelStage reads by index.
void BuildSlot(UiBuilder& slot) {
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
    slot.Child("Select", [](UiBuilder& s) {
        s.Stretch(-6, -6, -6, -6).Image(Color{kFrame.r, kFrame.g, kFrame.b, 0.6f}).Active(false);
        lobbywidgets::NoRaycast(s);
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

void BuildButton(UiBuilder& panel, const char* name, const char* label, Vec2 at,
                 std::function<void()> onClick) {
    panel.Child(name, [&](UiBuilder& b) {
        b.Anchor({0.5f, 0}).At(at).Size(kButtonSize).Image(kButtonBlue).Button(std::move(onClick));
        b.Child("Text", [label](UiBuilder& t) { t.Stretch().Label(label, kBodySize, kText); });
    });
}

}  // namespace

PanelStage* BuildPanelStage(engine::Transform* canvasRoot) {
    UiBuilder panel = UiBuilder::Of(canvasRoot->gameObject()).Child("PanelStage");
    panel.Size(kPanelSize).Image(kPanel);
    auto* stage = panel.go()->AddComponent<PanelStage>();
    panel.Child("Title", [](UiBuilder& t) { t.AnchorTop(90).Label("Stage", kTitleSize, kTitle); });
    panel.Child("StageText", [stage](UiBuilder& t) {
        t.AnchorTop(60).At({0, -90}).Label("Selected Stage : 1", kBodySize, kText);
        stage->stageText = t.Get<engine::Text>();
    });
    panel.Child("ItemPanel", [stage](UiBuilder& g) {
        g.Size(
            {kColumns * kSlotSize.x + (kColumns - 1) * kSlotSpacing.x, 3 * kSlotSize.y + 2 * kSlotSpacing.y});
        g.At({0, 10}).Grid(kSlotSize, kSlotSpacing, kColumns);
        stage->itemPanel = g.go();
    });
    panel.Child("StageSlot", [stage](UiBuilder& s) {
        BuildSlot(s);
        s.Active(false);
        stage->itemSlot = s.go();
    });
    BuildButton(panel, "BtnPrev", "<", {-520, 70}, [stage] { stage->Click_Prev(); });
    BuildButton(panel, "BtnNext", ">", {520, 70}, [stage] { stage->Click_Next(); });
    BuildButton(panel, "BtnStart", "Start", {160, 70}, [stage] { stage->Click_Stage(); });
    BuildButton(panel, "BtnClose", "OK", {-160, 70}, [stage] { stage->ClosePanelConfirm(); });
    panel.Active(false);
    return stage;
}
