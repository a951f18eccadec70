// Test fixture: a small two-sided board (field cells, one castle), a unit template and a squad-root template.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "fixtures/EngineFixture.h"
#include "game/battle/GridIndexer.h"
#include "game/battle/GridSlot.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroItem.h"
#include "game/battle/HeroMoveControl.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/HeroSynergy.h"
#include "game/battle/UnitSet.h"

using namespace legion;

namespace battletest {

using engine::GameObject;
using engine::Vec3;

// A cell object with a GridSlot and a thin box collider on the grid layer.
inline GridSlot* MakeCell(engine::Transform* parent, Vec3 pos, bool canRocate,
                          const std::string& name = "Cell") {
    GameObject* go = GameObject::Create(name, parent);
    go->layer = engine::layers::kGrid;
    go->transform()->SetPosition(pos);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = Vec3{0.9f, 0.1f, 0.9f};
    auto* cell = go->AddComponent<GridSlot>();
    cell->canRocate = canRocate;
    return cell;
}

// An inactive unit template carrying every component a body needs; `offsets` become the children of
// its position template.
inline GameObject* MakeUnitTemplate(const std::string& key, HeroInfo::GroupType type,
                                    const engine::Prefab* squadRoot, const std::vector<Vec3>& offsets = {}) {
    GameObject* go = GameObject::Create(key);
    go->SetActive(false);
    auto* info = go->AddComponent<HeroInfo>();
    info->unitKey = key;
    info->type = type;
    info->unitGroup = squadRoot;
    go->AddComponent<HeroAbillity>();
    go->AddComponent<HeroItem>();
    go->AddComponent<HeroBuffAbillity>();
    go->AddComponent<HeroSynergy>();
    go->AddComponent<HeroStateControl>();
    go->AddComponent<HeroMoveControl>();
    go->AddComponent<engine::SphereCollider>()->radius = 0.4f;
    GameObject* places = GameObject::Create("UnitPos", go->transform());
    for (size_t i = 0; i < offsets.size(); ++i) {
        GameObject::Create("Pos" + std::to_string(i), places->transform())
            ->transform()
            ->SetLocalPosition(offsets[i]);
    }
    info->unitPosTemplate = places;
    return go;
}

// Two fields of kCols x kLines cells with spacing 1: the player's at z = 3 .. 3 + kLines - 1 (index 0
// nearest the enemy), the enemy's mirrored at negative z. Placeable cells lie on line 1, every third
// column from 1. A castle object holds 4 placeable and 2 other cells behind the player's field.
class BoardTest : public enginetest::EngineTest {
  protected:
    static constexpr int kCols = 7;
    static constexpr int kLines = 4;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::InitState(1234);
        GameObject* boardObj = GameObject::Create("Board");
        board = boardObj->AddComponent<GridIndexer>();
        playerHead = GameObject::Create("GridPlayerHead", boardObj->transform());
        enemyHead = GameObject::Create("GridEnemyHead", boardObj->transform());
        for (int line = 0; line < kLines; ++line) {
            for (int col = 0; col < kCols; ++col) {
                bool place = line == 1 && col % 3 == 1;
                MakeCell(playerHead->transform(), Vec3{float(col - 3), 0, float(3 + line)}, place);
                MakeCell(enemyHead->transform(), Vec3{float(3 - col), 0, float(-3 - line)}, place);
            }
        }
        board->GridPlayerHead = playerHead;
        board->GridEnemyHead = enemyHead;
        castle = GameObject::Create("Castle", boardObj->transform());
        // Listed out of board order on purpose: numbering must follow positions.
        MakeCell(castle->transform(), Vec3{6, 0, 12}, true);
        MakeCell(castle->transform(), Vec3{0, 0, 12}, true);
        MakeCell(castle->transform(), Vec3{3, 0, 15}, false);
        MakeCell(castle->transform(), Vec3{-3, 0, 12}, true);
        MakeCell(castle->transform(), Vec3{3, 0, 12}, true);
        MakeCell(castle->transform(), Vec3{-3, 0, 15}, false);
        squadRoot = engine::Prefabs::Register("TestUnitGroup", [](GameObject& root) {
            root.SetTag("UnitSet");
            root.layer = engine::layers::kUnitSet;
            root.AddComponent<UnitSet>();
            root.AddComponent<engine::BoxCollider>();
        });
        Step();  // cells build their rings
        board->AddGridSlot();
        board->UpdateCastleGrid(castle);
    }

    GameObject* Template(const std::string& key, HeroInfo::GroupType type) {
        return MakeUnitTemplate(
            key, type, squadRoot,
            {Vec3{0, 0, 0}, Vec3{-1, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}});
    }

    static Unit Spawn(int gridIdx, int grade = 1, int lv = 1) {
        Unit u;
        u.unitKey = "Test";
        u.gridIdx = gridIdx;
        u.grade = grade;
        u.lv = lv;
        return u;
    }

    std::vector<GameObject*> Bodies(GameObject* root) const {
        std::vector<GameObject*> out;
        for (auto* t : root->transform()->children()) out.push_back(t->gameObject());
        return out;
    }

    GridIndexer* board = nullptr;
    GameObject* playerHead = nullptr;
    GameObject* enemyHead = nullptr;
    GameObject* castle = nullptr;
    const engine::Prefab* squadRoot = nullptr;
};

}  // namespace battletest
