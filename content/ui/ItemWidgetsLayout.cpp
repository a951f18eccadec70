// ItemWidgetsLayout: the shared equipment parts in the lobby's look.
#include "content/ui/ItemWidgetsLayout.h"

#include "content/ui/HeroArt.h"
#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "content/ui/PanelHeroLayout.h"
#include "engine/ui/LayoutGroup.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace itemlayout {

namespace {

// An image that lets taps through.
UiBuilder& Deco(UiBuilder& b, Color color, std::shared_ptr<engine::Sprite> sprite = nullptr) {
    b.Image(color, std::move(sprite));
    NoRaycast(b);
    return b;
}

// Adds an empty label placed from the parent's top left, with y growing downwards. Callers take
// the Text component from the returned builder and keep it in a readout, which is how the text
// gets filled later.
UiBuilder Text(UiBuilder& parent, const char* name, float x, float y, float w, float h, int size, Color color,
               TextAnchor align = TextAnchor::MiddleLeft) {
    UiBuilder t = parent.Child(name);
    TopLeft(t, x, y, w, h).Label("", size, color, align);
    return t;
}

// A selection overlay across the whole slot, hidden at first. It lets taps through, so showing it
// does not block the slot's button. Siblings added after it draw over it.
void Marker(UiBuilder& slot) {
    slot.Child("Select", [](UiBuilder& s) {
        s.Stretch().Image(kCardSelect, RoundedSprite());
        NoRaycast(s);
        s.Active(false);
    });
}

// The ten stats in two columns of five rows from (x, y): a label (its term) and the number.
struct StatRow {
    // Serves three times: as the text term, as the value element's name, and with "Label" in front
    // as the label element's name. It must therefore be unique in the table.
    const char* term;
    // The readout member that receives the number's Text, so one loop can fill ten different
    // fields.
    engine::Ref<engine::Text> HeroReadout::*field;
};
// The order is the layout: the index divided by 5 gives the column and the remainder the row.
// Armour, at index 6, lands in the second column, second row. Moving an entry moves it on screen,
// and the panel's height allows for five rows.
constexpr StatRow kStats[] = {
    {"StatHealth", &HeroReadout::hpText},           {"StatDamage", &HeroReadout::dmgText},
    {"StatCritical", &HeroReadout::criText},        {"StatAttackSpeed", &HeroReadout::aspeedText},
    {"StatAbilityPower", &HeroReadout::aPowerText}, {"StatCooldown", &HeroReadout::coolText},
    {"StatArmour", &HeroReadout::armorText},        {"StatResist", &HeroReadout::resistText},
    {"StatRange", &HeroReadout::rangeText},         {"StatMoveSpeed", &HeroReadout::mSpeedText},
};

// The background's height follows from the row height, so callers must leave rowHeight x 5 free
// below y: 34 gives 170, 26 gives 130.
void Stats(UiBuilder& box, HeroReadout& r, float x, float y, float width, float rowHeight, int size) {
    UiBuilder stats = box.Child("Stats");
    TopLeft(stats, x, y, width, rowHeight * 5).Image(kPanelInset, RoundedSprite());
    NoRaycast(stats);
    float column = width / 2;
    for (size_t i = 0; i < std::size(kStats); ++i) {
        // With width 720 and row height 34, a column is 360 wide; index 7 gives cx = 360 and cy =
        // 2 x 34 = 68.
        float cx = static_cast<float>(i / 5) * column, cy = static_cast<float>(i % 5) * rowHeight;
        UiBuilder label = stats.Child(std::string("Label") + kStats[i].term);
        TopLeft(label, cx + 14, cy, column * 0.62f, rowHeight);
        TermLabel(label, kStats[i].term, size, kTextDim, TextAnchor::MiddleLeft);
        // The number is right-aligned and stops 14 short of the column's edge: in a 360 column it
        // runs from 223.2 to 346.
        UiBuilder value = Text(stats, kStats[i].term, cx + column * 0.62f, cy, column * 0.38f - 14, rowHeight,
                               size, kText, TextAnchor::MiddleRight);
        r.*kStats[i].field = value.Get<engine::Text>();
    }
}

// Portrait, name, rarity, level with the grade star, the type icon and name, from (0, 0).
void Header(UiBuilder& box, HeroReadout& r, float portrait) {
    // The frame comes first so that the portrait, added by a later call to Portrait, draws over
    // it.
    UiBuilder frame = box.Child("PortraitFrame");
    Deco(TopLeft(frame, 0, 0, portrait, portrait), kFrame, RoundedSprite());
    // The texts start 16 right of the portrait, at 184 for an edge of 168. Their rows do not scale
    // with the portrait: the last one ends at 168 whatever the edge, so what follows must start
    // below that.
    float x = portrait + 16;
    r.unitName = Text(box, "Name", x, 0, 500, 52, 40, kTitle).Get<engine::Text>();
    r.unitGradeType = Text(box, "Rarity", x, 54, 300, 34, 28, kText).Get<engine::Text>();
    r.unitLv = Text(box, "Level", x, 90, 200, 40, 32, kText).Get<engine::Text>();
    UiBuilder star = box.Child("GradeStar");
    Deco(TopLeft(star, x + 210, 90, 40, 40), Color::white(), Icon(icons::kGradeStar));
    // Same rectangle as the star and added after it, so the grade is drawn on top of the star.
    r.unitGrade = Text(box, "Grade", x + 210, 90, 40, 40, 24, kTextOnGold, TextAnchor::MiddleCenter)
                      .Get<engine::Text>();
    UiBuilder typeIcon = box.Child("TypeIcon");
    Deco(TopLeft(typeIcon, x, 134, 34, 34), Color::white(), Icon(icons::kUnitType));
    r.unitTypeIcon = typeIcon.Get<engine::Image>();
    r.unitType = Text(box, "TypeName", x + 44, 134, 400, 34, 26, kText).Get<engine::Text>();
}

void Tribes(UiBuilder& box, HeroReadout& r, float y, float width) {
    UiBuilder tribes = box.Child("Tribes");
    TopLeft(tribes, 0, y, width, 44).HorizontalLayout(10, {}, TextAnchor::MiddleLeft);
    // The chip template hangs under the box rather than in the row; otherwise the row's layout
    // would have to deal with it. It stays inactive, and the readout carries both the row and the
    // template for making the real chips.
    UiBuilder chip = box.Child("SynergySlot");
    BuildSynergySlot(chip);
    chip.Active(false);
    r.synergyPanel = tribes.go();
    r.synergySlot = chip.go();
    r.unitTypeImageList = heroart::UnitTypeIcons();
}

void Items(UiBuilder& box, HeroReadout& r, float x, float y, float step) {
    // Slots are named from 1 but stored from 0: "Item1" is itemSlots[0]. With a step of 100 and an
    // edge of 88 the gap is 12, and the last slot ends 288 after x.
    for (int i = 0; i < 3; ++i) {
        UiBuilder slot = HeroItemSlot(box, "Item" + std::to_string(i + 1));
        TopLeft(slot, x + step * static_cast<float>(i), y, kHeroSlot, kHeroSlot);
        r.itemSlots[static_cast<size_t>(i)] = slot.Get<engine::Button>();
    }
}

UiBuilder Portrait(UiBuilder& box, float edge, std::shared_ptr<engine::RenderTexture> preview) {
    UiBuilder p = box.Child("Portrait");
    // Inset by 4 on each side, so a rim of the frame behind stays visible: an edge of 168 leaves a
    // picture of 160. The preview may be null, as it is for the hero card.
    TopLeft(p, 4, 4, edge - 8, edge - 8).RawImage(std::move(preview));
    p.Get<engine::RawImage>()->raycastTarget = false;
    return p;
}

}  // namespace

