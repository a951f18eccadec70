// SelfClosingPanels: the panel components that only close themselves, and the reward panel that does
// nothing.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/visual/Sprite.h"

namespace legion {

// Plays the pop-up sound each time it is shown; ClosePanel hides it.
class PanelClose : public engine::Behaviour {
  public:
    void OnEnable() override;
    void ClosePanel();
};

class PanelRewardWin : public engine::Behaviour {
  public:
    void ClosePanel();
};

// One kind of reward a reward panel lists.
struct RewardInfo {
    std::shared_ptr<engine::Sprite> sprite;
    int amount = 0;
};

// The old reward panel: its opening has no effect (the result panels show the rewards).
class PanelReward : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> winImage, loseImage;
    std::vector<RewardInfo> rewardList;
    void OpenRewardPanel(bool isWin) { (void)isWin; }
};

// A behaviour with nothing in it, carried by scene objects.
class NewBehaviourScript : public engine::Behaviour {};

}  // namespace legion
