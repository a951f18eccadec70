// TutorialLayout: arrows beside their targets; the guided steps as copies of the roster's buttons over a
// dimming overlay.
#include "content/ui/TutorialLayout.h"

#include <string>

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/core/Debug.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/ScaleEnable.h"
#include "game/ui/UIMove.h"

namespace legion {

using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

constexpr float kArrowSize = 72;
constexpr float kArrowGap = 6;
// The instruction box at the foot of the hero list, its title above it, the last step's OK below it.
constexpr float kTextX = 60, kTextY = 132;
constexpr Vec2 kTextSize{900, 170};
constexpr Vec2 kOkSize{220, 84};

// Gives `b` the rect of `src` (both under parents of one rect).
void CopyRect(UiBuilder& b, const engine::RectTransform* src) {
    if (!src) return;
    engine::RectTransform* rt = b.rect();
    rt->anchorMin = src->anchorMin;
    rt->anchorMax = src->anchorMax;
    rt->pivot = src->pivot;
    rt->sizeDelta = src->sizeDelta;
    rt->SetAnchoredPosition(src->anchoredPosition());
}

engine::RectTransform* RectOf(const engine::Component* c) {
    return c ? c->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

// A gold glow a little larger than the highlighted control.
UiBuilder Highlight(UiBuilder& parent, const char* name, const engine::RectTransform* target) {
    UiBuilder glow = parent.Child(name);
    CopyRect(glow, target);
    glow.rect()->sizeDelta = glow.rect()->sizeDelta.get() + Vec2{24, 24};
    glow.Image(kCardSelect, RoundedSprite());
    NoRaycast(glow);
    glow.Active(false);
    return glow;
}

// The step's instruction, sliding up into place each time it shows.
UiBuilder StepText(UiBuilder& overlay, const char* name, const char* term) {
    UiBuilder box = overlay.Child(name);
    BottomLeft(box, kTextX, kTextY, kTextSize.x, kTextSize.y).Image(kPanelSolid, RoundedSprite());
    NoRaycast(box);
    box.Child("Text", [term](UiBuilder& t) {
        t.Stretch(28, 16, 28, 16);
        TermLabel(t, term, kBodySize, kText, TextAnchor::MiddleLeft);
    });
    auto* move = box.go()->AddComponent<UIMove>();
    move->movePos = {0, -60};
    move->time = 0.3f;
    box.Active(false);
    return box;
}

// A button over the real one (same rect in a copy of its parent's rect), pulsing.
UiBuilder StepButton(UiBuilder& parent, const char* name, const char* caption,
                     const engine::RectTransform* over, engine::Color fill, std::function<void()> onClick) {
    UiBuilder b = MakeButton(parent, name, caption, {0, 0}, {200, 80}, fill, std::move(onClick));
    CopyRect(b, over);
    b.go()->AddComponent<ScaleEnable>();
    b.Active(false);
    return b;
}

}  // namespace

engine::GameObject* AddTutorialArrow(engine::GameObject* target, ArrowSide side) {
    if (!target) {
        engine::Debug::LogError("TutorialLayout: an arrow without a target");
        return nullptr;
    }
    UiBuilder arrow = UiBuilder::Of(target).Child("TutorialArrow");
    switch (side) {
        case ArrowSide::Above:
            arrow.Anchor({0.5f, 1}).Pivot({0.5f, 0}).At({0, kArrowGap});
            break;
        case ArrowSide::Left:
            arrow.Anchor({0, 0.5f}).Pivot({1, 0.5f}).At({-kArrowGap, 0});
            break;
        case ArrowSide::Right:
            arrow.Anchor({1, 0.5f}).Pivot({0, 0.5f}).At({kArrowGap, 0});
            break;
    }
    // It points at the target: down from above, right from its left, left from its right.
    const IconDef& look = side == ArrowSide::Left    ? icons::kTutorialArrowRight
                          : side == ArrowSide::Right ? icons::kTutorialArrowLeft
                                                     : icons::kTutorialArrow;
    arrow.Size({kArrowSize, kArrowSize}).Image(engine::Color::white(), Icon(look));
    NoRaycast(arrow);
    arrow.go()->AddComponent<ScaleEnable>();
    arrow.Active(false);
    return arrow.go();
}

UITutorial* BuildGuidedSteps(PanelHero& roster) {
    auto* tutorial = roster.gameObject()->AddComponent<UITutorial>();
    tutorial->tutorialName = kGuidedStepsName;
    tutorial->panelhero = &roster;
    engine::GameObject* detail =
        roster.btnInsert ? roster.btnInsert->transform()->parent()->gameObject() : nullptr;
    if (!detail || !roster.lvBtn || !roster.heroPanel) {
        engine::Debug::LogError("TutorialLayout: the roster has no detail column, Insert, Level Up or list");
        return tutorial;
    }
    // Over everything of the window; the dim takes the taps the steps do not want.
    UiBuilder overlay = UiBuilder::Of(roster.gameObject()).Child("TutorialPanel");
    overlay.Stretch().Image(kModalBackdrop);
    UiBuilder title = overlay.Child("Guide");
    BottomLeft(title, kTextX, kTextY + kTextSize.y + 8, 600, 64);
    TermLabel(title, "TutorialTitle", kTitleSize, kTitle, TextAnchor::MiddleLeft);
    // The detail column's twin, so that the step buttons sit on the real ones at every window size.
    UiBuilder twin = overlay.Child("Detail");
    CopyRect(twin, RectOf(detail->transform()));
    // The list's twin for the last step's highlight.
    UiBuilder list = overlay.Child("List");
    CopyRect(list, RectOf(roster.heroPanel->transform()->parent()->parent()));

    engine::Ref<UITutorial> self(tutorial);
    auto step = [&](UiBuilder& parent, const char* key, const engine::RectTransform* over) {
        TutorialGroup g;
        g.tutorialObject = Highlight(parent, (std::string(key) + "Ring").c_str(), over).go();
        g.tutorialText =
            StepText(overlay, (std::string(key) + "Text").c_str(), (std::string("Tutorial") + key).c_str())
                .go();
        return g;
    };
    TutorialGroup insert = step(twin, "Insert", RectOf(roster.btnInsert.get()));
    insert.tutorialButton =
        StepButton(twin, "InsertStep", "TutorialInsertBtn", RectOf(roster.btnInsert.get()), kButtonConfirm,
                   [self] {
                       if (self) self->OnInsert();
                   })
            .go();
    TutorialGroup level = step(twin, "LevelUp", RectOf(roster.lvBtn.get()));
    level.tutorialButton =
        StepButton(twin, "LevelUpStep", "LevelUp", RectOf(roster.lvBtn.get()), kButtonBlue, [self] {
            if (self) self->OnLevelUp();
        }).go();
    TutorialGroup second = step(list, "SecondHero", nullptr);
    UiBuilder::Of(second.tutorialObject.get()).Stretch(-8, -8, -8, -8);
    UiBuilder ok = MakeButton(overlay, "SecondHeroStep", "OK", {0, 0}, kOkSize, kButtonConfirm, [self] {
        if (self) self->SecondHeroArrow();
    });
    BottomLeft(ok, kTextX + kTextSize.x - kOkSize.x, kTextY - kOkSize.y - 24, kOkSize.x, kOkSize.y);
    ok.go()->AddComponent<ScaleEnable>();
    ok.Active(false);
    second.tutorialButton = ok.go();
    tutorial->tutorialList = {insert, level, second};
    tutorial->tutorialObjList = {title.go()};
    tutorial->tutorialPanel = overlay.go();
    overlay.Active(false);

    // Leaving the roster hands the chain on to the start and synergy arrows.
    if (engine::Transform* close = roster.transform()->Find("BtnClose")) {
        if (auto* button = close->gameObject()->GetComponent<engine::Button>())
            button->onClick.AddListener([self] {
                if (self) self->OnExitBtn();
            });
    }
    return tutorial;
}

}  // namespace legion
