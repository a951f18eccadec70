// TownLook: building heights or pictures, grade labels, reward marks and plot colours, each frame.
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
    float top = height + roofGap;
    if (engine::SpriteRenderer* p = picture.get(); p && !pictures.empty()) {
        size_t tier =
            std::min(static_cast<size_t>((g - 1) / std::max(gradesPerPicture, 1)), pictures.size() - 1);
        const std::shared_ptr<engine::Sprite>& shown = pictures[tier];
        p->sprite = shown;
        float width = pictureWidth * (1 + pictureGrowth * static_cast<float>(std::min(g - 1, growthGrades)));
        float aspect = shown->rect.width > 0 ? shown->rect.height / shown->rect.width : 1;
        p->size = {width, width * aspect};
        top = width * aspect;
        if (engine::ShapeRenderer* b = body.get()) b->visible = false;
        if (engine::ShapeRenderer* r = roof.get()) r->visible = false;
    }
    if (engine::ShapeRenderer* m = mark.get()) {
        m->visible = building->activeReward;
        m->heightAboveGround = top + 1.2f;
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
