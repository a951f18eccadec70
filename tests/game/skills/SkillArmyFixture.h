// Test fixture: the skill board with bodies placed as squads, a roster for summons and an instant skill
// projectile.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillFixture.h"
#include "game/battle/HeroAttack.h"
#include "game/battle/HeroShootObj.h"
#include "game/battle/UnitSet.h"
#include "game/data/LegionManager.h"

using namespace legion;

namespace skilltest {

// Bodies that stand still: no walking, no search beyond their cell.
constexpr BodySpec kStill{.detect = 0.5f, .speed = 0};

// A launcher that fires nothing and remembers whom its skill arrows were for.
class ArrowLog : public HeroAttack {
  public:
    std::vector<engine::Ref<GameObject>> targets;
    std::vector<float> damage;
    void ShootArrowSkill(float dmg, float /*fixMagicDmg*/, HeroStateControl* target) override {
        targets.emplace_back(target->gameObject());
        damage.push_back(dmg);
    }
};

class SkillArmyTest : public SkillBoardTest {
  protected:
    void SetUp() override {
        SkillBoardTest::SetUp();
        GameObject* roster = GameObject::Create("Roster");
        legion = roster->AddComponent<LegionManager>();
        legion->playerHeros = GameObject::Create("PlayerHeros");
        legion->enemyHeros = GameObject::Create("EnemyHeros");
    }

    // A still body of a side, registered as a one-body squad of that side's placement records (what
    // random picks and side-wide effects walk).
    GameObject* Placed(Vec3 at, bool isPlayer, float hp = 100) {
        BodySpec setup = kStill;
        setup.isPlayer = isPlayer;
        setup.hp = hp;
        return Squad(Body(at, setup), isPlayer);
    }
    // Registers a body made elsewhere as a one-body squad.
    GameObject* Squad(GameObject* body, bool isPlayer) {
        GameObject* set =
            engine::Instantiate(*squadRoot, body->transform()->position(), engine::Quat::identity());
        set->GetComponent<UnitSet>()->isPlayer = isPlayer;
        body->transform()->SetParent(set->transform(), true);
        (isPlayer ? board->curRocateHeroPlayer : board->curRocateHeroEnemy)[nextKey++] = set;
        return body;
    }

    // A summon template of a single-body kind (inactive, with its HeroInfo) for the side of `isPlayer`.
    GameObject* SummonTemplate(const std::string& key, float hp = 100) {
        GameObject* t = battletest::MakeUnitTemplate(key, HeroInfo::GroupType::GroupTypeNormal, squadRoot,
                                                     {Vec3{0, 0, 0}, Vec3{0.3f, 0, 0}, Vec3{-0.3f, 0, 0}});
        t->GetComponent<HeroInfo>()->heroKeyNum = 0;  // a template's key: it must not reach the summons
        auto* a = t->GetComponent<HeroAbillity>();
        a->originHP = hp;
        a->attackSpeed = 1;
        a->detectRange = 0.5f;
        t->AddComponent<HeroSkill>();
        return t;
    }

    // The board cell at a position (PlayerCell / EnemyCell), or nullptr.
    GridSlot* CellAt(Vec3 at) const {
        for (const auto* list : {&board->gridListPlayer, &board->gridListEnemy})
            for (const auto& c : *list)
                if (c && (c->pos - at).Magnitude() < 0.01f) return c.get();
        return nullptr;
    }

    // An Effect-kind projectile that arrives 0.1 s after its launch.
    static const engine::Prefab* QuickShot(const std::string& name) {
        return engine::Prefabs::Register(name, [](GameObject& r) {
            r.SetTag("ShootObj");
            auto* shot = r.AddComponent<HeroShootObj>();
            shot->type = HeroShootObj::_Type::Effect;
            shot->effectDuration = 0.1f;
        });
    }

    // The body squads on a side's placement records, in order.
    std::vector<GameObject*> SquadsOf(bool isPlayer) const {
        std::vector<GameObject*> out;
        for (auto& [key, set] : isPlayer ? board->curRocateHeroPlayer : board->curRocateHeroEnemy)
            if (set) out.push_back(set.get());
        return out;
    }

    LegionManager* legion = nullptr;
    int nextKey = 0;
};

}  // namespace skilltest
