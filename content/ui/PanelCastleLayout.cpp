// PanelCastleLayout: framed castle screen: slots on the left, picture, texts and the unlock / select / skill
// buttons.
#include "content/ui/PanelCastleLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/text/Localization.h"
#include "engine/ui/UiBuilder.h"

namespace legion {

using engine::Color;
using engine::SpriteShape;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;

namespace {

// Four slots and their gaps fit the shortest window's column (716 units).
constexpr Vec2 kSlotSize{560, 160};
// Four slots and three gaps take 4 * 160 + 3 * 14 = 682 units, and the list's padding of 10 makes
// 692, which stays under 716. Check this sum again when changing the slot height or the gap.
constexpr float kSlotGap = 14;

struct CastleArt {
    const char* key;
    Color color;
    const char* glyph;
    const char* skillGlyph;
};
// The row order is the index order of both sprite lists filled by FillCastleSprites, and each row
// takes the race colour of the same index. Reordering rows changes which picture belongs to an
// index.
const CastleArt kArt[] = {{"CastleHuman", kCastleRace[0], "H", "+"},
                          {"CastleOrc", kCastleRace[1], "O", "!"},
                          {"CastleElf", kCastleRace[2], "E", "*"},
                          {"CastleUndead", kCastleRace[3], "U", "x"}};

// Children by index: 0 bg, 1 current marker, 2 picture, 3 name frame, 4 level frame, 5 lock cover.
void BuildSlot(UiBuilder& slot) {
    // MakeCard comes first because it adds "Bg", which has to be child 0.
    lobbywidgets::MakeCard(slot, kSlotSize, kCardEdge, 4, "Bg");
    slot.Child("Current", [](UiBuilder& c) {
        // Being child 1, the translucent gold tints the background but stays beneath the picture
        // and texts added after it.
        c.Stretch().Image(Color{1.0f, 0.84f, 0.36f, 0.25f}, lobbywidgets::RoundedSprite());
        lobbywidgets::NoRaycast(c);
        c.Child("Tag", [](UiBuilder& t) {
            t.Anchor({1, 1}).Pivot({1, 1}).At({-14, -10}).Size({170, 40});
            t.Label(lobbywidgets::TermOr("CurrentCastle", "In use"), 26, kTitle, TextAnchor::MiddleRight);
        });
    });
    slot.Child("Picture", [](UiBuilder& p) {
        // The picture spans x 16 to 148, which leaves 20 units before the texts at 168. Its 132
        // units of height leave 14 above and below in the 160 unit slot.
        p.Anchor({0, 0.5f})
            .Pivot({0, 0.5f})
            .At({16, 0})
            .Size({132, 132})
            .Image(Color::white(), lobbywidgets::RoundedSprite());
        p.Get<engine::Image>()->preserveAspect = true;
        lobbywidgets::NoRaycast(p);
    });
    slot.Child("NameFrame", [](UiBuilder& f) {
        // Ends at 168 + 376 = 544, which keeps the same 16 unit margin at the right as the picture
        // has at the left.
        lobbywidgets::TopLeft(f, 168, 30, 376, 50);
        f.Child("Name", [](UiBuilder& n) { n.Stretch().Label("", 36, kTitle, TextAnchor::MiddleLeft); });
    });
    slot.Child("LvFrame", [](UiBuilder& f) {
        lobbywidgets::TopLeft(f, 168, 84, 376, 44);
        f.Child("Lv", [](UiBuilder& n) { n.Stretch().Label("", 30, kText, TextAnchor::MiddleLeft); });
    });
    slot.Child("Lock", [](UiBuilder& l) {
        // Added as the last child, so the dark cover dims the picture, name and level together. It
        // ignores the pointer, so a locked slot can still be pressed.
        l.Stretch().Image(Color{0, 0, 0, 0.55f}, lobbywidgets::RoundedSprite());
        lobbywidgets::NoRaycast(l);
        l.Child("Icon", [](UiBuilder& i) {
            i.Anchor({0, 0.5f}).At({90, 0}).Size({64, 64});
            i.Image(Color::white(), Icon(icons::kLock));
            lobbywidgets::NoRaycast(i);
        });
    });
    lobbywidgets::AddButtonBase(slot);
}

}  // namespace

// Fills both lists in step, so one index gives the picture and the skill image of the same castle.
// They are cleared first, so a second call replaces the entries instead of doubling them. The
// second row, for example, puts "PictureCastleOrc" and "SkillCastleOrc" at index 1.
void FillCastleSprites(CastleManager& castles) {
    castles.castleImageList.clear();
    castles.castleImageSkillList.clear();
    for (const CastleArt& art : kArt) {
        std::string key = art.key;
        castles.castleImageList.push_back(Icon("Picture" + key, SpriteShape::Square, art.color, art.glyph));
        castles.castleImageSkillList.push_back(
            Icon("Skill" + key, SpriteShape::Circle, art.color, art.skillGlyph));
    }
}

// Builds the window from the slot column, the detail area and the hidden slot template, then
// stores the parts in the panel's fields. Only the window's close is bound here; the skill, select
// and unlock buttons are made without a callback and handed over as ButtonBase references.
PanelCastle* BuildPanelCastle(engine::Transform* canvasRoot) {
    UiBuilder root = lobbywidgets::MakeLobbyWindow(canvasRoot, "PanelCastle", "Castles", "Castles");
    auto* panel = root.go()->AddComponent<PanelCastle>();
    // The close callback checks this reference, so it does nothing once the panel is gone.
    engine::Ref<PanelCastle> self(panel);
    lobbywidgets::AddWindowClose(root, [self] {
        if (self) self->Close();
    });

    UiBuilder slots = root.Child("Slots");
    // Stretched over the window's height, less 132 units and moved down by 42. That leaves 66 + 42
    // = 108 free at the top for the title and 66 - 42 = 24 at the bottom.
    slots.Anchors({0, 0}, {0, 1}).Pivot({0, 0.5f}).At({30, -42}).Size({kSlotSize.x, -132});
    slots.VerticalLayout(kSlotGap, {0, 0, 10, 0}, TextAnchor::UpperCenter);

    UiBuilder detail = root.Child("Detail");
    // The left inset is 560 + 70 = 630; the slots end at 30 + 560 = 590, so a gap of 40 remains.
    detail.Stretch(kSlotSize.x + 70, 30, 30, 100).Image(kPanelSoft, lobbywidgets::RoundedSprite());
    lobbywidgets::NoRaycast(detail);
    UiBuilder picture = detail.Child("Picture");
    lobbywidgets::TopLeft(picture, 30, 30, 340, 340).Image(Color::white(), lobbywidgets::RoundedSprite());
    picture.Get<engine::Image>()->preserveAspect = true;
    lobbywidgets::NoRaycast(picture);
    UiBuilder name = detail.Child("Name");
    lobbywidgets::TopLeft(name, 400, 30, 740, 70).Label("", 56, kTitle, TextAnchor::MiddleLeft);
    UiBuilder desc = detail.Child("Desc");
    // Ends at 110 + 260 = 370, level with the bottom of the picture (30 + 340), and 22 units above
    // the skill box at 392.
    lobbywidgets::TopLeft(desc, 400, 110, 740, 260).Label("", 30, kText, TextAnchor::UpperLeft);
    detail.Child("SkillBox", [](UiBuilder& b) {
        lobbywidgets::TopLeft(b, 30, 392, 1110, 140).Image(kPanelInset, lobbywidgets::RoundedSprite());
        lobbywidgets::NoRaycast(b);
        b.Child("Label", [](UiBuilder& l) {
            lobbywidgets::TopLeft(l, 160, 18, 600, 40)
                .Label(lobbywidgets::TermOr("CastleSkill", "Race skill"), 26, kTextDim,
                       TextAnchor::MiddleLeft);
        });
    });
    UiBuilder skillImage = detail.Child("SkillImage");
    // The skill image and name are siblings of "SkillBox", placed in the detail area's coordinates
    // and added later so that they draw over it. The image sits 15 units below the box's top, and
    // 15 + 110 + 15 = 140 centres it in the height. Moving the box means moving both as well.
    lobbywidgets::TopLeft(skillImage, 54, 407, 110, 110).Image(Color::white());
    lobbywidgets::NoRaycast(skillImage);
    UiBuilder skillName = detail.Child("SkillName");
    lobbywidgets::TopLeft(skillName, 190, 447, 930, 70).Label("", 36, kText, TextAnchor::MiddleLeft);

    UiBuilder skillBtn =
        lobbywidgets::MakeButton(detail, "BtnSkill", lobbywidgets::TermOr("SkillTree", "Skill Tree"), {0, 0},
                                 {340, 100}, kButtonPurple);
    skillBtn.Anchor({0, 0}).Pivot({0, 0}).At({30, 30});
    // Lifts the caption into the upper 55 percent of the button, which frees the lower 45 percent
    // for the level line added next.
    skillBtn.Find("Text").Anchors({0, 0.45f}, {1, 1}).Pivot({0.5f, 0.5f}).At({0, -4}).Size({-20, -4});
    skillBtn.Child("Lv", [](UiBuilder& l) {
        l.Anchors({0, 0}, {1, 0.45f})
            .Pivot({0.5f, 0.5f})
            .At({0, 6})
            .Size({-20, 0})
            .Label("Lv.1", 28, kTitle, TextAnchor::MiddleCenter);
    });
    UiBuilder selectBtn =
        lobbywidgets::MakeButton(detail, "BtnSelect", lobbywidgets::TermOr("UseCastle", "Use this castle"),
                                 {0, 0}, {380, 100}, kButtonGreen);
    // The three buttons hold to the left, centre and right of the foot. With their 30 unit margins
    // they need a detail area at least 2 * (190 + 340 + 30) = 1120 units wide to stay apart.
    selectBtn.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 30});
    UiBuilder unlockBtn = lobbywidgets::MakeButton(
        detail, "BtnUnlock", lobbywidgets::TermOr("Unlock", "Unlock"), {0, 0}, {340, 100}, kButtonBlue);
    unlockBtn.Anchor({1, 0}).Pivot({1, 0}).At({-30, 30});
    // Same split as the skill button; here the lower band carries the scroll icon and the price.
    unlockBtn.Find("Text").Anchors({0, 0.45f}, {1, 1}).Pivot({0.5f, 0.5f}).At({0, -4}).Size({-20, -4});
    unlockBtn.Child("Icon", [](UiBuilder& i) {
        i.Anchor({0.5f, 0.25f}).At({-46, 2}).Size({34, 34});
        i.Image(Color::white(), Icon(icons::kScroll));
        lobbywidgets::NoRaycast(i);
    });
    unlockBtn.Child("Price", [](UiBuilder& p) {
        // The left pivot fixes the start of the price at 24 units left of the centre, so a longer
        // amount grows to the right, away from the icon.
        p.Anchor({0.5f, 0.25f})
            .Pivot({0, 0.5f})
            .At({-24, 2})
            .Size({140, 36})
            .Label("x0", 28, kTitle, TextAnchor::MiddleLeft);
    });

    // Kept outside "Slots", where the vertical layout would take it in as a fifth entry.
    UiBuilder slot = root.Child("CastleSlot");
    BuildSlot(slot);
    slot.Active(false);

    panel->castlePanel = slots.go();
    panel->castleSlot = slot.go();
    panel->castleImage = picture.Get<engine::Image>();
    panel->castleName = name.Get<engine::Text>();
    panel->castleDesc = desc.Get<engine::Text>();
    panel->castleSkillImage = skillImage.Get<engine::Image>();
    panel->castleSkillName = skillName.Get<engine::Text>();
    panel->skillBtn = skillBtn.Get<ButtonBase>();
    panel->selectBtn = selectBtn.Get<ButtonBase>();
    panel->unlockBtn = unlockBtn.Get<ButtonBase>();
    panel->nullImg = Icon("CastleNone", SpriteShape::RoundedRect, kCard, "?");
    root.Active(false);
    return panel;
}

}  // namespace legion