// ---- Item slots and info -------------------------------------------------------------------------

void BuildItemListSlot(UiBuilder& slot) {
    // The slot's own image is the grade backing, and "Frame" covers it except for a border of 6,
    // which is where the grade colour shows. The children must keep this order, since the slot's
    // contract names the first three by index.
    slot.Size({kListSlot, kListSlot}).Image(kItemGrade[0], RoundedSprite());
    slot.Child("Frame", [](UiBuilder& f) {
        Deco(f.Stretch(6, 6, 6, 6), Color::white(), RoundedSprite());
        f.Child("Icon", [](UiBuilder& i) {
            Deco(i.Stretch(12, 16, 12, 12), Color::white());
            i.Get<engine::Image>()->preserveAspect = true;
        });
    });
    // Stretch takes left, bottom, right, top. The level gets a band at the bottom, 128 - 4 - 90 =
    // 34 high, and the grade a band of 32 at the top.
    slot.Child("LvText",
               [](UiBuilder& t) { t.Stretch(8, 4, 10, 90).Label("+1", 24, kText, TextAnchor::LowerRight); });
    slot.Child("GradeText",
               [](UiBuilder& t) { t.Stretch(12, 90, 8, 6).Label("C", 24, kTitle, TextAnchor::UpperLeft); });
    // Added after the indexed children, so "Frame", "LvText" and "GradeText" stay at 0, 1 and 2.
    Marker(slot);
    AddButtonBase(slot);
    // Left inactive because it is a template; its copies have to be activated.
    slot.Active(false);
}

