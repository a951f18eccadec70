// PanelCastleSkillLayout: the tree windows, their node slot and the generated tree icons of the four races.
#include "content/ui/PanelCastleSkillLayout.h"

#include <string>
#include <vector>

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/ui/UiBuilder.h"

namespace legion {

using engine::Color;
using engine::SpriteShape;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;

namespace {

// Six rows of 100 and their gaps fit the shortest window's column (716 units).
constexpr Vec2 kSlotSize{100, 100};
// Six rows take 6 * 100 + 5 * 12 = 660 units, which leaves 56 of the column's 716 for padding. A
// larger gap, a taller slot or one more row has to stay within that.
constexpr float kRowGap = 12;
constexpr float kColumnGap = 40;
// 3 * 100 + 2 * 40 = 380 units. The 3 is written out here and not taken from
// CastleTreePanel::kColumns, so a change of the column count has to be made in both places.
constexpr float kTreeWidth = 3 * kSlotSize.x + 2 * kColumnGap;

// One glyph per node, in node order, for the generated icons of each race (the castle keys' order).
struct TreeArt {
    // Goes into the name of each generated icon, so it has to differ between the races to keep
    // their icon names apart.
    const char* key;
    // One entry per node, so adding a row or column to the tree means extending all four lists. A
    // list that is too short still compiles and leaves null pointers at its end, which TreeIcons
    // would hand on.
    const char* glyphs[CastleTreePanel::kRows * CastleTreePanel::kColumns];
};
// The position in this table is the race number that TreeIcons takes, and the same number picks
// the colour from kCastleRace. Reordering the entries would give a race the glyphs of another.
const TreeArt kTreeArt[] = {
    {"CastleHuman",
     {"P+", "AR", "PS", "AS", "SH", "DF", "PA", "SR", "PD", "ST", "PP", "CC", "HP", "AP", "CD", "IM", "P2",
      "PX"}},
    {"CastleOrc",
     {"WC", "S+", "L+", "RG", "CR", "LS", "MV", "LD", "EX", "CX", "-A", "HB", "CD", "RS", "PN", "KB", "LB",
      "FR"}},
    {"CastleElf",
     {"AD", "DM", "HM", "HL", "RS", "D%", "T+", "ST", "SL", "RT", "3H", "AP", "RG", "DG", "DR", "MX", "RI",
      "MS"}},
    {"CastleUndead",
     {"SK", "KS", "WS", "AS", "PR", "SH", "BL", "KH", "H%", "SB", "FZ", "RN", "HP", "-R", "SR", "2S", "SP",
      "FB"}},
};

// Makes the icon list of one race, with the node number as the index. `race` is not checked and
// must be 0 to 3. For race 1 and node 3 the icon is named "TreeCastleOrc3" and shows the glyph
// "RG".
std::vector<std::shared_ptr<engine::Sprite>> TreeIcons(int race) {
    const TreeArt& art = kTreeArt[race];
    std::vector<std::shared_ptr<engine::Sprite>> out;
    for (int n = 0; n < CastleTreePanel::kRows * CastleTreePanel::kColumns; ++n) {
        out.push_back(Icon("Tree" + std::string(art.key) + std::to_string(n), SpriteShape::Circle,
                           kCastleRace[race], art.glyphs[n]));
    }
    return out;
}

// Children by index: 0 icon, 1 selection marker, 2 level band, 3 level text.
void BuildSlot(UiBuilder& slot) {
    // The slot's own image is its background. The children below switch off their raycasts so that
    // a tap lands on the slot, which carries the button.
    slot.Size(kSlotSize).Image(Color::white(), Icon(icons::kTreeSlot));
    slot.Child("Icon", [](UiBuilder& i) {
        i.Stretch(8, 8, 8, 8).Image(Color::white());
        i.Get<engine::Image>()->preserveAspect = true;
        lobbywidgets::NoRaycast(i);
    });
    // The negative insets let the marker reach 6 units past each edge, so it measures 112 by 112
    // around a slot of 100. Two markers in neighbouring rows would just touch across the row gap
    // of 12.
    slot.Child("Select", [](UiBuilder& s) {
        s.Stretch(-6, -6, -6, -6).Image(kCardSelect, lobbywidgets::RoundedSprite());
        lobbywidgets::NoRaycast(s);
    });
    slot.Child("LvFrame", [](UiBuilder& f) {
        f.Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).At({0, 0}).Size({0, 30});
        f.Image(kPanelSolid, lobbywidgets::RoundedSprite());
        lobbywidgets::NoRaycast(f);
    });
    // A sibling of the band and not its child, so that it has a child index of its own. Both use
    // the same rectangle, 30 units high along the slot's lower edge, and have to be moved
    // together.
    slot.Child("Lv", [](UiBuilder& l) {
        l.Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).At({0, 0}).Size({0, 30});
        l.Label("0 / 5", 22, kText, TextAnchor::MiddleCenter);
        l.Get<engine::Text>()->raycastTarget = false;
    });
    lobbywidgets::AddButtonBase(slot);
}

