// CastleHudLayout: two castle bars at the band's ends, the player's level, name and experience between them.
#include "content/ui/CastleHudLayout.h"

#include "content/ui/LobbyLayout.h"
#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "content/ui/RewardIconLayout.h"
#include "engine/ui/UiBuilder.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

constexpr float kBandTop = 104;  // just below the status bar
constexpr engine::Vec2 kBarSize{520, 34};
constexpr Color kPlayerHp{0.24f, 0.72f, 0.36f, 1};
constexpr Color kEnemyHp{0.82f, 0.24f, 0.22f, 1};
constexpr Color kExp{0.36f, 0.62f, 0.95f, 1};
constexpr float kBandHeight = 96;
// The badge copy sits 50 up from its anchor at 1.5 times its 90 px; the anchor's scale brings it to
// the band's height, in the gap between the name and the enemy bar.
constexpr float kBadgeAnchorScale = 0.6f;
constexpr float kBadgeX = 325;

struct BarAndText {
    engine::Slider* bar;
    engine::Text* text;
};

BarAndText BuildBar(UiBuilder& band, const char* name, float x, Color fill, TextAnchor align) {
    UiBuilder group = band.Child(name);
    group.At({x, 0}).Size({kBarSize.x, 80});
    UiBuilder bar = group.Child("Bar");
    bar.At({0, -16}).Size(kBarSize).Slider(0, 1, 1, fill);
    UiBuilder text = group.Child("Text");
    text.At({0, 22}).Size({kBarSize.x, 40}).Label("", 30, kText, align);
    return {bar.Get<engine::Slider>(), text.Get<engine::Text>()};
}

}  // namespace

void BuildCastleHud(engine::Transform* canvasRoot, engine::Transform* popupRoot, CastleHPUpdater& hp,
                    CastleManager& castles) {
    UiBuilder band = UiBuilder::Of(canvasRoot->gameObject()).Child("CastleHud");
    band.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -kBandTop}).Size({0, kBandHeight});

    BarAndText player = BuildBar(band, "PlayerCastle", -640, kPlayerHp, TextAnchor::MiddleLeft);
    BarAndText enemy = BuildBar(band, "EnemyCastle", 640, kEnemyHp, TextAnchor::MiddleRight);
    hp.playerCastleHP = player.bar;
    hp.playerText = player.text;
    hp.enemyCastleHP = enemy.bar;
    hp.enemyText = enemy.text;

    UiBuilder level = band.Child("Level");
    level.At({-230, 22}).Size({160, 44}).Label("Lv.1", kBodySize, kTitle, TextAnchor::MiddleLeft);
    hp.userLevel = level.Get<engine::Text>();
    UiBuilder name = band.Child("Name");
    name.At({60, 22}).Size({420, 44}).Label("", kBodySize, kText, TextAnchor::MiddleLeft);
    hp.userName = name.Get<engine::Text>();
    // The name is the profile button: the player's own cloud record (bound by UpdateInfoBtn).
    name.Button();
    hp.userInfoBtn = name.Get<engine::Button>();
    UiBuilder expGroup = band.Child("Exp");
    expGroup.At({0, -22}).Size({460, 24});
    UiBuilder expBar = expGroup.Child("Bar");
    expBar.Stretch().Slider(0, 1, 0, kExp);
    UiBuilder expText = expGroup.Child("Text");
    expText.Stretch().Label("", 20, kText);
    BarAndText exp{expBar.Get<engine::Slider>(), expText.Get<engine::Text>()};
    hp.playerEXP = exp.bar;
    hp.playerExpText = exp.text;

    // The slot purchase: child 0 the caption, child 1 the price.
    UiBuilder grid = band.Child("GridBtn");
    grid.Anchor({0, 0}).At({150, -60}).Size({260, 76}).Image(kButtonPremium);
    auto* gridButton = AddButtonBase(grid, [&castles] { castles.GridUp(); });
    grid.Child("Caption", [](UiBuilder& c) {
        c.Stretch(0, 30, 0, 0);
        TermLabel(c, "AddSlot", 24, kText);
    });
    grid.Child("Price", [](UiBuilder& p) {
        p.Stretch(0, 0, 0, 40);
        PriceTag(p, lobbystyle::icons::kGold, 26, 28);
    });
    castles.gridBtn = gridButton;

    // The level-up notice with the reward icons of the level just completed.
    UiBuilder root = UiBuilder::Of(popupRoot->gameObject()).Child("LevelUpPanel");
    UiBuilder window = MakeDialog(root, {1000, 520}, "LevelUpTitle");
    engine::GameObject* rewards = BuildRewardRow(window.go()->transform(), "Rewards", 900);
    UiBuilder::Of(rewards).At({0, 20});
    engine::GameObject* panel = root.go();
    KeyRole(MakeButton(window, "OkBtn", "Confirm", {0, -180}, {320, 100}, kButtonConfirm,
                       [panel] { panel->SetActive(false); }),
            PopupKeyRole::Role::Close);
    root.Active(false);
    castles.levelUpPanel = panel;
    castles.levelUpRewardPanel = rewards;
}

engine::GameObject* BuildPvpBadgeAnchor(engine::Transform* screen) {
    UiBuilder anchor = UiBuilder::Of(screen->gameObject()).Child("PvpBadge");
    const float bandMiddle = -(kBandTop - kStatusBarHeight) - kBandHeight / 2;
    anchor.Anchor({0.5f, 1})
        .At({kBadgeX, bandMiddle - 50 * kBadgeAnchorScale})
        .Size({0, 0})
        .Scale(kBadgeAnchorScale);
    return anchor.go();
}

}  // namespace legion
