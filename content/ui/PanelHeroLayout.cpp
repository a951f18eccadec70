// PanelHeroLayout: a framed roster screen: hero cards on the left, the selected hero's detail and buttons on
// the right.
#include "content/ui/PanelHeroLayout.h"

#include <string>

#include "content/ui/HeroArt.h"
#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/core/Debug.h"
#include "engine/text/Localization.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiBuilder.h"

namespace legion {

using engine::Color;
using engine::SpriteShape;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;

namespace {

// Builds the hero roster window and its stat popup entirely in code. BuildPanelHero makes the
// window, the scrolling card grid and the detail column, keeps inactive templates for cards and
// tribe chips, and stores the created parts in PanelHero's fields. Helpers fill the builder they
// are given, and later lookups by child name or path, such as "Cost/Price", tie the pieces
// together, so names and child order matter. The stat popup comes from the caller or is built
// last, and the two components are then linked to each other. Both roots are left inactive.
constexpr Vec2 kCardSize{186, 240};
constexpr Vec2 kCardSpacing{14, 14};
// Five columns need 5 * 186 + 4 * 14 = 986 units, and the grid's side padding of 6 + 6 makes 998,
// which fits the 1010-unit list. Check any change of card width, gap or column count against that.
constexpr int kColumns = 5;
// The detail column keeps its width at the window's right; the card list takes the rest (1010 units
// on the 1920 reference, more on wider windows).
constexpr float kDetailWidth = 778;
// The detail column: its header, skill and equipment from the top, the spending and placement
// buttons from the bottom, so that they stay inside on the shortest window (728 units of column).
constexpr float kItemSlot = 88;
// Three of these stand side by side at x = 24, 270 and 516. The last ends at 516 + 236 = 752, the
// same right edge as the 728-wide Insert button.
constexpr Vec2 kActionSize{236, 80};
// Insert spans 16 to 76 from the bottom, so 88 leaves a gap of 12. The row ends at 88 + 80 = 168;
// in a 728-unit column that is 560 from the top, only 8 below the end of the equipment row at 552.
constexpr float kActionRowY = 88;  // above the 60-high Insert button

// ---- Templates ---------------------------------------------------------------------------------

void BuildHeroSlot(UiBuilder& slot) {
    // The transparent image covers the whole card, so the button has a surface to take the pointer
    // while the pictures laid over it let the pointer through.
    slot.Size(kCardSize).Image(Color{1, 1, 1, 0});
    // Children draw in creation order. Unplaced and Placed both span the full card, and Bg, inset
    // by 5, leaves only a 5-unit rim of them uncovered. Creating Bg earlier would put the coloured
    // plates over the card's face.
    slot.Child("Unplaced", [](UiBuilder& f) {
        f.Stretch().Image(kCardEdge, lobbywidgets::RoundedSprite());
        lobbywidgets::NoRaycast(f);
    });
    slot.Child("Placed", [](UiBuilder& f) {
        f.Stretch().Image(kCardPlaced, lobbywidgets::RoundedSprite());
        lobbywidgets::NoRaycast(f);
    });
    slot.Child("Bg", [](UiBuilder& b) {
        b.Stretch(5, 5, 5, 5).Image(kCard, lobbywidgets::RoundedSprite());
        lobbywidgets::NoRaycast(b);
    });
    slot.Child("Icon", [](UiBuilder& i) {
        i.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -14}).Size({158, 158}).Image();
        lobbywidgets::NoRaycast(i);
    });
    // Shares the icon's rectangle, so a card can show either a sprite or a raw texture in the same
    // place. The picture ends 14 + 158 = 172 units down, and the level text starts at 240 - 60 =
    // 180.
    slot.Child("Portrait", [](UiBuilder& p) {
        p.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -14}).Size({158, 158}).RawImage(nullptr);
        p.Get<engine::RawImage>()->raycastTarget = false;
    });
    slot.Child("Star", [](UiBuilder& s) {
        lobbywidgets::TopLeft(s, 6, 6, 52, 52).Image(Color::white(), Icon(icons::kGradeStar));
        lobbywidgets::NoRaycast(s);
    });
    // Has the star's rectangle and is created after it, so the number is drawn on the star.
    slot.Child("GradeText", [](UiBuilder& g) {
        lobbywidgets::TopLeft(g, 6, 6, 52, 52).Label("1", 26, kTextOnGold, TextAnchor::MiddleCenter);
    });
    slot.Child("LvText", [](UiBuilder& l) {
        l.Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).At({0, 10}).Size({-16, 50});
        l.Label("Lv.1", 30, kText, TextAnchor::MiddleCenter);
    });
    slot.Child("Select", [](UiBuilder& s) {
        s.Stretch().Image(kCardSelect, lobbywidgets::RoundedSprite());
        lobbywidgets::NoRaycast(s);
    });
    // The pivot is the arrow's bottom edge and the anchor the card's top edge, so the arrow stands
    // 4 units above the card, outside its rectangle.
    slot.Child("Arrow", [](UiBuilder& a) {
        a.Anchor({0.5f, 1}).Pivot({0.5f, 0}).At({0, 4}).Size({60, 60});
        a.Image(Color::white(), Icon(icons::kTutorialArrow));
        lobbywidgets::NoRaycast(a);
        a.Active(false);
    });
    lobbywidgets::AddButtonBase(slot);
    // The root's own image is invisible, so the button's state feedback is pointed at Bg. This
    // needs the ButtonBase added just before and the child name "Bg".
    slot.Get<ButtonBase>()->targetGraphic = slot.Find("Bg").Get<engine::Image>();
}