// The parts both windows share; fills the panel's scene values for them and returns the info side.
UiBuilder BuildTree(UiBuilder& root, CastleTreePanel& panel) {
    // Creates the common objects and stores them through the base class, so either window can pass
    // its own panel. The column spans the window's height less 132 units and is shifted down by
    // 42, which leaves 108 units free at the top and 24 at the bottom.
    UiBuilder tree = root.Child("Tree");
    tree.Anchors({0, 0}, {0, 1}).Pivot({0, 0.5f}).At({40, -42}).Size({kTreeWidth, -132});
    tree.VerticalLayout(kRowGap, {0, 0, 10, 0}, TextAnchor::UpperCenter);
    // The rows are created empty and stored from top to bottom, so the index in skillTreeSlotArray
    // is the row number. The layout group centres whatever slots are later put into a row.
    for (int r = 0; r < CastleTreePanel::kRows; ++r) {
        UiBuilder row = tree.Child("Row" + std::to_string(r));
        row.Size({kTreeWidth, kSlotSize.y}).HorizontalLayout(kColumnGap, {}, TextAnchor::MiddleCenter);
        panel.skillTreeSlotArray.emplace_back(row.go());
    }

    UiBuilder info = root.Child("Info");
    // The left inset is 380 + 80 = 460. The tree column ends at 40 + 380 = 420, so 40 units stay
    // free between the two.
    info.Stretch(kTreeWidth + 80, 30, 30, 100).Image(kPanelSoft, lobbywidgets::RoundedSprite());
    lobbywidgets::NoRaycast(info);
    UiBuilder name = info.Child("CastleName");
    lobbywidgets::TopLeft(name, 30, 24, 620, 64).Label("", 48, kTitle, TextAnchor::MiddleLeft);
    UiBuilder node = info.Child("Node");
    node.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -150}).Size({-60, 300});
    node.Image(kPanelInset, lobbywidgets::RoundedSprite());
    lobbywidgets::NoRaycast(node);
    UiBuilder icon = node.Child("Icon");
    // Fully transparent because no sprite is set here; whoever sets the node's picture has to set
    // a visible colour too.
    lobbywidgets::TopLeft(icon, 24, 24, 150, 150).Image(Color::clear());
    icon.Get<engine::Image>()->preserveAspect = true;
    lobbywidgets::NoRaycast(icon);
    UiBuilder lv = node.Child("Lv");
    lobbywidgets::TopLeft(lv, 24, 190, 150, 50).Label("", 34, kTitle, TextAnchor::MiddleCenter);
    UiBuilder desc = node.Child("Desc");
    // 260 units narrower than the node box and shifted right by 100, which gives margins of 230 on
    // the left and 30 on the right. The icon ends at 24 + 150 = 174, so the text stays clear of
    // it.
    desc.Anchors({0, 0}, {1, 1}).Pivot({0.5f, 0.5f}).At({100, 0}).Size({-260, -48});
    desc.Label("", 32, kText, TextAnchor::UpperLeft);

    UiBuilder raise = lobbywidgets::MakeButton(
        info, "BtnUpgrade", lobbywidgets::TermOr("TreeUpgrade", "Upgrade"), {0, 0}, {340, 100}, kButtonGreen);
    // Moves the button from the position given to MakeButton into the lower right corner. The
    // lower left one stays free for the lobby window's reset button.
    raise.Anchor({1, 0}).Pivot({1, 0}).At({-30, 30});

    UiBuilder slot = root.Child("SkillSlot");
    BuildSlot(slot);
    // The template hangs under the window root and not in a row, so that no layout group counts it
    // as a node. It stays inactive, so a copy has to be activated.
    slot.Active(false);

    panel.skillTreeSlot = slot.go();
    panel.castleName = name.Get<engine::Text>();
    panel.infoImg = icon.Get<engine::Image>();
    panel.infoLv = lv.Get<engine::Text>();
    panel.infoText = desc.Get<engine::Text>();
    panel.infoBtn = raise.Get<ButtonBase>();
    panel.changeSound = engine::ClipLibrary::Get("CastleUpgrade");
    return info;
}

// A balance: the currency's icon and the amount, at the info side's top right, `row` rows down.
engine::Text* Balance(UiBuilder& info, const char* name, const IconDef& currency, int row) {
    UiBuilder tag = info.Child(name);
    // Each row is 60 units below the one before and a tag is 52 high, which leaves a gap of 8. Row
    // 0 starts 24 units below the top edge, row 1 at 84.
    tag.Anchor({1, 1}).Pivot({1, 1}).At({-30, -24 - 60.0f * static_cast<float>(row)}).Size({240, 52});
    lobbywidgets::PriceTag(tag, currency, 32, 40);
    // PriceTag has to run first, since the "Price" child looked up here comes from it.
    auto* text = tag.Find("Price").Get<engine::Text>();
    text->SetText("0");
    return text;
}

