// PanelTownLayout: tabs and the field button on top, slot cards on the left, the building at the bottom
// right; the build list, the new-town popup and the building popup.
#include "content/ui/PanelTownLayout.h"

#include <string>

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/LayoutGroup.h"
#include "game/flow/TownManager.h"
#include "game/ui/CtrHome.h"
#include "game/ui/Utility.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

// Builds the town screen and its two popups as object trees and stores the parts that change at
// run time in fields of PanelTown, PopupBuilding and TownPopups. BuildPanelTown makes the root and
// has Tabs, SlotCard, Info and BuildList each add one part under it; BuildTownPopups works on the
// popup root instead. Buttons with a fixed target get their handler here, while the price and
// reward buttons are built without one and handed on as ButtonBase pointers. Several parts are
// found again by child index, so the order of creation matters. The screen, the popups and the
// card templates are left inactive.
constexpr float kSlotCard = 116;
constexpr Vec2 kTab{200, 76};
constexpr Vec2 kAction{230, 96};
// The tab count also sizes kNumerals, and the row width in Tabs counts three tabs as a literal, so
// a fourth tab needs all of these changed.
constexpr int kTownTabs = 3;
constexpr const char* kNumerals[kTownTabs] = {"I", "II", "III"};

// An image that lets taps through.
UiBuilder& Deco(UiBuilder& b, Color color, std::shared_ptr<engine::Sprite> sprite = nullptr) {
    b.Image(color, std::move(sprite));
    NoRaycast(b);
    return b;
}

// Makes a child label that starts empty, for text written at run time. It ignores raycasts, so a
// label lying over a button or card does not swallow its tap. The returned builder stands for the
// child, from which callers take the Text component.
UiBuilder Text(UiBuilder& parent, const char* name, float x, float y, float w, float h, int size, Color color,
               TextAnchor align = TextAnchor::MiddleLeft) {
    UiBuilder t = parent.Child(name);
    TopLeft(t, x, y, w, h).Label("", size, color, align);
    t.Get<engine::Text>()->raycastTarget = false;
    return t;
}

// The counterpart of Text for fixed captions: the wording comes from a localization term, so
// callers keep no pointer to it.
UiBuilder Term(UiBuilder& parent, const char* name, const char* term, float x, float y, float w, float h,
               int size, Color color) {
    UiBuilder t = parent.Child(name);
    TopLeft(t, x, y, w, h);
    TermLabel(t, term, size, color, TextAnchor::MiddleLeft);
    t.Get<engine::Text>()->raycastTarget = false;
    return t;
}

void Tabs(UiBuilder& panel) {
    UiBuilder tabs = panel.Child("Tabs");
    // The width is 3 * 212 + 90 = 726. Three tabs (600), the square add button (76) and three gaps
    // of 12 take 712 of it.
    TopLeft(tabs, 24, 16, 3 * (kTab.x + 12) + 90, kTab.y).HorizontalLayout(12, {}, TextAnchor::MiddleLeft);
    for (int i = 0; i < kTownTabs; ++i) {
        // The position is zero because the horizontal layout places the tab. The handler copies i,
        // since the loop variable is gone by the time of a tap.
        UiBuilder tab = MakeButton(
            tabs, "Tab" + std::to_string(i), "TownName" + std::to_string(i), {0, 0}, kTab, kButtonGrey,
            [i] {
                // The manager is looked up at the tap rather than at build time, so the screen can
                // be built before it exists; without one the tap does nothing.
                if (TownManager* town = TownManager::instance) town->SetTown(i);
            },
            28);
        // The caption is inset by 40 to leave the left end to the numeral, which is centred in a
        // box 36 wide starting at 10.
        tab.Find("Text").Stretch(40, 0, 8, 0);
        // Third child: the town's number; fourth: the mark of the shown town.
        tab.Child("Number", [i](UiBuilder& n) {
            TopLeft(n, 10, 0, 36, kTab.y).Label(kNumerals[i], 26, kTitle, TextAnchor::MiddleCenter);
            n.Get<engine::Text>()->raycastTarget = false;
        });
        // Starts hidden on each tab, so no town is marked until something activates the mark of
        // the shown one.
        tab.Child("Select", [](UiBuilder& s) {
            Deco(s.Stretch(), kCardSelect, RoundedSprite());
            s.Active(false);
        });
    }
    // Passing the tab height twice makes the button square. It is added after the loop so that it
    // ends the row and the tabs keep child indices 0 to 2.
    MakeButton(
        tabs, "AddBtn", "+", {0, 0}, {kTab.y, kTab.y}, kButtonGreen,
        [] {
            if (TownManager* town = TownManager::instance) town->PopupTownPanel();
        },
        40);
}

