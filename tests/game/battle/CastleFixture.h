// Test fixture: the combat board with the four race castle skill objects, their trees and castle skill rows
// whose values the tests set node by node.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "CombatFixture.h"
#include "game/battle/CastleElfObj.h"
#include "game/battle/CastleHumanObj.h"
#include "game/battle/CastleOrcObj.h"
#include "game/battle/CastleUndeadObj.h"
#include "game/flow/CastleSkillElf.h"
#include "game/flow/CastleSkillHuman.h"
#include "game/flow/CastleSkillOrc.h"
#include "game/flow/CastleSkillUndead.h"

using namespace legion;

namespace battletest {

enum Race : int { kHuman = 0, kOrc = 1, kElf = 2, kUndead = 3 };

// Every node starts at level 0 on both sides. Node(race, n, v) makes node n give v on the player's
// side (level 1, valuestart v); EnemyNode gives the opponent's tree of that race its own level.
class CastleTest : public CombatTest {
  protected:
    void SetUp() override {
        CombatTest::SetUp();
        rows = std::make_shared<CastleSkill>();
        rows->dataArray.resize(72);
        human = Make<CastleSkillHuman>(kHuman);
        orc = Make<CastleSkillOrc>(kOrc);
        elf = Make<CastleSkillElf>(kElf);
        undead = Make<CastleSkillUndead>(kUndead);
    }

    template <class T>
    T* Make(int race) {
        T* s = GameObject::Create("CastleSkill" + std::to_string(race))->AddComponent<T>();
        s->castleNum = race;
        s->castleSkillData = rows;
        trees[static_cast<size_t>(race)].assign(18, 0);
        s->castleSkillLv = &trees[static_cast<size_t>(race)];
        skills[static_cast<size_t>(race)] = s;
        return s;
    }

    CastleSkillData& RowOf(int race, int node) {
        return rows->dataArray[static_cast<size_t>(node + 18 * race)];
    }
    void Node(int race, int node, float value) {
        RowOf(race, node).valuestart = value;
        RowOf(race, node).value = 0;
        trees[static_cast<size_t>(race)][static_cast<size_t>(node)] = 1;
    }
    // The opponent's tree of a race, with the given levels (the rest 0).
    void EnemyTree(int race, std::vector<std::pair<int, int>> levels) {
        std::vector<int> tree(18, 0);
        for (auto [node, lv] : levels) tree[static_cast<size_t>(node)] = lv;
        skills[static_cast<size_t>(race)]->InitCastleSkillEnemy(tree, race);
    }

    // A body of BodySpec carrying the castle component of a race.
    template <class Comp>
    GameObject* CastleBody(Vec3 at, BodySpec setup = {}) {
        setup.detect = 0.5f;
        setup.speed = 0;
        GameObject* body = Body(at, setup);
        body->AddComponent<Comp>();
        return body;
    }

    // Registers the bodies as one placed squad of their side, as the castle-wide effects find them.
    void Squad(const std::vector<GameObject*>& members, bool isPlayer) {
        GameObject* root = GameObject::Create("Squad");
        root->AddComponent<UnitSet>()->isPlayer = isPlayer;
        for (GameObject* b : members) b->transform()->SetParent(root->transform());
        (isPlayer ? board->curRocateHeroPlayer : board->curRocateHeroEnemy)[nextSquad++] = root;
    }

    // Ends a round of a table: the castle effects stop, every body and placed squad goes.
    void Clear() {
        for (CastleSkills* s : skills) s->EndCastleEffect();
        for (auto& g : chars->playerHeroList) engine::Destroy(g.get());
        for (auto& g : chars->enemyHeroList) engine::Destroy(g.get());
        chars->playerHeroList.clear();
        chars->enemyHeroList.clear();
        for (auto& [key, root] : board->curRocateHeroPlayer) engine::Destroy(root.get());
        for (auto& [key, root] : board->curRocateHeroEnemy) engine::Destroy(root.get());
        board->curRocateHeroPlayer.Clear();
        board->curRocateHeroEnemy.Clear();
        Step();
    }

    // Skill damage without a source and without reductions of its own.
    static void Hurt(GameObject* g, float dmg) { State(g)->GetDamage(nullptr, dmg, 0, 0, 1, 0, 0); }

    std::shared_ptr<CastleSkill> rows;
    std::array<std::vector<int>, 4> trees;
    std::array<CastleSkills*, 4> skills{};
    CastleSkillHuman* human = nullptr;
    CastleSkillOrc* orc = nullptr;
    CastleSkillElf* elf = nullptr;
    CastleSkillUndead* undead = nullptr;
    int nextSquad = 0;
};

}  // namespace battletest
