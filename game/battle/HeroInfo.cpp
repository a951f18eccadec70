// HeroInfo: squad sizes and the squad generator.
#include "game/battle/HeroInfo.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "game/battle/GridIndexer.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroItem.h"
#include "game/battle/HeroMoveControl.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/UnitSet.h"
#include "game/flow/ZRGameManager.h"

namespace legion {

using engine::GameObject;
using engine::Vec3;

// Builds a squad on a board cell: GenerateUnits finds the cell, creates the root, sizes the squad
// through UnitCount, spaces it through BodyOffsets, gives each body its side through SetSide and
// records the result in a UnitSet. The squad-root template and the cell are both checked before
// anything is instantiated, which is why a nullptr result leaves no objects behind.
int HeroInfo::UnitCount(GroupType type, int grade) {
    switch (type) {
        case GroupType::GroupTypeAlone:
            return 1;
        case GroupType::GroupTypeNormal:
            // Grades 1 and 2 give 3 bodies, 3 and 4 give 4, from 5 on it is 5.
            return grade < 3 ? 3 : (grade < 5 ? 4 : 5);
        case GroupType::GroupTypeThird:
            return grade < 5 ? 2 : 3;
    }
    // Reached only by a value outside the enum, which then counts as a single unit.
    return 1;
}

void HeroInfo::SetSide(GameObject& body, bool isPlayer) {
    body.SetTag(isPlayer ? "PlayerHero" : "EnemyHero");
    body.layer = engine::LayerMask::NameToLayer(isPlayer ? "player" : "enemy");
    // The player's bodies turn half a circle about the vertical axis to face the enemy.
    body.transform()->SetLocalRotation(isPlayer ? engine::Quat::AngleAxis(180.0f, Vec3::up())
                                                : engine::Quat::identity());
}

std::vector<Vec3> HeroInfo::BodyOffsets(int count) const {
    // A negative count cast to size_t would become a huge size, hence the clamp to 0.
    std::vector<Vec3> offsets(static_cast<size_t>(std::max(count, 0)));
    // A lone unit ignores both count and template and gets one zero offset, the cell itself.
    if (type == GroupType::GroupTypeAlone) return std::vector<Vec3>(1);
    GameObject* tmpl = unitPosTemplate.get();
    int children = tmpl ? tmpl->transform()->childCount() : 0;
    // Only warns: the squad keeps its full size. With 3 places for 5 bodies, the last two keep a
    // zero offset and stand on the cell's own position.
    if (children < count) {
        engine::Debug::LogWarning("HeroInfo '{}': position template has {} of {} body places", unitKey,
                                  children, count);
    }
    for (int i = 0; i < count && i < children; ++i) {
        // This is a world position, so moving the template object shifts the whole squad by the
        // same amount.
        offsets[static_cast<size_t>(i)] = tmpl->transform()->GetChild(i)->position();
    }
    return offsets;
}

GameObject* HeroInfo::GenerateUnits(const Unit& cur, GameObject& prefeb, bool isPlayer,
                                    const std::vector<int>* stateList, GridSlot* fixSlot) {
    // 1. The squad root.
    if (!unitGroup) {
        engine::Debug::LogError("HeroInfo.GenerateUnits '{}': no squad-root template", unitKey);
        return nullptr;
    }
    // A given slot wins over cur.gridIdx, and the board is then not consulted at all.
    GridSlot* cell = fixSlot;
    if (!cell) {
        GridIndexer* board = GridIndexer::instance.get();
        cell = board ? board->ResolveCell(cur.gridIdx, isPlayer) : nullptr;
    }
    // 2. An index outside the side's lists leaves nothing behind.
    if (!cell) {
        engine::Debug::LogWarning("HeroInfo.GenerateUnits '{}': no cell {} on the {} side", cur.unitKey,
                                  cur.gridIdx, isPlayer ? "player" : "enemy");
        return nullptr;
    }
    GameObject* root = engine::Instantiate(*unitGroup, cell->pos, engine::Quat::identity());
    empty = root;

    // 3-4. The bodies: count by group type and grade, forceCount for Normal and Third squads.
    int count = type == GroupType::GroupTypeAlone ? 1
                : forceCount > 0                  ? forceCount
                                                  : UnitCount(type, cur.grade);
    bool pvp = ZRGameManager::instance && ZRGameManager::instance->isPvPMode;
    std::vector<Vec3> offsets = BodyOffsets(count);
    // The first body overwrites these zeros. Otherwise a squad standing between x 10 and 12 would
    // measure 12 wide instead of 2.
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        Vec3 at = cell->pos + offsets[i];
        GameObject* body = engine::Instantiate(prefeb, at, engine::Quat::identity(), root->transform());
        if (auto* state = body->GetComponent<HeroStateControl>()) state->isPlayer = isPlayer;
        if (auto* item = body->GetComponent<HeroItem>()) {
            // A PvP opponent's HeroItem sums these slots as they stand, without looking the hero
            // up again, so they have to be filled here.
            item->curItem0 = cur.curItem0;
            item->curItem1 = cur.curItem1;
            item->curItem2 = cur.curItem2;
        }
        if (auto* info = body->GetComponent<HeroInfo>()) {
            info->heroEnhGrade = cur.grade;
            // PvP levels every body to 1; the grade above is kept in both modes.
            info->unitLv = pvp ? 1 : cur.lv;
        }
        if (stateList) {
            if (auto* abil = body->GetComponent<HeroAbillity>()) abil->state = *stateList;
        }
        SetSide(*body, isPlayer);
        // Comes after the fields above, so a body created inactive wakes with its side, items and
        // stats already set.
        body->SetActive(true);
        if (auto* move = body->GetComponent<HeroMoveControl>()) move->InitStartPos();
        // 5. Bounds of the placed positions.
        if (i == 0 || at.x < minX) minX = at.x;
        if (i == 0 || at.x > maxX) maxX = at.x;
        if (i == 0 || at.z < minZ) minZ = at.z;
        if (i == 0 || at.z > maxZ) maxZ = at.z;
    }
    auto* box = root->GetComponent<engine::BoxCollider>();
    if (!box) box = root->AddComponent<engine::BoxCollider>();
    box->center = Vec3{0, 1, 0};
    // The margin of 1.2 keeps the box from collapsing: a lone body gets 1.2 by 1.2, bodies at x 9
    // to 11 get a width of 3.2. With a height of 2 around y 1 it reaches from the root's level up
    // to 2.
    box->size = Vec3{maxX - minX + 1.2f, 2, maxZ - minZ + 1.2f};

    // 6. The squad's record.
    auto* set = root->GetComponent<UnitSet>();
    if (!set) set = root->AddComponent<UnitSet>();
    set->centerGrid = cell;
    set->cur = cur;
    // Refers to the caller's object rather than a copy, so it has to outlive the squad's use of
    // it.
    set->prefeb = &prefeb;
    set->isPlayer = isPlayer;
    if (auto* abil = prefeb.GetComponent<HeroAbillity>()) set->slotType = abil->slotType;
    set->curHeroInfo = this;
    return root;
}

}  // namespace legion
