// PanelPvpLayout: the PvP lobby window, the PvP main screen over the field and the tier badges.
#include "content/ui/PanelPvpLayout.h"

#include <string>

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/UiBuilder.h"
#include "game/online/PvPEnemyDataManager.h"

namespace legion {

using engine::Color;
using engine::SpriteShape;
using engine::TextAnchor;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

// Six bands of five tiers: bronze, silver, gold, platinum, diamond, champion.
struct Band {
    SpriteShape shape;
    Color color;
};
// Indexed by tier / 5, so the six entries cover tiers 0 to 29. A tier count above 30 would read
// past the end unless a band is added.
constexpr Band kBands[] = {{SpriteShape::Circle, kMedalBronze},
                           {SpriteShape::Circle, kMedalSilver},
                           {SpriteShape::Circle, kMedalGold},
                           {SpriteShape::Diamond, {0.46f, 0.86f, 0.80f, 1}},
                           {SpriteShape::Diamond, {0.40f, 0.66f, 1.0f, 1}},
                           {SpriteShape::Diamond, {0.86f, 0.32f, 0.95f, 1}}};

// Makes a text child that starts empty and ignores raycasts, and returns its Text so that the
// caller can store it in the panel field that fills it later.
engine::Text* LabelOf(UiBuilder& parent, const char* name, engine::Vec2 at, engine::Vec2 size, int font,
                      Color color, TextAnchor anchor = TextAnchor::MiddleCenter) {
    UiBuilder t = parent.Child(name);
    t.At(at).Size(size).Label("", font, color, anchor);
    NoRaycast(t);
    return t.Get<engine::Text>();
}

}  // namespace

std::vector<const engine::Prefab*> PvpBadges() {
    std::vector<const engine::Prefab*> out;
    for (int j = 0; j < PvPEnemyDataManager::kTierCount; ++j) {
        std::string name = "PvpBadge" + std::to_string(j);
        // Integer division picks the band: tiers 15 to 19 all give 3, the first diamond shape,
        // while the glyph still shows the exact tier number.
        const Band& band = kBands[j / 5];
        std::string glyph = std::to_string(j);
        // Registering again keeps the template's address.
        const engine::Prefab* found =
            engine::Prefabs::Register(name, [name, band, glyph](engine::GameObject& root) {
                // The builder holds its own copies of name, band and glyph, so it does not depend
                // on this loop's variables when it runs.
                UiBuilder b = UiBuilder::Of(&root);
                b.Size({90, 90}).Image(Color::white(), Icon(name, band.shape, band.color, glyph));
                NoRaycast(b);
            });
        out.push_back(found);
    }
    return out;
}

// Builds the lobby window and stores its texts and start button in the returned PvpModePanel. That
// same object is passed to BuildPanelPvpMain and BuildPvpBattleName, which add their parts to it,
// so this has to run before them.
PvpModePanel* BuildPanelPvp(engine::Transform* panelRoot) {
    UiBuilder root = MakeLobbyWindow(panelRoot, "PanelPvp", "PvpTitle", "PvP");
    auto* panel = AddLobbyPanel<PvpModePanel>(root);
    engine::Ref<PvpModePanel> self(panel);
    UiBuilder card = root.Child("RankCard");
    card.Size({900, 420}).At({0, 60}).Image(kPanelInset, RoundedSprite());
    NoRaycast(card);
    panel->rankName = LabelOf(card, "RankName", {0, 140}, {840, 80}, 52, kTitle);
    // Two columns 400 wide, centred 210 to either side of the card's middle, leave a gap of 20
    // between them and 40 at each edge of the 900-wide card.
    panel->rankText = LabelOf(card, "RankText", {-210, -20}, {400, 160}, kBodySize, kText);
    panel->rank = LabelOf(card, "Rank", {210, -20}, {400, 160}, kBodySize, kText);
    UiBuilder hint = card.Child("Hint");
    hint.At({0, -150}).Size({840, 100});
    TermLabel(hint, "PvpHint", 26, kTextDim);
    NoRaycast(hint);

    UiBuilder tickets = root.Child("Tickets");
    // Measured from the window's middle, the tickets span -450 to -210 and the start button -150
    // to 270, so they stand side by side with 60 between them.
    tickets.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({-330, 70}).Size({240, 90});
    PriceTag(tickets, icons::kArenaTicket, kCountSize, 56);
    panel->rewardText = tickets.Find("Price").Get<engine::Text>();
    UiBuilder start = MakeButton(
        root, "StartBtn", "PvpStart", {0, 0}, {420, 130}, kButtonConfirm,
        [self] {
            if (self) self->StartBtn();
        },
        52);
    start.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({60, 50});
    panel->btn = start.Get<ButtonBase>();
    UiBuilder version = root.Child("VersionText");
    version.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 200}).Size({1200, 60}).Label("", 28, kMarkUpgrade);
    NoRaycast(version);
    panel->versionText = version.Get<engine::Text>();
    // The version notice is hidden from the start; the panel holds its Text in versionText.
    version.Active(false);
    root.Active(false);
    return panel;
}

