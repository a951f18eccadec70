// RewardIconLayout: square reward icons with the amount below and an optional label above.
#include "content/ui/RewardIconLayout.h"

#include "content/ui/LobbyStyle.h"
#include "engine/ui/UiBuilder.h"

using engine::Color;
using engine::SpriteShape;
using engine::TextAnchor;
using engine::UiBuilder;
using namespace lobbystyle;

namespace {

constexpr engine::Vec2 kSlotSize{150, 190};
constexpr float kIconSize = 110;

}  // namespace

engine::GameObject* BuildRewardSlot(engine::Transform* parent) {
    UiBuilder slot = UiBuilder::Of(parent->gameObject()).Child("RewardSlot");
    slot.Size(kSlotSize);
    slot.Child("Icon", [](UiBuilder& i) {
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
    row.Size({width, kSlotSize.y}).HorizontalLayout(16, {}, TextAnchor::MiddleCenter);
    return row.go();
}

void WireRewardManager(RewardManager& reward, engine::Transform* templateParent) {
    reward.goldSprite = Icon("IconGold", SpriteShape::Circle, {1.0f, 0.80f, 0.22f, 1}, "G");
    reward.rubySprite = Icon("IconRuby", SpriteShape::Diamond, {0.90f, 0.16f, 0.30f, 1}, "R");
    reward.gemSprite = Icon("IconGem", SpriteShape::Diamond, {0.30f, 0.76f, 1.0f, 1}, "D");
    reward.steelSprite = Icon("IconStone", SpriteShape::Circle, {0.62f, 0.64f, 0.70f, 1}, "S");
    reward.scrollSprite = Icon("IconScroll", SpriteShape::Square, {0.86f, 0.72f, 0.46f, 1}, "T");
    reward.chestTicketSprite = Icon("IconWeaponChest", SpriteShape::Square, {0.66f, 0.42f, 0.20f, 1}, "W");
    reward.expSprite = Icon("IconExp", SpriteShape::Circle, {0.45f, 0.85f, 0.35f, 1}, "E");
    reward.arenaSprite = Icon("IconArenaPoint", SpriteShape::Diamond, {0.80f, 0.45f, 0.95f, 1}, "A");
    reward.arenaTicketSprite =
        Icon("IconArenaTicket", SpriteShape::RoundedRect, {0.95f, 0.55f, 0.25f, 1}, "K");
    reward.rankSprite = Icon("IconRankPoint", SpriteShape::RoundedRect, {0.95f, 0.85f, 0.40f, 1}, "P");
    reward.rewardSlot = BuildRewardSlot(templateParent);
}