UiBuilder HeroItemSlot(UiBuilder& parent, const std::string& name) {
    UiBuilder slot = parent.Child(name);
    // Fully transparent, yet still there to be hit, while the decorative images above it let the
    // pointer through.
    slot.Size({kHeroSlot, kHeroSlot}).Image(Color{1, 1, 1, 0});  // the tap area
    // Unlike the list slot, the backing is a child here, at index 0, with the frame at index 1.
    // Inserting anything before them breaks the lookup by index.
    slot.Child("Back", [](UiBuilder& b) { Deco(b.Stretch(), kItemGrade[0], RoundedSprite()); });
    slot.Child("Frame", [](UiBuilder& f) { Deco(f.Stretch(4, 4, 4, 4), kPanelInset, RoundedSprite()); });
    slot.Child("Icon", [](UiBuilder& i) {
        // White with zero alpha: an empty slot shows no icon until the alpha is raised along with
        // setting the sprite.
        Deco(i.Stretch(10, 10, 10, 10), Color{1, 1, 1, 0});
        i.Get<engine::Image>()->preserveAspect = true;
    });
    slot.Child("LvText",
               [](UiBuilder& t) { t.Stretch(4, 2, 6, 60).Label("", 20, kText, TextAnchor::LowerRight); });
    slot.Child("GradeText",
               [](UiBuilder& t) { t.Stretch(6, 60, 4, 2).Label("", 20, kTitle, TextAnchor::UpperLeft); });
    Marker(slot);
    // Comes after the selection marker, so when shown its 72% black covers the icon, the texts and
    // the marker.
    slot.Child("Equiped", [](UiBuilder& l) {
        Deco(l.Stretch(), Color{0, 0, 0, 0.72f}, RoundedSprite());
        l.Child("Lock", [](UiBuilder& i) { Deco(i.Size({44, 44}), Color::white(), Icon(icons::kLock)); });
        l.Active(false);
    });
    AddButtonBase(slot);
    // The slot's own image is invisible, so the button is given the visible backing as its target
    // graphic. "Back" must exist by now.
    slot.Get<ButtonBase>()->targetGraphic = slot.Find("Back").Get<engine::Image>();
    return slot;
}

UiBuilder ItemGrid(UiBuilder& list) {
    list.ScrollView(true, 0);
    list.Get<engine::Image>()->color = Color{0, 0, 0, 0.25f};
    UiBuilder content = list.Content();
    // The scroll content may come with a vertical layout. It has to go before the grid is added,
    // because two layout groups on one element would both try to place the slots.
    if (auto* column = content.Get<engine::VerticalLayoutGroup>()) engine::Destroy(column);
    content.Grid({kListSlot, kListSlot}, {12, 12}, 0);
    if (auto* grid = content.Get<engine::GridLayoutGroup>()) {
        // Padding equals the spacing, so the outer margin matches the gaps. Five slots in a row
        // need 5 x 128 + 4 x 12 + 2 x 12 = 712.
        grid->padding = {12, 12, 12, 12};
        grid->childAlignment = TextAnchor::UpperLeft;
    }
    return content;
}

