// TownLook: building heights, grade labels, reward marks and plot colours from the record each frame.
#include "game/flow/TownLook.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "game/flow/Town.h"
#include "game/flow/TownBuilding.h"
#include "game/flow/TownRecord.h"

namespace legion {

void TownBuildingLook::Update() {
    auto* building = GetComponent<TownBuilding>();
    Town* town = GetComponentInParent<Town>();
    if (!building || !town || building->curGridIdx < 0) return;
    int g = std::max(TownRecord::Info(town->curTownIdx, building->curGridIdx).grade, 1);
    float height = baseHeight + step * static_cast<float>(g - 1);
    if (engine::ShapeRenderer* b = body.get()) b->size.y = height;
    if (engine::ShapeRenderer* r = roof.get()) r->heightAboveGround = height + roofGap;
    if (engine::ShapeRenderer* label = grade.get()) label->glyph = std::to_string(g);
    if (engine::ShapeRenderer* m = mark.get()) {
        m->visible = building->activeReward;
        m->heightAboveGround = height + roofGap + 1.2f;
    }
}

void TownPlotLook::Update() {
    Town* t = town.get();
    if (!t) return;
    int usable = t->UsableSlots();
    for (size_t i = 0; i < plots.size(); ++i) {
        if (engine::ShapeRenderer* p = plots[i].get()) p->color = static_cast<int>(i) < usable ? lit : dim;
    }
}

}  // namespace legion
