// PanelDailyLayout: a grid of fourteen day slots above the countdown and the claim button.
#include "content/ui/PanelDailyLayout.h"

#include "content/ui/LobbyStyle.h"
#include "content/ui/LobbyWidgets.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/ui/UiBuilder.h"

namespace legion {

using engine::Color;
using engine::TextAnchor;
using engine::UiBuilder;
using engine::Vec2;
using namespace lobbystyle;
using namespace lobbywidgets;

namespace {

// Seven columns make 7 * 236 + 6 * 16 = 1748 units, and two rows make 2 * 250 + 16 = 516.
// BuildPanelDaily sizes the grid area from these values, with the two rows written out, so more
// than fourteen slots would run out of it.
constexpr Vec2 kSlot{236, 250};
constexpr Vec2 kGap{16, 16};
constexpr int kColumns = 7;

// The slot's children in the order the panel reads them by position.
void BuildSlot(UiBuilder& slot) {
    // The child indexes are 0 day, 1 and 2 the first reward's picture and text, 3 and 4 the
    // second's, 5 the paid mark. A new child belongs at the end, or the later indexes shift.
    slot.Size(kSlot).Image(kCard, RoundedSprite());
    NoRaycast(slot);
    slot.Child("Day", [](UiBuilder& t) { TopLeft(t, 8, 8, 220, 40).Label("", 28, kTitle); });
    slot.Child("Image1", [](UiBuilder& i) {
        TopLeft(i, 20, 56, 80, 80).Image();
        NoRaycast(i);
    });
    slot.Child("Text1", [](UiBuilder& t) { TopLeft(t, 6, 140, 110, 40).Label("", 24, kText); });
    // The second reward repeats the first one's picture and text 116 units further right: 20
    // becomes 136 and 6 becomes 122.
    slot.Child("Image2", [](UiBuilder& i) {
        TopLeft(i, 136, 56, 80, 80).Image();
        NoRaycast(i);
    });
    slot.Child("Text2", [](UiBuilder& t) { TopLeft(t, 122, 140, 110, 40).Label("", 24, kText); });
    slot.Child("Paid", [](UiBuilder& p) {
        p.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At({0, 14}).Size({60, 60}).Image(Color::white(),
                                                                              Icon(icons::kCleared));
        NoRaycast(p);
        // Hidden until a day is marked as paid; as the last child it draws over the rewards.
        p.Active(false);
    });
}

}  // namespace

PanelDailyReward* BuildPanelDaily(engine::Transform* panelRoot, const Daily* daily) {
    UiBuilder root = MakeLobbyWindow(panelRoot, "PanelDailyReward", "DailyTitle", "Daily Reward");
    auto* panel = AddLobbyPanel<PanelDailyReward>(root);
    // A null `daily` is accepted: the window is still built, and dailyData keeps its initial
    // value.
    if (daily) panel->dailyData = daily->dataArray;
    engine::Ref<PanelDailyReward> self(panel);
    UiBuilder slots = root.Child("Slots");
    slots.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At({0, -110}).Size(
        {kColumns * kSlot.x + (kColumns - 1) * kGap.x, 2 * kSlot.y + kGap.y});
    slots.Grid(kSlot, kGap, kColumns);
    panel->collectionPanel = slots.go();
    // Kept outside "Slots" so that the grid does not give the template a cell.
    UiBuilder slot = root.Child("DaySlot");
    BuildSlot(slot);
    slot.Active(false);
    panel->dailySlot = slot.go();
    UiBuilder remain = root.Child("RemainTime");
    BottomLeft(remain, 60, 50, 900, 80).Label("", 36, kText, TextAnchor::MiddleLeft);
    panel->remainTime = remain.Get<engine::Text>();
    // The click handler goes through the Ref and does nothing if it is empty.
    UiBuilder claim = MakeButton(root, "ClaimBtn", "DailyClaim", {0, 0}, {360, 100}, kButtonConfirm, [self] {
        if (self) self->GetReward();
    });
    claim.Anchor({1, 0}).Pivot({1, 0}).At({-60, 40});
    panel->claimBtn = claim.Get<ButtonBase>();
    // The same icon stands at indexes 1, 3 and 4. The repeats hold their places: removing one
    // would shift the entries behind it.
    panel->rewardImageList1 = {Icon(icons::kArenaTicket), Icon(icons::kUnitSlot), Icon(icons::kWeaponChest),
                               Icon(icons::kUnitSlot), Icon(icons::kUnitSlot)};
    panel->rewardImageList2 = {Icon(icons::kGem), Icon(icons::kStone), Icon(icons::kWeaponChest)};
    panel->goldSound = engine::ClipLibrary::Get("DailyReward");
    root.Active(false);
    return panel;
}

}  // namespace legion
