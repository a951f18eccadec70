// RewardIconLayout: square reward icons with the amount below and an optional label above.
#include "content/ui/RewardIconLayout.h"

#include "content/ui/LobbyStyle.h"
#include "engine/ui/UiBuilder.h"

namespace legion {

using engine::Color;
using engine::SpriteShape;
using engine::TextAnchor;
using engine::UiBuilder;
using namespace lobbystyle;

namespace {

// Supplies the pieces for showing rewards: an inactive icon template, a row to hold the icons and
// the sprite for each reward kind. BuildRewardSlot makes the template and WireRewardManager stores
// it with the sprites in the reward manager, while the rows are built separately by the layouts
// that need them. Each call of BuildRewardSlot creates another template object.
constexpr engine::Vec2 kSlotSize{150, 190};
constexpr float kIconSize = 110;

}  // namespace

engine::GameObject* BuildRewardSlot(engine::Transform* parent) {
    UiBuilder slot = UiBuilder::Of(parent->gameObject()).Child("RewardSlot");
    slot.Size(kSlotSize);
    slot.Child("Icon", [](UiBuilder& i) {
        // The image has no sprite yet; whoever fills a copy sets it. The icon's lower edge is 50
        // units above the slot's bottom, which clears the 44-unit amount.
        i.Anchor({0.5f, 0.5f}).At({0, 10}).Size({kIconSize, kIconSize}).Image();
        i.Get<engine::Image>()->preserveAspect = true;
        i.Get<engine::Image>()->raycastTarget = false;
    });
    slot.Child("Amount", [](UiBuilder& t) {
        t.AnchorBottom(44).Label("0", kCountSize, kText, TextAnchor::MiddleCenter);
    });
    slot.Child("Label", [](UiBuilder& t) {
        t.AnchorTop(36).Label("", 24, kTextDim, TextAnchor::MiddleCenter).Active(false);
    });
    slot.Active(false);
    return slot.go();
}

engine::GameObject* BuildRewardRow(engine::Transform* parent, const char* name, float width) {
    UiBuilder row = UiBuilder::Of(parent->gameObject()).Child(name);
    // The row is exactly one slot high. At the default width of 1200, seven slots fit (7 * 150 + 6
    // * 16 = 1146); at 1080, six do (980).
    row.Size({width, kSlotSize.y}).HorizontalLayout(16, {}, TextAnchor::MiddleCenter);
    return row.go();
}

void WireRewardManager(RewardManager& reward, engine::Transform* templateParent) {
    reward.goldSprite = Icon(icons::kGold);
    reward.rubySprite = Icon(icons::kRuby);
    reward.gemSprite = Icon(icons::kGem);
    reward.steelSprite = Icon(icons::kStone);
    reward.scrollSprite = Icon(icons::kScroll);
    reward.chestTicketSprite = Icon(icons::kWeaponChest);
    reward.expSprite = Icon(icons::kExp);
    reward.arenaSprite = Icon(icons::kArenaPoint);
    reward.arenaTicketSprite = Icon(icons::kArenaTicket);
    reward.rankSprite = Icon(icons::kRankPoint);
    reward.rewardSlot = BuildRewardSlot(templateParent);
}

}  // namespace legion