// A slot card: 0 face, 1 icon, 2 the notification mark, "Arrow" the tutorial anchor.
void SlotCard(UiBuilder& card) {
    // MakeCard has to come first because its face is child 0; a child added before the icon or the
    // mark would shift the indices listed above.
    MakeCard(card, {kSlotCard, kSlotCard});
    card.Child("Icon", [](UiBuilder& i) {
        Deco(i.Stretch(14, 14, 14, 14), Color::white());
        i.Get<engine::Image>()->preserveAspect = true;
    });
    card.Child("Notice", [](UiBuilder& n) {
        // Anchor and pivot are both the top right corner, so the mark sits inside the card, 4
        // units from either edge.
        Deco(n.Anchor({1, 1}).Pivot({1, 1}).At({-4, -4}).Size({36, 36}), Color::white(),
             Icon(icons::kNotice));
        n.Active(false);
    });
    card.Child("Arrow", [](UiBuilder& a) {
        // The arrow's bottom edge is tied to the card's top edge, so it stands 4 units above the
        // card rather than on it.
        Deco(a.Anchor({0.5f, 1}).Pivot({0.5f, 0}).At({0, 4}).Size({48, 48}), Color::white(),
             Icon(icons::kTutorialArrow));
        a.Active(false);
    });
    AddButtonBase(card);
    // The card is a template and stays hidden.
    card.Active(false);
}

// Builds the readout of the selected building and stores its changing parts in the panel. Fixed
// captions go through Term and are not kept; values go through Text and are.
void Info(UiBuilder& panel, PanelTown& town) {
    UiBuilder info = panel.Child("Info");
    info.Anchor({1, 0}).Pivot({1, 0}).At({-24, 24}).Size({900, 280}).Image(kPanelSoft, RoundedSprite());
    UiBuilder icon = info.Child("Icon");
    Deco(TopLeft(icon, 20, 20, 150, 150), Color::white());
    icon.Get<engine::Image>()->preserveAspect = true;
    town.infoImg = icon.Get<engine::Image>();
    UiBuilder name = Text(info, "Name", 190, 12, 680, 52, 38, kTitle);
    Utility::SetLocalizeTerm("", name.Get<engine::Text>());
    town.infoName = name.Get<engine::Text>();
    town.infoDesc =
        Text(info, "Desc", 190, 66, 690, 84, 24, kText, TextAnchor::UpperLeft).Get<engine::Text>();
    Term(info, "GradeLabel", "TownGrade", 20, 180, 130, 40, 26, kTextDim);
    town.infoGrade = Text(info, "Grade", 150, 180, 60, 40, 30, kTitle).Get<engine::Text>();
    Term(info, "PeopleLabel", "TownWorkers", 20, 224, 130, 40, 26, kTextDim);
    town.infoPeople = Text(info, "People", 150, 224, 100, 40, 30, kTitle).Get<engine::Text>();
    UiBuilder lv = MakePriceButton(info, "LvBtn", "TownLevelUp", kAction, kButtonBlue, icons::kScroll);
    // The three buttons are counted back from the panel's width of 900 in steps of 242, the button
    // width plus a gap of 12: they start at 166, 408 and 650, and the last ends at 880. The 900
    // repeats the size given to the panel above, so both change together.
    BottomLeft(lv, 900 - 3 * (kAction.x + 12) - 8, 16, kAction.x, kAction.y);
    UiBuilder people = MakePriceButton(info, "PeopleBtn", "TownWorker", kAction, kButtonGreen, icons::kRuby);
    BottomLeft(people, 900 - 2 * (kAction.x + 12) - 8, 16, kAction.x, kAction.y);
    UiBuilder reward = MakeButton(info, "RewardBtn", "TownProduction", {0, 0}, kAction, kButtonPurple);
    BottomLeft(reward, 900 - (kAction.x + 12) - 8, 16, kAction.x, kAction.y);
    town.lvBtn = lv.Get<ButtonBase>();
    // The price picture is reached by its path, so this line depends on the child names that
    // MakePriceButton gives.
    town.lvCostImg = lv.Find("Cost/Icon").Get<engine::Image>();
    town.peopleBtn = people.Get<ButtonBase>();
    town.rewardBtn = reward.Get<ButtonBase>();
}

