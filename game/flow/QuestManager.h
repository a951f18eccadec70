// QuestManager: the quest chain of the Quest sheet: counts the current quest's events, pays it and hands
// over to the next row; keeps the lobby's quest banner.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/visual/Sprite.h"
#include "game/data/Sheets.h"

namespace legion {

// The chain's place is the record's questClearNumber (the row) and questClearCount (events counted).
// curQuest lives in memory only: after a start it is none until the first refresh (the lobby's home
// or town screen), and events reported before that are not counted. Past the last row nothing counts
// or pays and the banner stays hidden.
class QuestManager : public engine::Behaviour {
  public:
    // The last to wake.
    static inline engine::Ref<QuestManager> instance;

    // Scene values.
    std::shared_ptr<const Quest> quest;
    std::shared_ptr<const SingleStageReward> singleStageReward;  // row 0 prices the gold quests
    engine::Ref<engine::GameObject> popUpPanel;                  // the banner
    engine::Ref<engine::Text> questDesc;                         // name and progress
    engine::Ref<engine::Text> questRewardGold;                   // the reward amount
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> sliderText;
    std::shared_ptr<engine::Sprite> ruby, gold, steel, dia;
    engine::Ref<engine::Image> rewardImg;
    int mulAd = 0;  // multiplier of the gold quests' reward

    // The row being counted (a copy: two rows with one name keep the first one's terms).
    std::optional<QuestData> curQuest;

    void Awake() override;
    // While the banner shows, a language change redraws it.
    void OnEnable() override;
    void OnDisable() override;

    // One event of the kind `questDesc` ("Buy a unit" ...): counts it for the current quest and pays
    // the quest when its count is reached.
    void CheckQuest(std::string_view questDesc);
    // Refreshes the banner and takes up the chain's current row.
    void UpdatePanel();
    void Open();
    void ClosePanel();
    void OnClaim(int idx);
    void CheckReward(int missionNum) { (void)missionNum; }

    // The gold reward G = mulAd x (cleargoldstart + cleargoldperlevel x (maxStage + 1)), row 0.
    int GetQuestGold() const;

  private:
    int RowCount() const;
    int listener_ = 0;
};

}  // namespace legion