// ---- Detail column ------------------------------------------------------------------------------

UiBuilder ItemSlot(UiBuilder& detail, int n, float x, float y) {
    // BuildDetail numbers the slots from 1 and steps x by 104, which is the 88-unit slot plus a
    // gap of 16.
    UiBuilder slot = detail.Child("Item" + std::to_string(n));
    lobbywidgets::MakeCard(slot, {kItemSlot, kItemSlot}, kCardEdge, 3, "Bg");
    lobbywidgets::TopLeft(slot, x, y, kItemSlot, kItemSlot);
    // Lies under the icon, whose colour starts with zero alpha, so the plus sign shows until an
    // icon is made visible.
    slot.Child("Hint", [](UiBuilder& h) { h.Stretch().Label("+", 44, kTextDim, TextAnchor::MiddleCenter); });
    slot.Child("Icon", [](UiBuilder& i) {
        i.Stretch(10, 10, 10, 10).Image(Color{1, 1, 1, 0});
        lobbywidgets::NoRaycast(i);
    });
    // The insets run left, bottom, right, top. With 2 below and 60 above, an 88-unit slot leaves a
    // strip 26 high at the bottom; GradeText swaps the two values to get the same strip at the
    // top.
    slot.Child("LvText",
               [](UiBuilder& t) { t.Stretch(4, 2, 6, 60).Label("", 20, kText, TextAnchor::LowerRight); });
    slot.Child("GradeText",
               [](UiBuilder& t) { t.Stretch(6, 60, 4, 2).Label("", 20, kTitle, TextAnchor::UpperLeft); });
    // Created last, so its dark layer covers the hint, icon and texts, with the lock on top. It is
    // left active here, so a slot looks locked until other code hides this child.
    slot.Child("Equiped", [](UiBuilder& l) {
        l.Stretch().Image(Color{0, 0, 0, 0.72f}, lobbywidgets::RoundedSprite());
        lobbywidgets::NoRaycast(l);
        l.Child("Lock", [](UiBuilder& i) {
            i.Size({44, 44}).Image(Color::white(), Icon(icons::kLock));
            lobbywidgets::NoRaycast(i);
        });
    });
    lobbywidgets::AddButtonBase(slot);
    return slot;
}