// The build list: a dialog over the town screen; an entry's children are 0 its face, "Name",
// "Desc", "Icon" and, fifth, the build button.
void BuildList(UiBuilder& panel, PanelTown& town) {
    UiBuilder popup = panel.Child("TownPopup");
    UiBuilder window = MakeDialog(popup, {1240, 760}, "TownBuildTitle");
    // The close handler holds a Ref and tests it, so a tap that comes after the panel is gone does
    // nothing.
    engine::Ref<PanelTown> self(&town);
    AddDialogClose(window, [self] {
        if (self) self->ClosePopup();
    });
    UiBuilder list = window.Child("List");
    // Four entries of 136 with gaps of 14 take 586 of the 610 units of height.
    TopLeft(list, 40, 112, 1160, 610).VerticalLayout(14, {}, TextAnchor::UpperLeft);
    // The entry template hangs under the window and not under the list, so the layout does not
    // count it as a row.
    UiBuilder entry = window.Child("BuildSlot");
    MakeCard(entry, {1160, 136});
    Text(entry, "Name", 160, 8, 640, 48, 32, kTitle);
    Text(entry, "Desc", 160, 56, 700, 74, 22, kText, TextAnchor::UpperLeft);
    UiBuilder icon = entry.Child("Icon");
    Deco(TopLeft(icon, 18, 12, 112, 112), Color::white());
    icon.Get<engine::Image>()->preserveAspect = true;
    UiBuilder build =
        MakePriceButton(entry, "BuildBtn", "TownBuild", {250, 104}, kButtonConfirm, icons::kScroll);
    // Tied to the right edge, the button begins at 1160 - 16 - 250 = 894, clear of the
    // description, which ends at 860.
    build.Anchor({1, 0.5f}).Pivot({1, 0.5f}).At({-16, 0});
    entry.Active(false);
    town.townPopup = popup.go();
    town.buildPopPanel = list.go();
    town.buildSlot = entry.go();
    popup.Active(false);
}

}  // namespace

// Builds the whole screen under the panel root and returns its component with the fields filled.
// The root is stretched over the screen but has no image, and it stays inactive until the screen
// is opened.
PanelTown* BuildPanelTown(engine::Transform* panelRoot) {
    UiBuilder root = UiBuilder::Of(panelRoot->gameObject()).Child("PanelTown");
    // No backdrop: the town shows through, and taps between the parts reach its buildings.
    root.Stretch().Active(false);
    auto* town = root.go()->AddComponent<PanelTown>();
    Tabs(root);
    MakeButton(
        root, "HomeBtn", "TownHome", {0, 0}, {240, 80}, kButtonTeal,
        [] {
            // The cast gives null when the current controller is not a CtrHome, or when there is
            // none, and the tap is then ignored.
            if (auto* home = dynamic_cast<CtrHome*>(CtrBase::instance.get())) home->SetHomeFromTown();
        },
        34)
        .Anchor({1, 1})
        .Pivot({1, 1})
        .At({-24, -16});
    // Below the tabs and the quest banner (top 222, 112 high), which shows on this screen too.
    UiBuilder slots = root.Child("Slots");
    // Two columns and five rows of 116 with gaps of 12 make 244 by 628, room for ten cards. The
    // top of 346 is the banner's lower edge, 222 + 112 = 334, plus 12.
    TopLeft(slots, 24, 346, 2 * kSlotCard + 12, 5 * kSlotCard + 4 * 12)
        .Grid({kSlotCard, kSlotCard}, {12, 12}, 2);
    UiBuilder card = root.Child("TownSlot");
    SlotCard(card);
    // The grid starts empty; the card template lies beside it under the root, so it takes no cell.
    town->townGridPanel = slots.go();
    town->townSlot = card.go();
    town->emptyImg = Icon(icons::kItemEmpty);
    town->noneImg = RoundedSprite();
    Info(root, *town);
    BuildList(root, *town);
    return town;
}

