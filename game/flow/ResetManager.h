// ResetManager: the rebirth: the offer for the best stage reached, the reset of the single-mode progress
// and the goods it pays.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/flow/RewardIcons.h"

namespace legion {

// With m the record's maxStage (the stages cleared), a = m / 21 and n = trunc((a - 1) x 0.1 + a) in
// float: the rebirth asks m >= R = min(rebirthCount, 20) x 21 + 21, offers 10n + 250 rubies,
// m / 63 + 5 gems, a + 15 stones, a + 5 scrolls and min(m / 63, 4) + 1 arena tickets, and grants
// 30n rubies, 2a gems, 6n stones, 2a scrolls and those tickets. It saves nothing itself: the reset
// and the grant reach storage at the next save point.
class ResetManager : public engine::Behaviour {
  public:
    static constexpr int kStagesPerBlock = 21;
    static constexpr int kMaxCountedRebirths = 20;

    // Scene values.
    engine::Ref<engine::GameObject> ResetPanel;    // the result
    engine::Ref<engine::GameObject> rebirthPanel;  // the offer
    // The offer's amounts: gems, rubies, stones, scrolls, a fixed zero, arena tickets.
    engine::Ref<engine::Text> rewardCount, rewardCount1, rewardCount2, rewardCount3, rewardCount4,
        rewardCount5;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Text> rebirthDesc1, rebirthDesc2, rebirthDesc3;
    engine::AudioClipPtr goldSound;
    engine::Ref<engine::GameObject> slotList;  // where the result icons are built
    std::shared_ptr<engine::Sprite> goldSprite, gemSprite, rubySprite, expSprite, arenaSprite, scrollSprite,
        slotSprite, streelSprite, arenaScrollSprite, chestSprite;
    engine::Ref<engine::GameObject> rewardSlot;  // child 0 image, child 1 amount, child 2 label

    // The reward record; gold, exp, arenaPoint, unitSlot and chest stay 0.
    int gold = 0, gem = 0, ruby = 0, exp = 0, streel = 0, arenaPoint = 0, scroll = 0, unitSlot = 0,
        arenaScroll = 0, chest = 0;

    // While the offer shows, a language change redraws its texts.
    void OnEnable() override;
    void OnDisable() override;

    // Shows the offer; the button is interactable exactly when m >= R.
    void Open();
    // The rebirth, when m >= R still holds (a second press finds m = 0 and does nothing).
    void Reset();
    void Close();
    void GetReward();
    void MakeCurrentRewardIcon(engine::GameObject* root);

    // R for a rebirth count.
    static int RequiredStage(int rebirthCount);
    // n = trunc((a - 1) x 0.1 + a) in float.
    static int RebirthFactor(int a);

  private:
    void DrawOffer();
    RewardIconRow iconRow_;
    int listener_ = 0;
};

}  // namespace legion
