// ArenaModeRewardManager: the end-of-run reward of an arena run: its badge, currencies, icons and item.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/flow/RewardIcons.h"
#include "game/ui/PanelItemPopupIngame.h"

namespace legion {

// A run's end pays once: the lost battle makes the reward and the badge's item pending
// (RunLost); ArenaRewardOpen grants the currencies and shows the popup, GetItem (the popup's item
// button) grants the item. A second open or a second press grants nothing.
class ArenaModeRewardManager : public engine::Behaviour {
  public:
    // Badges that bring an item: 1 a plain item, 2 and 3 the same with one or two grade-ups.
    static constexpr int kMaxItemBadge = 3;
    static constexpr int kMaxGems = 5;
    static constexpr float kStagesPerGem = 3.5f;
    static constexpr int kRubiesPerStage = 10;

    // The singleton; the first one to wake keeps it.
    static inline engine::Ref<ArenaModeRewardManager> instance;

    // Scene values.
    engine::Ref<engine::GameObject> rewardPopup;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Image> arenaBadge;
    engine::Ref<engine::Text> arenaBadgeText;
    int arenaFactor = 5;                               // cleared stages per badge step
    std::vector<engine::AudioClipPtr> openSound;       // per badge
    engine::Ref<PanelItemPopupIngame> panelItemPopup;  // shows the item won
    engine::Ref<engine::GameObject> slotList;
    engine::Ref<engine::Button> itemBtn;  // the popup's item button: off once the item is granted
    // The end-of-run reward: gem and ruby are computed at each run end, the others are scene values.
    int gold = 0, gem = 0, ruby = 0, exp = 0, arenaPoint = 0, scroll = 0, unitSlot = 0;
    std::shared_ptr<engine::Sprite> goldSprite, gemSprite, rubySprite, expSprite, arenaSprite, scrollSprite,
        slotSprite;
    engine::Ref<engine::GameObject> rewardSlot;  // one reward icon (RewardIconRow's template)

    // State: the badge of the last run end, and what of it is still owed.
    int badge = 0;
    bool rewardPending = false;
    bool itemPending = false;

    void Awake() override;

    // The run was lost: its reward and its item are owed.
    void RunLost();
    // Shows the reward for `clearStage` cleared stages and grants it, once per run end (later calls
    // are logged and do nothing).
    void ArenaRewardOpen(int clearStage);
    // The reward's icons under root: gold, gem, ruby, exp, arena points, scroll, unit slot, each
    // above 0, revealed one every 0.5 s.
    void MakeCurrentRewardIcon(engine::GameObject* root);
    // Gold, gems, rubies and scrolls to the record, then the castle experience.
    void GetReward();
    // The badge's item into the player's items, shown in the item popup; once per run end, and only
    // after the reward was opened.
    void GetItem();
    void ClosePopup();

    // The badge of `clearStage` cleared stages: clearStage / arenaFactor, at most the last badge
    // sprite's index.
    int BadgeOf(int clearStage) const;
    // min(5, trunc(clearStage / 3.5)).
    static int GemsOf(int clearStage);

  private:
    void PlayOpenSound() const;
    RewardIconRow icons_;
};

}  // namespace legion
