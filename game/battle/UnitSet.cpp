// UnitSet: moving a placed squad to another cell.
#include "game/battle/UnitSet.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/SynergyManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/OverlayLv.h"
#include "game/ui/UIOverlayLv.h"

namespace legion {

using engine::GameObject;
using engine::Vec3;

UnitSet::UnitSet(const UnitSet& o) = default;

void UnitSet::Start() {
    if (isPrev || isSpawn || !UIOverlayLv::instance) return;
    overLv = UIOverlayLv::instance->MakeOverLayHP(gameObject());
}

void UnitSet::Repostion(GridSlot* curGrid) {
    HeroInfo* info = curHeroInfo.get();
    GameObject* tmpl = prefeb.get();
    if (!curGrid || !info || !tmpl) {
        engine::Debug::LogWarning("UnitSet.Repostion: no cell, hero or body template; the squad stays");
        return;
    }
    SaveManager* save = SaveManager::instance;
    bool arena = ZRGameManager::instance && ZRGameManager::instance->isArenaMode;

    // 1. The old cell leaves the formation.
    if (save && centerGrid && !isSpawn) {
        if (arena)
            save->RemoveCurRocateIdxArena(centerGrid->idx);
        else
            save->RemoveCurRocateIdx(centerGrid->idx);
    }
    // 2-3. Old bodies go, last child first; the root moves.
    engine::Transform* root = transform();
    for (int i = root->childCount() - 1; i >= 0; --i) engine::Destroy(root->GetChild(i)->gameObject());
    root->SetPosition(curGrid->pos);

    // 4. New bodies from the template; level and grade come with it, the cell is taken on activation.
    int count = HeroInfo::UnitCount(info->type, cur.grade);
    if (info->type != HeroInfo::GroupType::GroupTypeAlone && info->unitPosTemplate) {
        info->unitPosTemplate->transform()->SetLocalRotation(engine::Quat::identity());
    }
    std::vector<Vec3> offsets = info->BodyOffsets(count);
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        Vec3 at = curGrid->pos + offsets[i];
        GameObject* body = engine::Instantiate(*tmpl, at, engine::Quat::identity(), root);
        if (auto* state = body->GetComponent<HeroStateControl>()) state->isPlayer = isPlayer;
        HeroInfo::SetSide(*body, isPlayer);
        body->SetActive(true);
        // A summoned squad takes no formation slot.
        if (save && !isSpawn) save->SaveCurRocateIdx(unitIdx, curGrid->idx);
        if (i == 0 || at.x < minX) minX = at.x;
        if (i == 0 || at.x > maxX) maxX = at.x;
        if (i == 0 || at.z < minZ) minZ = at.z;
        if (i == 0 || at.z > maxZ) maxZ = at.z;
    }
    // 5. A wider box than at generation, so the moved squad is easy to pick up again.
    auto* box = GetComponent<engine::BoxCollider>();
    if (!box) box = gameObject()->AddComponent<engine::BoxCollider>();
    box->center = Vec3{0, 1, 0};
    box->size = Vec3{maxX - minX + 3, 2, maxZ - minZ + 3};
    // 6.
    centerGrid = curGrid;
    // 7. A new label for the squad on its new cell.
    if (OverlayLv* old = overLv.get()) {
        old->unit = nullptr;
        engine::Destroy(old->gameObject());
    }
    overLv = nullptr;
    if (UIOverlayLv::instance) overLv = UIOverlayLv::instance->MakeOverLayHP(gameObject());
    // 8. The new bodies take the squad's synergy values (the moved squad's count is unchanged).
    if (SynergyManager* synergy = SynergyManager::instance) synergy->AddTribe(this, false);
}

}  // namespace legion