// A spending button: caption on top, the price with its currency icon below.
UiBuilder PriceButton(UiBuilder& detail, const std::string& name, const std::string& caption, float x,
                      float y, Color fill, const IconDef& currency) {
    UiBuilder b = lobbywidgets::MakeButton(detail, name, caption, {0, 0}, kActionSize, fill);
    lobbywidgets::BottomLeft(b, x, y, kActionSize.x, kActionSize.y);
    // Squeezes the caption into the button's upper half to make room for the price: half of 80 is
    // 40, less 4 leaves 36 units. The lookup relies on the caption child being named "Text".
    b.Find("Text").Anchors({0, 0.5f}, {1, 1}).Pivot({0.5f, 0.5f}).At({0, -2}).Size({-16, -4});
    // BuildDetail later looks up "Cost/Price" under this button, so neither this name nor that of
    // the price text inside the tag can change alone.
    b.Child("Cost", [&](UiBuilder& t) {
        t.Anchors({0, 0}, {1, 0.5f}).Pivot({0.5f, 0.5f}).At({0, 4}).Size({0, 0});
        lobbywidgets::PriceTag(t, currency, 26, 30);
    });
    return b;
}

// Places everything at fixed offsets, the upper parts measured from the top and the buttons from
// the bottom, so a taller window only widens the gap between them. The local builders are kept
// because the closing block copies their components into the panel's fields.
void BuildDetail(UiBuilder& detail, PanelHero* panel, std::shared_ptr<engine::RenderTexture> preview) {
    detail.Image(kPanelSoft, lobbywidgets::RoundedSprite());
    lobbywidgets::NoRaycast(detail);
    // Header: the picture with the 3D preview over it, name, rarity, level, grade and type.
    detail.Child("PortraitFrame", [](UiBuilder& f) {
        lobbywidgets::TopLeft(f, 20, 20, 184, 184).Image(kFrame, lobbywidgets::RoundedSprite());
        lobbywidgets::NoRaycast(f);
    });
    // Sits 4 units inside the 184-unit frame, which leaves a rim. Preview takes the same rectangle
    // and is created later, so it is drawn over this picture when active.
    UiBuilder portrait = detail.Child("Portrait");
    lobbywidgets::TopLeft(portrait, 24, 24, 176, 176).Image(Color::white());
    lobbywidgets::NoRaycast(portrait);
    UiBuilder previewImg = detail.Child("Preview");
    lobbywidgets::TopLeft(previewImg, 24, 24, 176, 176).RawImage(preview);
    previewImg.Get<engine::RawImage>()->raycastTarget = false;
    // Without a render texture the preview object is switched off and the picture beneath it
    // shows. The pointer is tested after it has been handed to RawImage, so it must be copied
    // there and not moved.
    previewImg.Active(preview != nullptr);
    UiBuilder name = detail.Child("Name");
    lobbywidgets::TopLeft(name, 226, 16, 528, 60).Label("", 44, kTitle, TextAnchor::MiddleLeft);
    UiBuilder rarity = detail.Child("Rarity");
    lobbywidgets::TopLeft(rarity, 226, 78, 300, 40).Label("", 30, kText, TextAnchor::MiddleLeft);
    UiBuilder level = detail.Child("Level");
    lobbywidgets::TopLeft(level, 226, 120, 220, 46).Label("Lv. 1", 36, kText, TextAnchor::MiddleLeft);
    detail.Child("GradeStar", [](UiBuilder& s) {
        lobbywidgets::TopLeft(s, 456, 120, 46, 46).Image(Color::white(), Icon(icons::kGradeStar));
        lobbywidgets::NoRaycast(s);
    });
    // Created after the star in the same rectangle, so that the number is drawn over it.
    UiBuilder grade = detail.Child("Grade");
    lobbywidgets::TopLeft(grade, 456, 120, 46, 46).Label("1", 28, kTextOnGold, TextAnchor::MiddleCenter);
    UiBuilder typeIcon = detail.Child("TypeIcon");
    lobbywidgets::TopLeft(typeIcon, 226, 168, 40, 40).Image(Color::white(), Icon(icons::kUnitType));
    lobbywidgets::NoRaycast(typeIcon);
    UiBuilder typeName = detail.Child("TypeName");
    lobbywidgets::TopLeft(typeName, 276, 168, 476, 40).Label("", 30, kText, TextAnchor::MiddleLeft);
    UiBuilder typeDesc = detail.Child("TypeDesc");
    lobbywidgets::TopLeft(typeDesc, 24, 212, 728, 36).Label("", 22, kTextDim, TextAnchor::MiddleLeft);

    // Grade points towards the next grade.
    detail.Child("PointsLabel", [](UiBuilder& l) {
        lobbywidgets::TopLeft(l, 24, 254, 230, 32)
            .Label(lobbywidgets::TermOr("GradePoint", "Grade points"), 26, kTextDim, TextAnchor::MiddleLeft);
    });
    UiBuilder points = detail.Child("Points");
    lobbywidgets::TopLeft(points, 260, 258, 360, 24).Slider(0, 1, 0, kGold, Color{0.05f, 0.06f, 0.10f, 1});
    // The bar only displays progress, so the player must not be able to drag it. Its range 0 to 1
    // at value 0 agrees with the starting text "0/1".
    points.Get<engine::Slider>()->SetInteractable(false);
    UiBuilder pointsText = detail.Child("PointsText");
    lobbywidgets::TopLeft(pointsText, 630, 254, 120, 32).Label("0/1", 28, kText, TextAnchor::MiddleRight);

    UiBuilder tribes = detail.Child("Tribes");
    // The row starts empty and its layout group positions whatever is added, so chips need no
    // coordinates. Three chips of 176 with gaps of 12 take 552 of the 728 units.
    lobbywidgets::TopLeft(tribes, 24, 294, 728, 48).HorizontalLayout(12, {}, TextAnchor::MiddleLeft);

    // The skill: icon and name, the description beside them.
    UiBuilder skill = detail.Child("Skill");
    lobbywidgets::TopLeft(skill, 24, 350, 728, 104).Image(kPanelInset, lobbywidgets::RoundedSprite());
    lobbywidgets::NoRaycast(skill);
    // The icon takes the pointer for the skill tooltip.
    skill.Child("Icon", [](UiBuilder& i) { lobbywidgets::TopLeft(i, 12, 12, 80, 80).Image(kCardEdge); });
    skill.Child("Name", [](UiBuilder& n) {
        lobbywidgets::TopLeft(n, 106, 6, 600, 36).Label("", 28, kTitle, TextAnchor::MiddleLeft);
    });
    UiBuilder skillDesc = skill.Child("SkillDesc");
    lobbywidgets::TopLeft(skillDesc, 106, 42, 610, 58).Label("", 20, kText, TextAnchor::UpperLeft);

    // Equipment.
    detail.Child("ItemsLabel", [](UiBuilder& l) {
        lobbywidgets::TopLeft(l, 24, 464, 200, 88)
            .Label(lobbywidgets::TermOr("Equipment", "Equipment"), 28, kTextDim, TextAnchor::MiddleLeft);
    });
    UiBuilder item1 = ItemSlot(detail, 1, 240, 464);
    UiBuilder item2 = ItemSlot(detail, 2, 344, 464);
    UiBuilder item3 = ItemSlot(detail, 3, 448, 464);
    UiBuilder info = lobbywidgets::MakeButton(detail, "BtnInfo", lobbywidgets::TermOr("Info", "Info"), {0, 0},
                                              {200, 88}, kButtonGrey);
    lobbywidgets::TopLeft(info, 552, 464, 200, 88);

    // Spending buttons, then placement.
    UiBuilder lvBtn = PriceButton(detail, "BtnLevel", lobbywidgets::TermOr("LevelUp", "Level Up"), 24,
                                  kActionRowY, kButtonBlue, icons::kGold);
    UiBuilder gradeBtn = PriceButton(detail, "BtnGrade", lobbywidgets::TermOr("GradeUp", "Grade Up"), 270,
                                     kActionRowY, kButtonPurple, icons::kRuby);
    UiBuilder stateBtn = lobbywidgets::MakeButton(
        detail, "BtnState", lobbywidgets::TermOr("StatPoint", "Stats"), {0, 0}, kActionSize, kButtonTeal);
    lobbywidgets::BottomLeft(stateBtn, 516, kActionRowY, kActionSize.x, kActionSize.y);
    UiBuilder marker = stateBtn.Child("Marker");
    marker.Anchor({1, 1}).At({-10, -10}).Size({34, 34});
    marker.Image(Color::white(), Icon(icons::kNotice));
    lobbywidgets::NoRaycast(marker);
    marker.go()->transform()->SetSiblingIndex(1);  // the marker is the button's second child
    marker.Active(false);

    // Both looks are made once here. The button starts with the first, and the panel receives
    // both, so the sprite can be swapped without rebuilding the button.
    auto insertSel = Icon("BtnInsertSel", SpriteShape::RoundedRect, {0.22f, 0.62f, 0.34f, 1}, "");
    auto insertUnsel = Icon("BtnInsertUnsel", SpriteShape::RoundedRect, {0.76f, 0.26f, 0.24f, 1}, "");
    UiBuilder insert = detail.Child("BtnInsert");
    lobbywidgets::BottomLeft(insert, 24, 16, 728, 60).Image(Color::white(), insertSel);
    insert.Child("Text",
                 [](UiBuilder& t) { t.Stretch().Label("Insert", 34, kText, TextAnchor::MiddleCenter); });
    lobbywidgets::AddButtonBase(insert);

    // Hands the parts to the panel. Some fields are named differently from their objects:
    // unitGradeType gets the Rarity text, unitDesc the TypeDesc line and remainPointSlider the
    // Points bar. The path lookups depend on the child names given above.
    panel->unitPortrait = portrait.Get<engine::Image>();
    panel->unitName = name.Get<engine::Text>();
    panel->unitGradeType = rarity.Get<engine::Text>();
    panel->unitLv = level.Get<engine::Text>();
    panel->unitGrade = grade.Get<engine::Text>();
    panel->unitTypeIcon = typeIcon.Get<engine::Image>();
    panel->unitType = typeName.Get<engine::Text>();
    panel->unitDesc = typeDesc.Get<engine::Text>();
    panel->remainPointSlider = points.Get<engine::Slider>();
    panel->remainPointText = pointsText.Get<engine::Text>();
    panel->synergyPanel = tribes.go();
    panel->skillSlot = skill.go();
    panel->skillIcon = skill.Find("Icon").Get<engine::Image>();
    panel->skillName = skill.Find("Name").Get<engine::Text>();
    panel->skillDesc = skillDesc.Get<engine::Text>();
    panel->itemSlot1 = item1.Get<ButtonBase>();
    panel->itemSlot2 = item2.Get<ButtonBase>();
    panel->itemSlot3 = item3.Get<ButtonBase>();
    panel->btnInfo = info.Get<ButtonBase>();
    panel->lvBtn = lvBtn.Get<ButtonBase>();
    panel->unitLvCost = lvBtn.Find("Cost/Price").Get<engine::Text>();
    panel->gradeBtn = gradeBtn.Get<ButtonBase>();
    panel->unitGradeCost = gradeBtn.Find("Cost/Price").Get<engine::Text>();
    panel->stateBtn = stateBtn.Get<ButtonBase>();
    panel->btnInsert = insert.Get<ButtonBase>();
    panel->insertBtnSel = insertSel;
    panel->insertBtnUnsel = insertUnsel;
}