// Returns pointers into the elements built here, so the block is usable as long as those elements
// live. Nothing sizes the box itself; the name, grade, level and description stretch with it.
ItemInfoBlock BuildItemInfo(UiBuilder& box, float tileEdge) {
    ItemInfoBlock info;
    UiBuilder tile = box.Child("Tile");
    Deco(TopLeft(tile, 0, 0, tileEdge, tileEdge), kItemGrade[0], RoundedSprite());
    UiBuilder frame = tile.Child("Frame");
    Deco(frame.Stretch(6, 6, 6, 6), kPanelInset, RoundedSprite());
    UiBuilder icon = frame.Child("Icon");
    // The icon's margin scales with the tile: 15 for a tile of 150, which leaves 150 - 12 - 30 =
    // 108 for the icon.
    float pad = tileEdge / 10;
    Deco(icon.Stretch(pad, pad, pad, pad), Color::white());
    icon.Get<engine::Image>()->preserveAspect = true;
    info.imgBack = tile.Get<engine::Image>();
    info.gradeFrame = frame.Get<engine::Image>();
    info.img = icon.Get<engine::Image>();
    // Beside the tile, as wide as the box allows: the name, then grade and level.
    float x = tileEdge + 16;
    // Font sizes have two steps, not a scale: tiles of 120 and up get the large set, smaller ones
    // the small set.
    int big = tileEdge >= 120 ? 34 : 24, small = tileEdge >= 120 ? 30 : 24;
    // Anchored to both top corners, so the width is the box width plus the negative size. In a box
    // 500 wide with a tile of 150, x is 166 and the strip is 334 wide, ending at the box's right
    // edge.
    auto strip = [&](const char* name, float y, float h, int size, Color color) {
        UiBuilder t = box.Child(name);
        t.Anchors({0, 1}, {1, 1})
            .Pivot({0, 1})
            .At({x, -y})
            .Size({-x, h})
            .Label("", size, color, TextAnchor::MiddleLeft);
        return t.Get<engine::Text>();
    };
    // The three strips share the tile's height: for 150 the name takes 0 to 60, the grade 63 to
    // 105 and the level 105 to 147.
    info.infoName = strip("Name", 0, tileEdge * 0.4f, big, kTitle);
    info.infoGrade = strip("Grade", tileEdge * 0.42f, tileEdge * 0.28f, small, kText);
    info.infoLv = strip("Level", tileEdge * 0.70f, tileEdge * 0.28f, small, kText);
    UiBuilder desc = box.Child("Desc");
    // Takes what is left under the tile, so the box must be taller than tileEdge + 16 (166 by
    // default) or the description has no room.
    desc.Stretch(0, 0, 0, tileEdge + 16).Label("", tileEdge >= 120 ? 24 : 20, kText, TextAnchor::UpperLeft);
    info.infoDesc = desc.Get<engine::Text>();
    return info;
}

// ---- Hero blocks ---------------------------------------------------------------------------------

HeroReadout BuildHeroBlock(UiBuilder& box, std::shared_ptr<engine::RenderTexture> preview) {
    HeroReadout r;
    Header(box, r, 168);
    // Must follow Header with the same edge, since the picture has to cover the frame Header made.
    Portrait(box, 168, std::move(preview));
    r.unitDesc = Text(box, "TypeDesc", 0, 176, 720, 30, 20, kTextDim).Get<engine::Text>();
    UiBuilder pointsLabel = box.Child("PointsLabel");
    TopLeft(pointsLabel, 0, 212, 220, 30)
        .Label(TermOr("GradePoint", "Grade points"), 24, kTextDim, TextAnchor::MiddleLeft);
    UiBuilder points = box.Child("Points");
    TopLeft(points, 230, 216, 360, 22).Slider(0, 1, 0, kGold, Color{0.05f, 0.06f, 0.10f, 1});
    // A display bar: it starts empty on a range of 0 to 1 and does not react to dragging.
    points.Get<engine::Slider>()->SetInteractable(false);
    r.remainPointSlider = points.Get<engine::Slider>();
    r.remainPointText =
        Text(box, "PointsText", 600, 212, 120, 30, 26, kText, TextAnchor::MiddleRight).Get<engine::Text>();
    // From here the parts are stacked by fixed numbers: tribes 250 to 294, skill 302 to 398, stats
    // 408 to 578, items 590 to 678. Making one taller means moving those below, within the block's
    // 690.
    Tribes(box, r, 250, 720);
    UiBuilder skill = box.Child("Skill");
    Deco(TopLeft(skill, 0, 302, 720, 96), kPanelInset, RoundedSprite());
    // The icon takes the pointer for the skill tooltip.
    UiBuilder skillIcon = skill.Child("Icon");
    TopLeft(skillIcon, 10, 10, 76, 76).Image(kCardEdge);
    r.skillIcon = skillIcon.Get<engine::Image>();
    r.skillName = Text(skill, "Name", 100, 4, 600, 34, 26, kTitle).Get<engine::Text>();
    r.skillDesc =
        Text(skill, "SkillDesc", 100, 38, 610, 56, 19, kText, TextAnchor::UpperLeft).Get<engine::Text>();
    Stats(box, r, 0, 408, 720, 34, 22);
    UiBuilder itemsLabel = box.Child("ItemsLabel");
    TopLeft(itemsLabel, 0, 590, 120, 88)
        .Label(TermOr("Equipment", "Equipment"), 24, kTextDim, TextAnchor::MiddleLeft);
    Items(box, r, 130, 590, 100);
    return r;
}

