// PanelDailyReward: the daily reward: one "Day" slot per Daily row, the countdown on the backend's
// clock, and the claim of the next row.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/services/ServiceError.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/data/SheetRows.h"
#include "game/ui/ButtonBase.h"
#include "game/ui/PanelBase.h"

namespace legion {

class PanelHeroPopup;

class PanelDailyReward : public PanelBase {
  public:
    PanelDailyReward();
    // Out of line: copying the links needs the complete linked types.
    PanelDailyReward(const PanelDailyReward& o);

    // The first panel that wakes.
    static inline engine::Ref<PanelDailyReward> instance;

    // Scene values. A slot's children by position: 0 day text, 1 first image, 2 first text, 3 second
    // image, 4 second text, 5 the paid mark.
    engine::Ref<engine::GameObject> collectionPanel, dailySlot, unitSlot;
    std::vector<DailyData> dailyData;
    std::vector<std::shared_ptr<engine::Sprite>> rewardImageList1;  // by DailyRewardType
    std::vector<std::shared_ptr<engine::Sprite>> rewardImageList2;  // by DailyRewardType2
    engine::Ref<ButtonBase> claimBtn;
    engine::AudioClipPtr goldSound;
    engine::Ref<engine::Text> remainTime;
    engine::Ref<PanelHeroPopup> popupPanel;

    // The backend's time at opening, counted on one second per real second.
    engine::DateTime curTime;

    static constexpr float kDimmed = 0.5f;

    void Awake() override;
    // Closes at once when not signed in; otherwise asks the backend for the time first.
    void Open() override;
    void GetTime();
    void OnGetTimeSuccess(engine::DateTime time);
    void LogFailure(const engine::ServiceError& error);
    void InitPanel();
    engine::Routine RewardActive();
    void GetReward();
    void GetRandomHero(int grade);

    // Whether the next row can be claimed at `now` (more than a day after the last claim).
    bool IsClaimable(engine::DateTime now) const;
};

}  // namespace legion