// ---- Stat popup ---------------------------------------------------------------------------------

struct StatRow {
    // The localization key; the second field is the English text passed with it to TermOr.
    const char* term;
    const char* english;
};
// The order here is the order of the popup's rows and of its stateSlotList, so moving an entry
// changes which stat an index refers to.
const StatRow kStats[] = {{"StateHP", "Health"},   {"StateSTR", "Attack"},    {"StateINT", "Spell power"},
                          {"StateARM", "Armour"},  {"StateCRI", "Critical"},  {"StateASP", "Attack speed"},
                          {"StateCD", "Cooldown"}, {"StateREG", "Resistance"}};

}  // namespace

// Fills the builder it is given instead of creating an object, so the caller chooses the parent
// and the name. The text must be created before the icon, since creation order sets the child
// indexes.
void BuildSynergySlot(UiBuilder& chip) {
    // The chip takes the pointer for its synergy tooltip.
    chip.Size({176, 50}).Image(Color{0.18f, 0.22f, 0.34f, 1}, lobbywidgets::RoundedSprite());
    // Child 0 the name, child 1 the icon.
    chip.Child("Text",
               [](UiBuilder& t) { t.Stretch(52, 0, 10, 0).Label("", 24, kText, TextAnchor::MiddleLeft); });
    chip.Child("Icon", [](UiBuilder& i) {
        i.Anchor({0, 0.5f}).At({27, 0}).Size({38, 38});
        i.Image(Color::white(), Icon(icons::kTribe));
        lobbywidgets::NoRaycast(i);
    });
}

