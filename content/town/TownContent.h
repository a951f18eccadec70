// TownContent: the towns of the game scene, built from assets/town.json: slots, plots, halls and
// building templates, worker figures, villagers, scenery and the light of each town.
#pragma once

#include <memory>
#include <vector>

#include "content/town/TownTable.h"
#include "engine/core/GameObject.h"
#include "engine/visual/Sprite.h"
#include "game/flow/Town.h"

namespace legion {

struct TownObjects {
    engine::GameObject* root = nullptr;  // "Towns": every town stands under it at the same place
    std::vector<Town*> towns;            // by town number
};

class TownContent {
  public:
    // Builds every town of the table under a new root, each town's light in the light table
    // (lightmap index = town number). Every building template points its claim at `rewardPanel`
    // (the building popup object). Templates stay inactive under each town's "Templates".
    static TownObjects Build(const TownTable& table, engine::GameObject* rewardPanel);
    // The icon of a building kind (its colour and initials).
    static std::shared_ptr<engine::Sprite> KindIcon(const TownKindDef& kind);
    // A building template (inactive) of `kind` in town `townIdx` under `parent`.
    static engine::GameObject* BuildTemplate(const TownTable& table, const TownKindDef& kind, int townIdx,
                                             engine::Transform* parent, engine::GameObject* rewardPanel,
                                             engine::GameObject* worker);
};

}  // namespace legion