// Builds both popups and returns pointers to them by value. The new-town popup has no component of
// its own and closes through TownManager, while the building popup closes through its
// PopupBuilding.
TownPopups BuildTownPopups(engine::Transform* popupRoot) {
    TownPopups out;
    // The next town: its price and a confirm button.
    UiBuilder next = UiBuilder::Of(popupRoot->gameObject()).Child("PopupNewTown");
    UiBuilder window = MakeDialog(next, {760, 460}, "TownNewTitle");
    AddDialogClose(window, [] {
        if (TownManager* town = TownManager::instance) town->ClosseTownPanel();
    });
    UiBuilder desc = window.Child("Desc");
    TopLeft(desc, 50, 120, 660, 150);
    TermLabel(desc, "TownNewDesc", kBodySize, kText, TextAnchor::MiddleCenter);
    desc.Get<engine::Text>()->raycastTarget = false;
    UiBuilder open =
        MakePriceButton(window, "ConfirmBtn", "TownOpen", {300, 104}, kButtonConfirm, icons::kScroll);
    open.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 36});
    KeyRole(open, PopupKeyRole::Role::Confirm);
    out.newTown = next.go();
    out.newTownBtn = open.Get<ButtonBase>();
    next.Active(false);

    // One building: readout, progress, steps and claim.
    UiBuilder popupRootB = UiBuilder::Of(popupRoot->gameObject()).Child("PopupBuilding");
    UiBuilder w = MakeDialog(popupRootB, {1040, 660}, "TownBuildingTitle");
    auto* popup = popupRootB.go()->AddComponent<PopupBuilding>();
    engine::Ref<PopupBuilding> self(popup);
    AddDialogClose(w, [self] {
        if (self) self->ClosePanel();
    });
    UiBuilder icon = w.Child("Icon");
    Deco(TopLeft(icon, 40, 110, 160, 160), Color::white());
    icon.Get<engine::Image>()->preserveAspect = true;
    popup->infoImg = icon.Get<engine::Image>();
    popup->infoName = Text(w, "Name", 230, 110, 760, 52, 38, kTitle).Get<engine::Text>();
    popup->infoDesc =
        Text(w, "Desc", 230, 166, 770, 104, 26, kText, TextAnchor::UpperLeft).Get<engine::Text>();
    Term(w, "GradeLabel", "TownGrade", 40, 290, 170, 44, 28, kTextDim);
    popup->infoLv = Text(w, "Grade", 210, 290, 100, 44, 32, kTitle).Get<engine::Text>();
    Term(w, "PeopleLabel", "TownWorkers", 340, 290, 170, 44, 28, kTextDim);
    popup->peopleLv = Text(w, "People", 510, 290, 160, 44, 32, kTitle).Get<engine::Text>();
    UiBuilder slider = w.Child("Progress");
    // The bar runs from 0 to 1, so progress is set as a fraction. It is a readout, hence the
    // switch to not interactable.
    TopLeft(slider, 40, 360, 960, 44).Slider(0, 1, 0, kGold, Color{0.05f, 0.06f, 0.10f, 1});
    slider.Get<engine::Slider>()->SetInteractable(false);
    popup->slider = slider.Get<engine::Slider>();
    // Shares the slider's rectangle, so the text is centred on the bar.
    popup->sliderText =
        Text(w, "ProgressText", 40, 360, 960, 44, 28, kText, TextAnchor::MiddleCenter).Get<engine::Text>();
    UiBuilder up = MakePriceButton(w, "UpgradeBtn", "TownLevelUp", {280, 104}, kButtonBlue, icons::kScroll);
    // The buttons start at 40, 380 and 720 with 60 between them; the last ends at 1000, which
    // leaves the same margin of 40 on the right of the 1040 window.
    BottomLeft(up, 40, 36, 280, 104);
    UiBuilder people = MakePriceButton(w, "PeopleBtn", "TownWorker", {280, 104}, kButtonGreen, icons::kRuby);
    BottomLeft(people, 380, 36, 280, 104);
    // The caption's term is the popup's own constant, so the two cannot drift apart.
    UiBuilder claim =
        MakeButton(w, "RewardBtn", PopupBuilding::kClaimTerm, {0, 0}, {280, 104}, kButtonPurple);
    BottomLeft(claim, 720, 36, 280, 104);
    popup->upgradeBtn = up.Get<ButtonBase>();
    popup->lvCostImg = up.Find("Cost/Icon").Get<engine::Image>();
    popup->peopleBtn = people.Get<ButtonBase>();
    popup->rewardBtn = claim.Get<ButtonBase>();
    out.building = popup;
    popupRootB.Active(false);
    return out;
}

}  // namespace legion
