// ArenaRewardLayout: a dialog with the badge on the left, the title and the reward icons on the right,
// the item button and the close button at its foot.
#include "content/ui/ArenaRewardLayout.h"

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

// Builds the arena reward popup and fills the manager's references to it: the texts, badge, icon
// row, item button and reward sprites. Control runs back the other way through the buttons, which
// call ClosePopup or GetItem on the manager. The manager is passed in by reference and outlives
// this function, so the callbacks reach it through a checked Ref.
constexpr engine::Vec2 kWindowSize{1400, 700};
constexpr float kBadgeSize = 260;

}  // namespace

void BuildArenaRewardPopup(engine::Transform* popupRoot, ArenaModeRewardManager& reward) {
    UiBuilder root = UiBuilder::Of(popupRoot->gameObject()).Child("ArenaRewardPopup");
    UiBuilder window = MakeDialog(root, kWindowSize, "ArenaRewardTitle");
    engine::Ref<ArenaModeRewardManager> self(&reward);
    // One closure serves both the dialog's corner close and the OK button, so the two ways out
    // behave alike.
    auto close = [self] {
        if (self) self->ClosePopup();
    };
    AddDialogClose(window, close);

    UiBuilder badge = window.Child("Badge");
    badge.Anchor({0, 0.5f}).Pivot({0, 0.5f}).At({70, 30}).Size({kBadgeSize, kBadgeSize});
    badge.Image(Color::white(), Icon(icons::kArenaBadge[0]));
    badge.Get<engine::Image>()->preserveAspect = true;
    NoRaycast(badge);
    badge.Child("Text", [](UiBuilder& t) {
        t.AnchorBottom(70).Label("0", kBannerSize / 2, kTextOnGold, TextAnchor::MiddleCenter);
        t.Get<engine::Text>()->raycastTarget = false;
    });
    UiBuilder title = window.Child("ClearedText");
    // The title stretches with the window, so its width is the window's plus a negative size: 1400
    // - 420 = 980. It starts at 260 + 110 = 370, which is 40 past the badge's right edge at 70 +
    // 260 = 330, and ends 50 short of the window's right side.
    title.Anchors({0, 1}, {1, 1}).Pivot({0, 1}).At({kBadgeSize + 110, -120}).Size({-(kBadgeSize + 160), 70});
    title.Label("Cleared Arena Stage : 0", kTitleSize, kText, TextAnchor::MiddleLeft);
    engine::GameObject* rewards = BuildRewardRow(window.go()->transform(), "Rewards", 960);
    // The row is re-anchored to the window's left middle, so its left edge lines up with the
    // title's at 370.
    UiBuilder::Of(rewards).Anchor({0, 0.5f}).Pivot({0, 0.5f}).At({kBadgeSize + 110, 10});

    UiBuilder item =
        MakeButton(window, "ItemBtn", "ArenaRewardItem", {0, 0}, {380, 110}, kButtonConfirm, [self] {
            if (self) self->GetItem();
        });
    // Measured from the window's centre, this button spans 30 to 410 and OK spans -350 to -50, so
    // 80 stays free between them.
    item.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({220, 40});
    MakeButton(window, "OkBtn", "OK", {0, 0}, {300, 110}, kButtonNeutral, close)
        .Anchor({0.5f, 0})
        .Pivot({0.5f, 0})
        .At({-200, 40});

    reward.rewardPopup = root.go();
    reward.textTitle = title.Get<engine::Text>();
    reward.arenaBadge = badge.Get<engine::Image>();
    reward.arenaBadgeText = badge.Find("Text").Get<engine::Text>();
    reward.slotList = rewards;
    reward.itemBtn = item.Get<ButtonBase>();
    // The icon template hangs under the popup root and not in the row, so it is not one of the
    // row's own children.
    reward.rewardSlot = BuildRewardSlot(root.go()->transform());
    reward.goldSprite = Icon(icons::kGold);
    reward.gemSprite = Icon(icons::kGem);
    reward.rubySprite = Icon(icons::kRuby);
    reward.expSprite = Icon(icons::kExp);
    reward.arenaSprite = Icon(icons::kArenaPoint);
    reward.scrollSprite = Icon(icons::kScroll);
    reward.slotSprite = Icon(icons::kUnitSlot);
    // rewardPopup points at this same root, so the popup shows once that object is made active.
    root.Active(false);
}

}  // namespace legion