// The raise price under the button's caption.
engine::Text* ButtonPrice(UiBuilder& button, const IconDef& currency, const char* price) {
    // The caption is squeezed into the upper 55 percent of the button and the price takes the
    // lower 45 percent. The button must already have its "Text" child.
    button.Find("Text").Anchors({0, 0.45f}, {1, 1}).Pivot({0.5f, 0.5f}).At({0, -4}).Size({-20, -4});
    UiBuilder tag = button.Child("Cost");
    tag.Anchors({0, 0}, {1, 0.45f}).Pivot({0.5f, 0.5f}).At({0, 6}).Size({0, 0});
    lobbywidgets::PriceTag(tag, currency, 28, 32);
    auto* text = tag.Find("Price").Get<engine::Text>();
    text->SetText(price);
    return text;
}

}  // namespace

PanelCastleSkill* BuildPanelCastleSkill(engine::Transform* panelRoot) {
    UiBuilder root = lobbywidgets::MakeLobbyWindow(panelRoot, "PanelCastleSkill", "SkillTree", "Skill Tree");
    auto* panel = root.go()->AddComponent<PanelCastleSkill>();
    // The close callback keeps this Ref instead of the bare pointer and tests it on each call, so
    // an empty Ref makes the click do nothing.
    engine::Ref<PanelCastleSkill> self(panel);
    lobbywidgets::AddWindowClose(root, [self] {
        if (self) self->OnClosePanel();
    });
    // Has to come before the lookup of "BtnUpgrade" below, because BuildTree creates that button
    // on the info side it returns.
    UiBuilder info = BuildTree(root, *panel);
    UiBuilder lv = info.Child("CastleLv");
    lobbywidgets::TopLeft(lv, 30, 88, 400, 48).Label("Lv. 1", 34, kTextDim, TextAnchor::MiddleLeft);
    panel->castleLv = lv.Get<engine::Text>();
    // The gold balance is kept in the field `scroll`, the ruby balance in `gem`.
    panel->scroll = Balance(info, "Gold", icons::kGold, 0);
    panel->gem = Balance(info, "Ruby", icons::kRuby, 1);
    UiBuilder raise = info.Find("BtnUpgrade");
    panel->upgradeCostText = ButtonPrice(raise, icons::kGold, "x0");
    UiBuilder reset = lobbywidgets::MakeButton(info, "BtnReset", lobbywidgets::TermOr("TreeReset", "Reset"),
                                               {0, 0}, {300, 100}, kButtonDanger);
    reset.Anchor({0, 0}).Pivot({0, 0}).At({30, 30});
    // The returned text is dropped because this price is fixed. It is built from kResetRuby, so
    // the label follows that constant. The raise price above is kept in upgradeCostText instead,
    // to be changed later.
    ButtonPrice(reset, icons::kRuby, ("x" + std::to_string(PanelCastleSkill::kResetRuby)).c_str());
    panel->resetBtn = reset.Get<ButtonBase>();
    panel->treeIconHuman = TreeIcons(0);
    panel->treeIconOrc = TreeIcons(1);
    panel->treeIconElf = TreeIcons(2);
    panel->treeIconUndead = TreeIcons(3);
    // The human icons are the starting set, so their list has to be filled before this line.
    panel->icons = panel->treeIconHuman;
    root.Active(false);
    return panel;
}

// Call this after BuildPanelCastleSkill: it takes the human icon list from `lobby`, which is
// filled there. The panel also keeps a link to `lobby`, so that window has to stay alive as long
// as this one is used.
PanelCastleSkillArena* BuildPanelCastleSkillArena(engine::Transform* panelRoot, PanelCastleSkill& lobby) {
    UiBuilder root = lobbywidgets::MakeLobbyWindow(panelRoot, "PanelCastleSkillArena", "ArenaSkillTree",
                                                   "Arena Skill Tree");
    auto* panel = root.go()->AddComponent<PanelCastleSkillArena>();
    engine::Ref<PanelCastleSkillArena> self(panel);
    lobbywidgets::AddWindowClose(root, [self] {
        if (self) self->OnClosePanel();
    });
    UiBuilder info = BuildTree(root, *panel);
    // The arena points use `gem`, the field that holds the ruby balance in the lobby window.
    panel->gem = Balance(info, "Points", icons::kArenaPoint, 0);
    UiBuilder raise = info.Find("BtnUpgrade");
    // The raise costs the fixed kRaisePoints here, so the price text is written once and not kept.
    ButtonPrice(raise, icons::kArenaPoint,
                ("x" + std::to_string(PanelCastleSkillArena::kRaisePoints)).c_str());
    panel->panecastleskill = &lobby;
    panel->icons = lobby.treeIconHuman;
    root.Active(false);
    return panel;
}

}  // namespace legion
