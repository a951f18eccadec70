// PanelHeroPopupLayout: the hero block on the left, the buttons down the right; the grid of half-size cards.
#include "content/ui/PanelHeroPopupLayout.h"

#include "content/ui/ItemWidgetsLayout.h"
#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/LayoutGroup.h"
#include "game/ui/PanelPopupUnit.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

// Builds the hero detail popup and, beside it, a full-screen grid for hero cards.
// BuildPanelHeroPopup makes the dialog, has the itemlayout helpers fill the hero block, adds the
// side buttons and then calls BuildCardGrid. Both halves store their parts in the same
// PanelHeroPopup component, so it must exist before the grid is built. The popup, the grid and the
// card template all start inactive.
constexpr Vec2 kButton{340, 96};
constexpr Vec2 kCardSize{600, 560};

UiBuilder SideButton(UiBuilder& window, const char* name, const char* term, const char* english, float y,
                     Color fill, const IconDef* currency) {
    // A null currency means a plain button. Only the priced kind is searched for "Cost/Price"
    // later, so a button that shows a cost must pass one.
    UiBuilder b = currency
                      ? MakePriceButton(window, name, TermOr(term, english), kButton, fill, *currency, 28, 32)
                      : MakeButton(window, name, TermOr(term, english), {0, 0}, kButton, fill);
    // The caller gives y as a distance down from the window's top; it is negated because y grows
    // upwards.
    b.Anchor({1, 1}).Pivot({1, 1}).At({-60, -y});
    return b;
}

void BuildCardGrid(UiBuilder& parent, PanelHeroPopup* popup) {
    UiBuilder root = parent.Child("PanelHeroList");
    root.Stretch();
    // Created first, so the backdrop is drawn behind the close button and the cards.
    root.Child("Dim", [](UiBuilder& d) { d.Stretch().Image(kModalBackdrop); });
    engine::Ref<PanelHeroPopup> self(popup);
    UiBuilder close = MakeButton(
        root, "BtnClose", "X", {0, 0}, {76, 76}, kButtonGrey,
        [self] {
            if (self) self->CloseHeroList();
        },
        38);
    close.Anchor({1, 1}).Pivot({1, 1}).At({-40, -30});
    // Eleven cards at half size, six to a row.
    UiBuilder cards = root.Child("Cards");
    cards.Stretch(40, 40, 40, 120).Grid(kCardSize * 0.5f, {14, 14}, 6);
    if (auto* grid = cards.Get<engine::GridLayoutGroup>()) grid->childAlignment = TextAnchor::MiddleCenter;
    // The card template: its parts are laid out at full size around the centre, so that the grid's
    // half-size cell and the half scale agree.
    UiBuilder card = root.Child("HeroCard");
    // The cell is 300 by 280 while Face keeps 600 by 560, so the face fills the cell exactly at a
    // scale of 0.5. Its transform is handed to the view as popupPanel.
    card.Size(kCardSize * 0.5f);
    auto* view = card.go()->AddComponent<PanelPopupUnit>();
    UiBuilder face = card.Child("Face");
    face.Size(kCardSize).Image(kCard, RoundedSprite());
    NoRaycast(face);
    UiBuilder block = face.Child("Hero");
    block.Stretch(20, 20, 20, 20);
    view->readout = itemlayout::BuildHeroCard(block);
    view->marks = itemlayout::BuildHeroMarks(block, 440, 0);
    // The portrait is looked up by name, so this must come after the helpers have filled the
    // block.
    view->charactorPanel = block.Find("Portrait").Get<engine::RawImage>();
    view->popupPanel = face.go()->transform();
    card.Active(false);
    popup->heroPopupSlot = card.go();
    // The first of these is the grid that lays out the cards, the second the whole list with
    // backdrop and close button.
    popup->heroPopupSlotTran = cards.go();
    popup->heroPopupSlotTran2 = root.go();
    root.Active(false);
}

}  // namespace

PanelHeroPopup* BuildPanelHeroPopup(engine::Transform* parent,
                                    std::shared_ptr<engine::RenderTexture> preview) {
    UiBuilder root = UiBuilder::Of(parent->gameObject()).Child("PanelHeroPopup");
    UiBuilder window = MakeDialog(root, {1500, 1000}, "HeroInfoTitle");
    auto* popup = root.go()->AddComponent<PanelHeroPopup>();
    engine::Ref<PanelHeroPopup> self(popup);
    AddDialogClose(window, [self] {
        if (self) self->ClosePanel();
    });
    popup->popupPanel = window.go()->transform();
    UiBuilder hero = window.Child("Hero");
    TopLeft(hero, 50, 130, 720, 690);
    popup->readout = itemlayout::BuildHeroBlock(hero, std::move(preview));
    popup->marks = itemlayout::BuildHeroMarks(hero, 36, 120);

    // The first three buttons step down by 120, the 96-unit height plus a gap of 24: 150, 270,
    // 390. Sell stands apart at 680.
    UiBuilder lv = SideButton(window, "BtnLevel", "LevelUp", "Level Up", 150, kButtonBlue, &icons::kGold);
    UiBuilder grade =
        SideButton(window, "BtnGrade", "GradeUp", "Grade Up", 270, kButtonPurple, &icons::kRuby);
    UiBuilder state = SideButton(window, "BtnState", "StatPoint", "Stats", 390, kButtonTeal, nullptr);
    UiBuilder dot = state.Child("Marker");
    dot.Anchor({1, 1}).At({-12, -12}).Size({32, 32}).Image(Color::white(), Icon(icons::kNotice));
    NoRaycast(dot);
    dot.go()->transform()->SetSiblingIndex(1);
    dot.Active(false);
    UiBuilder sell = SideButton(window, "BtnSell", "SellHero", "Sell Hero", 680, kButtonDanger, nullptr);
    popup->lvBtn = lv.Get<ButtonBase>();
    popup->unitLvCost = lv.Find("Cost/Price").Get<engine::Text>();
    popup->gradeBtn = grade.Get<ButtonBase>();
    popup->unitGradeCost = grade.Find("Cost/Price").Get<engine::Text>();
    popup->StateBtn = state.Get<ButtonBase>();
    popup->sellBtn = sell.Get<ButtonBase>();
    root.Active(false);
    UiBuilder parentUi = UiBuilder::Of(parent->gameObject());
    // The grid is a sibling of the popup, not a child, so it does not depend on the popup being
    // active. Being created later, it is drawn above it.
    BuildCardGrid(parentUi, popup);
    return popup;
}

}  // namespace legion