// Puts the StatePopup component on the dialog's root object and gives it the value text and button
// of each row. Its panelHero link is not set here; BuildPanelHero does that.
StatePopup* BuildStatePopup(engine::Transform* canvasRoot) {
    UiBuilder root = UiBuilder::Of(canvasRoot->gameObject()).Child("StatePopup");
    UiBuilder window =
        lobbywidgets::MakeDialog(root, {900, 880}, lobbywidgets::TermOr("StatPoint", "Stat points"));
    auto* popup = root.go()->AddComponent<StatePopup>();
    // The Reset and Close callbacks capture this Ref and test it before the call, instead of
    // holding a raw pointer that could outlive the popup.
    engine::Ref<StatePopup> self(popup);
    UiBuilder remain = window.Child("Remain");
    remain.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -100}).Size({-80, 44});
    remain.Label("", 32, kText, TextAnchor::MiddleCenter);
    UiBuilder rows = window.Child("Rows");
    // Eight rows of 62 and seven gaps of 8 need 496 + 56 = 552 of these 560 units. The block ends
    // 156 + 560 = 716 down, and the bottom buttons start at 880 - 36 - 84 = 760.
    rows.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -156}).Size({-80, 8 * 70});
    rows.VerticalLayout(8, {}, TextAnchor::UpperCenter);
    // The count is written out here and in the height above. It must match kStats, because a
    // larger number would read past the array.
    for (int i = 0; i < 8; ++i) {
        UiBuilder row = rows.Child("Row" + std::to_string(i));
        row.Size({820, 62}).Image(Color{0.12f, 0.15f, 0.23f, 1}, Icon(icons::kRounded));
        lobbywidgets::NoRaycast(row);
        row.Child("Name", [i](UiBuilder& n) {
            n.Stretch(24, 0, 460, 0)
                .Label(lobbywidgets::TermOr(kStats[i].term, kStats[i].english), 30, kText,
                       TextAnchor::MiddleLeft);
        });
        // In the 820-unit row the name ends at 820 - 460 = 360, where this text begins; it ends at
        // 710, before the button's left edge at 820 - 8 - 80 = 732.
        row.Child("Value", [](UiBuilder& v) {
            v.Stretch(360, 0, 110, 0).Label("0 (+0.0)", 30, kTitle, TextAnchor::MiddleRight);
        });
        UiBuilder up = lobbywidgets::MakeButton(row, "BtnUp", "+", {0, 0}, {80, 52}, kButtonBlue, {}, 38);
        up.Anchor({1, 0.5f}).Pivot({1, 0.5f}).At({-8, 0});
        // Index i in this list is therefore the stat kStats[i]. The plus button is given an empty
        // callback above; the popup gets its ButtonBase here.
        popup->stateSlotList.push_back({row.Find("Value").Get<engine::Text>(), up.Get<ButtonBase>()});
    }
    UiBuilder reset = lobbywidgets::MakeButton(window, "BtnReset", lobbywidgets::TermOr("Reset", "Reset"),
                                               {0, 0}, {260, 84}, kButtonGrey, [self] {
                                                   if (self) self->Reset();
                                               });
    // Offsets of 150 either side of the centre, with buttons 260 wide, leave a gap of 40 between
    // Reset and Close.
    reset.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({-150, 36});
    UiBuilder close = lobbywidgets::MakeButton(window, "BtnClose", lobbywidgets::TermOr("Close", "Close"),
                                               {0, 0}, {260, 84}, kButtonBlue, [self] {
                                                   if (self) self->Close();
                                               });
    close.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({150, 36});
    lobbywidgets::KeyRole(close, PopupKeyRole::Role::Close);
    popup->textremain = remain.Get<engine::Text>();
    root.Active(false);
    return popup;
}

