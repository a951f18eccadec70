// SelectOffer: what the arena's hero and item offers share: the offer's tier and its cards.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "game/ui/PanelTools.h"

namespace legion {

namespace selectoffer {

// The offer's tier for the arena stage `curStage`: one trial per stage up to it (none below stage
// 0), each raising the tier with chance `lvUpFactor`, up to tier 3. Draws from the shared generator.
inline int RollTier(int curStage, float lvUpFactor) {
    int tier = 0;
    if (curStage < 0) return tier;
    for (int trial = 0; trial <= curStage && tier < 3; ++trial) {
        if (engine::Random::Range(0.0f, 1.0f) < lvUpFactor) ++tier;
    }
    return tier;
}

// A card of the offer: an active copy of `slot` under `panel` at `scale`, its "Btn" bound to `onPick`
// alone.
inline engine::GameObject* NewCard(const engine::GameObject& slot, engine::Transform* panel, float scale,
                                   std::function<void()> onPick) {
    engine::GameObject* card = engine::Instantiate(slot, panel);
    card->SetActive(true);
    card->transform()->SetLocalScale({scale, scale, scale});
    paneltools::Rebind(paneltools::NamedComponent<engine::Button>(card, "Btn"), std::move(onPick));
    return card;
}

}  // namespace selectoffer

}  // namespace legion
