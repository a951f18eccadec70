// AdLayout: the rewarded advertisement's screens: the gold offer button and the sandbox's full-screen
// test advertisement.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ui/PopupTestAd.h"

namespace legion {

// The gold offer button "RewardBtn" under `parent` (hidden): child 3 its gold label, child 5 its ruby
// label.
engine::GameObject* BuildAdRewardButton(engine::Transform* parent);
// The canvas "TestAdCanvas" over everything, with the test advertisement "TestAd" (its "CloseBtn").
PopupTestAd* BuildTestAd();

}  // namespace legion