// Creates the component before the parts, because BuildDetail writes straight into its fields, and
// hides the window only once everything is linked.
PanelHero* BuildPanelHero(engine::Transform* canvasRoot, StatePopup* statePopup,
                          std::shared_ptr<engine::RenderTexture> preview) {
    UiBuilder root = lobbywidgets::MakeLobbyWindow(canvasRoot, "PanelHero", "Heroes", "Heroes");
    auto* panel = root.go()->AddComponent<PanelHero>();
    engine::Ref<PanelHero> self(panel);
    lobbywidgets::AddWindowClose(root, [self] {
        if (self) self->Close();
    });

    UiBuilder list = root.Child("List");
    // The detail column takes 778 + 24 = 802 units from the right edge, so an inset of 826 leaves
    // a gap of 24 between the two.
    list.Stretch(24, 24, kDetailWidth + 48, 108);
    list.ScrollView(true, 0);
    list.Get<engine::Image>()->color = Color{0, 0, 0, 0.25f};
    UiBuilder content = list.Content();
    // The cards go in a grid rather than the scroll view's column.
    if (auto* column = content.Get<engine::VerticalLayoutGroup>()) engine::Destroy(column);
    // The column group has to go first: two layout groups on one object would both try to place
    // the cards.
    content.Grid(kCardSize, kCardSpacing, kColumns);
    if (auto* grid = content.Get<engine::GridLayoutGroup>()) {
        grid->padding = {6, 6, 12, 12};
        grid->childAlignment = TextAnchor::UpperCenter;
    }

    UiBuilder detail = root.Child("Detail");
    // The height is the window's less 120 and the centre is 36 below the middle, so the margins
    // are 60 + 36 = 96 at the top and 60 - 36 = 24 at the bottom.
    detail.Anchors({1, 0}, {1, 1}).Pivot({1, 0.5f}).At({-24, -36}).Size({kDetailWidth, -120});
    BuildDetail(detail, panel, std::move(preview));

    // The templates hang under the window, not in the scroll content, so the grid does not give
    // them a cell.
    UiBuilder slot = root.Child("HeroSlot");
    BuildHeroSlot(slot);
    slot.Active(false);
    UiBuilder chip = root.Child("SynergySlot");
    BuildSynergySlot(chip);
    chip.Active(false);

    panel->heroPanel = content.go();
    panel->unitTypeImageList = heroart::UnitTypeIcons();
    panel->heroSlot = slot.go();
    panel->synergySlot = chip.go();
    if (!statePopup) statePopup = BuildStatePopup(canvasRoot);
    panel->statePopup = statePopup;
    // Overwrites the link of a popup that was passed in, so a popup shared by several roster
    // panels points to the one built last.
    statePopup->panelHero = panel;
    root.Active(false);
    return panel;
}

}  // namespace legion
