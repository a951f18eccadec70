// QuestBannerLayout: reward on the left, text and progress on the right; slides in when shown.
#include "content/ui/QuestBannerLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/ui/UiBuilder.h"
#include "game/ui/UIMove.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

// Under the castle bars and the slot button, left of the board at every window size.
constexpr float kTop = 222, kLeft = 20, kWidth = 520, kHeight = 112;

}  // namespace

// Builds the manager's object and the banner under it, then fills the manager's fields. The two
// are separate objects so that hiding the banner leaves the manager active.
QuestManager* BuildQuestBanner(engine::Transform* panelRoot) {
    UiBuilder root = UiBuilder::Of(panelRoot->gameObject()).Child("QuestManager");
    root.Stretch();
    auto* quests = root.go()->AddComponent<QuestManager>();
    engine::Ref<QuestManager> self(quests);

    UiBuilder banner = root.Child("QuestBanner");
    TopLeft(banner, kLeft, kTop, kWidth, kHeight).Image(kFrame, RoundedSprite());
    banner.Child("Bg", [](UiBuilder& bg) {
        // Inset by 3 on each side, this fill leaves the banner's own image visible as a border.
        bg.Stretch(3, 3, 3, 3).Image(kPanelSolid, RoundedSprite());
        NoRaycast(bg);
    });
    UiBuilder reward = banner.Child("Reward");
    TopLeft(reward, 14, 12, 56, 56).Image(Color::white(), Icon(icons::kGold));
    reward.Get<engine::Image>()->preserveAspect = true;
    NoRaycast(reward);
    UiBuilder amount = banner.Child("RewardText");
    TopLeft(amount, 4, 70, 96, 36).Label("x0", 26, kTitle, TextAnchor::MiddleCenter);
    UiBuilder desc = banner.Child("Desc");
    // The text spans 106 to 506 of the banner's 520.
    TopLeft(desc, 106, 8, kWidth - 120, 56).Label("", 28, kText, TextAnchor::MiddleLeft);
    UiBuilder bar = banner.Child("Progress");
    // The bar ends at 106 + 270 = 376 and the count beside it starts at 384, so the two widths
    // depend on each other.
    TopLeft(bar, 106, 72, kWidth - 250, 22).Slider(0, 1, 0, kGold, kPanelInset);
    bar.Get<engine::Slider>()->SetInteractable(false);
    UiBuilder count = banner.Child("ProgressText");
    TopLeft(count, kWidth - 136, 62, 120, 40).Label("0 / 1", 26, kText, TextAnchor::MiddleRight);
    // The whole banner is the button, which is why the background and the reward picture let taps
    // through. The Ref is tested in case the manager is gone by then.
    AddButtonBase(banner, [self] {
        if (self) self->Open();
    });
    auto* move = banner.go()->AddComponent<UIMove>();
    // The offset is -(20 + 520 + 40) = -580. It takes the banner's right edge from 540 to -40,
    // fully past the left side of the screen, and follows the constants when they change.
    move->movePos = {-(kLeft + kWidth + 40), 0};
    move->time = 0.3f;
    banner.Active(false);

    quests->popUpPanel = banner.go();
    quests->questDesc = desc.Get<engine::Text>();
    quests->questRewardGold = amount.Get<engine::Text>();
    quests->slider = bar.Get<engine::Slider>();
    quests->sliderText = count.Get<engine::Text>();
    quests->rewardImg = reward.Get<engine::Image>();
    // One picture per kind of reward; gold is also the one the banner is built with.
    quests->gold = Icon(icons::kGold);
    quests->ruby = Icon(icons::kRuby);
    quests->steel = Icon(icons::kStone);
    quests->dia = Icon(icons::kGem);
    return quests;
}

}  // namespace legion
