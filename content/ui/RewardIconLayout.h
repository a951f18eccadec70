// RewardIconLayout: the reward icon template, a row to hold the icons, and the reward kinds' sprites.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/flow/RewardManager.h"

namespace legion {

// The icon template (inactive, under `parent`): child 0 "Icon" (image), child 1 "Amount" (text),
// child 2 "Label" (text, hidden until a labelled kind shows it).
engine::GameObject* BuildRewardSlot(engine::Transform* parent);
// A centred horizontal row named `name` for MakeCurrentRewardIcon, `width` reference pixels wide.
engine::GameObject* BuildRewardRow(engine::Transform* parent, const char* name, float width = 1200);
// Sets the reward manager's ten kind sprites and its icon template (built under `templateParent`).
void WireRewardManager(RewardManager& reward, engine::Transform* templateParent);

}  // namespace legion