PanelPvpMain* BuildPanelPvpMain(engine::Transform* panelRoot, PvpModePanel& pvp) {
    UiBuilder root = UiBuilder::Of(panelRoot->gameObject()).Child("PanelPvpMain");
    // Switched off before the component is added, so PanelPvpMain is never attached to an active
    // object.
    root.Stretch().Active(false);
    auto* panel = root.go()->AddComponent<PanelPvpMain>();
    // The buttons of this screen call the PvpModePanel and not the PanelPvpMain created here. The
    // handlers test the reference first, so they do nothing once that panel is gone.
    engine::Ref<PvpModePanel> self(&pvp);

    // Below the castle bars band: the player, "VS", the opponent and its badge.
    UiBuilder names = root.Child("Names");
    names.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -150}).Size({1100, 96}).Image(kPanelSoft);
    NoRaycast(names);
    // The player's name is right-aligned and the opponent's left-aligned, so both stay close to
    // "VS" however short they are.
    pvp.userNameInfo = LabelOf(names, "UserName", {-330, 0}, {420, 90}, 40, kText, TextAnchor::MiddleRight);
    UiBuilder versus = names.Child("Versus");
    versus.Size({120, 90});
    TermLabel(versus, "PvpVersus", 40, kTitle);
    NoRaycast(versus);
    pvp.enemyNameInfo = LabelOf(names, "EnemyName", {260, 0}, {420, 90}, 40, kText, TextAnchor::MiddleLeft);
    // An empty holder of the same 90 by 90 size as the badge templates. It has no image of its
    // own, so nothing shows until a badge is put in it.
    UiBuilder badge = names.Child("EnemyBadge");
    badge.At({500, -50}).Size({90, 90});
    pvp.enemyImage = badge.go();

    UiBuilder refresh = MakeButton(
        root, "RefreshBtn", "PvpRefresh", {0, 0}, {300, 110}, kButtonTeal,
        [self] {
            if (self) self->RefreshUser();
        },
        38);
    // The height is the battle button's margin of 48, its height of 130 and a gap of 24, together
    // 202, which puts this button right above it. If the battle button's size changes, this sum
    // has to follow.
    refresh.Anchor({1, 0}).Pivot({1, 0}).At({-48, 48 + 130 + 24});
    pvp.releshBtn = refresh.Get<ButtonBase>();
    UiBuilder count = refresh.Child("Count");
    count.Anchor({1, 1}).Pivot({1, 1}).At({-10, -6}).Size({80, 40}).Label("x1", 28, kTitle,
                                                                          TextAnchor::MiddleRight);
    NoRaycast(count);
    pvp.refleshCountText = count.Get<engine::Text>();

    UiBuilder battle = MakeButton(
        root, "BattleBtn", "PvpBattle", {0, 0}, {420, 130}, kButtonDanger,
        [self] {
            if (self) self->StartStage();
        },
        52);
    battle.Anchor({1, 0}).Pivot({1, 0}).At({-48, 48});
    pvp.battleBtn = battle.Get<ButtonBase>();
    // Leaving takes two steps: this button only calls OpenExitPanel, and ExitPvpMode is reached
    // from the confirm button of the dialog below. No field refers to this button, so the result
    // of the chain is dropped.
    MakeButton(
        root, "ExitBtn", "PvpExit", {0, 0}, {260, 100}, kButtonGrey,
        [self] {
            if (self) self->OpenExitPanel();
        },
        38)
        .Anchor({0, 0})
        .Pivot({0, 0})
        .At({48, 48});

    UiBuilder exit = root.Child("ExitPanel");
    // The holder covers the whole screen and the dialog window sits inside it, so toggling this
    // one object shows or hides the complete confirmation.
    exit.Stretch();
    UiBuilder window = MakeDialog(exit, {900, 440}, "PvpExitTitle");
    UiBuilder ask = window.Child("Ask");
    ask.At({0, 30}).Size({800, 120});
    TermLabel(ask, "PvpExitDesc", kBodySize, kText);
    NoRaycast(ask);
    KeyRole(MakeButton(window, "ConfirmBtn", "PvpExitConfirm", {-190, -140}, {320, 100}, kButtonDanger,
                       [self] {
                           if (self) self->ExitPvpMode();
                       }),
            PopupKeyRole::Role::Confirm);
    KeyRole(MakeButton(window, "CancelBtn", "PvpExitCancel", {190, -140}, {320, 100}, kButtonNeutral,
                       [self] {
                           if (self) self->CloseExitPanel();
                       }),
            PopupKeyRole::Role::Close);
    exit.Active(false);
    pvp.pvpExitPanel = exit.go();
    return panel;
}

// This text is separate from enemyNameInfo on the main screen, since the battle screen has its own
// hierarchy. The object stays active; with an empty string it simply draws nothing outside PvP.
void BuildPvpBattleName(engine::Transform* battleScreen, PvpModePanel& pvp) {
    UiBuilder name = UiBuilder::Of(battleScreen->gameObject()).Child("PvpEnemyName");
    name.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -150}).Size({700, 56}).Label("", 32, kTextDim);
    NoRaycast(name);
    pvp.enemyName = name.Get<engine::Text>();
}

}  // namespace legion