HeroReadout BuildHeroCard(UiBuilder& box) {
    HeroReadout r;
    Header(box, r, 150);
    // No preview texture is passed, and the readout gets no reference to the raw image, so a
    // card's picture has to be set through the "Portrait" child.
    Portrait(box, 150, nullptr);
    Tribes(box, r, 172, 560);
    // Five rows of 30 end at 376, 12 above the items. The skill, description and grade point
    // fields of this readout stay unset.
    Stats(box, r, 0, 226, 560, 30, 20);
    Items(box, r, 0, 388, 100);
    return r;
}

HeroReadout BuildFieldReadout(UiBuilder& box) {
    // Header is not used, because here the rarity stands above the name and there is no portrait.
    // The level and grade point fields stay unset, so code filling this readout must allow for
    // that.
    HeroReadout r;
    r.unitGradeType = Text(box, "Rarity", 0, 0, 300, 28, 22, kText).Get<engine::Text>();
    r.unitName = Text(box, "Name", 0, 26, 370, 44, 34, kTitle).Get<engine::Text>();
    UiBuilder star = box.Child("GradeStar");
    Deco(TopLeft(star, 392, 10, 44, 44), Color::white(), Icon(icons::kGradeStar));
    r.unitGrade =
        Text(box, "Grade", 392, 10, 44, 44, 24, kTextOnGold, TextAnchor::MiddleCenter).Get<engine::Text>();
    UiBuilder typeIcon = box.Child("TypeIcon");
    Deco(TopLeft(typeIcon, 0, 74, 30, 30), Color::white(), Icon(icons::kUnitType));
    r.unitTypeIcon = typeIcon.Get<engine::Image>();
    r.unitType = Text(box, "TypeName", 38, 74, 400, 30, 24, kText).Get<engine::Text>();
    r.unitDesc = Text(box, "TypeDesc", 0, 106, 440, 26, 17, kTextDim).Get<engine::Text>();
    Tribes(box, r, 134, 440);
    UiBuilder skill = box.Child("Skill");
    Deco(TopLeft(skill, 0, 184, 440, 76), kPanelInset, RoundedSprite());
    UiBuilder skillIcon = skill.Child("Icon");
    // Made with Deco, so this icon lets the pointer through, unlike the one in the full hero
    // block.
    Deco(TopLeft(skillIcon, 8, 8, 60, 60), kCardEdge);
    r.skillIcon = skillIcon.Get<engine::Image>();
    r.skillName = Text(skill, "Name", 78, 2, 354, 30, 22, kTitle).Get<engine::Text>();
    r.skillDesc =
        Text(skill, "SkillDesc", 78, 32, 354, 42, 16, kText, TextAnchor::UpperLeft).Get<engine::Text>();
    // Ends at 268 + 5 x 26 = 398; the items run from 406 to 494, inside the block's 500.
    Stats(box, r, 0, 268, 440, 26, 18);
    Items(box, r, 0, 406, 100);
    return r;
}

// The three marks share one position, so if several are active the later one covers the earlier:
// Add over Upgrade over New.
HeroMarks BuildHeroMarks(UiBuilder& box, float x, float y) {
    HeroMarks marks;
    struct Mark {
        const char* name;
        const char* term;
        const char* english;
        Color color;
        // The HeroMarks member that receives the mark's object, so the loop needs no case per
        // mark.
        engine::Ref<engine::GameObject> HeroMarks::*field;
    };
    const Mark kMarks[] = {{"MarkNew", "MarkNew", "NEW", kMarkNew, &HeroMarks::newUnitMark},
                           {"MarkUpgrade", "MarkUp", "UP", kMarkUpgrade, &HeroMarks::upgradeMark},
                           {"MarkAdd", "MarkAdd", "+1", kMarkAdd, &HeroMarks::addUnitMark}};
    for (const Mark& m : kMarks) {
        UiBuilder mark = box.Child(m.name);
        TopLeft(mark, x, y, 96, 44);
        NoRaycast(mark);
        // The outer element holds the place and the active state, while this first child holds the
        // look. Animating the child's scale leaves the mark's own transform alone, and the text
        // moves along as a child of it.
        UiBuilder pulse = mark.Child("Pulse");
        Deco(pulse.Stretch(), m.color, RoundedSprite());
        pulse.Child("Text", [&m](UiBuilder& t) {
            t.Stretch().Label(TermOr(m.term, m.english), 26, kTextOnGold, TextAnchor::MiddleCenter);
        });
        // Hidden at first; the outer object goes into the result, so activating it shows
        // background and text together.
        mark.Active(false);
        marks.*m.field = mark.go();
    }
    return marks;
}

}  // namespace itemlayout

}  // namespace legion
