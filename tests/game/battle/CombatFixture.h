// Test fixture: the two-sided board with a battle in play, bodies built by hand, and a skill that logs its
// hooks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "game/battle/AnimationContol.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/CharactorManager.h"
#include "game/flow/MeterManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/skills/HeroSkill.h"

using namespace legion;

namespace battletest {

// A skill that appends each hook it hears (with what it saw) to a shared log.
class LogSkill : public HeroSkill {
  public:
    std::vector<std::string>* log = nullptr;
    float seenShield = -1;     // curSH when InitSkill ran
    float seenMulDamage = -1;  // buff.mulDamage when InitSkill ran
    bool groundFreeAtStartMove = false;
    float reduceBy = 1;  // ReduceDamage multiplies every part by this
    bool died = true;

    void Add(const std::string& s) {
        if (log) log->push_back(s);
    }
    void InitSkill() override {
        HeroSkill::InitSkill();
        seenShield = heroAbillity ? heroAbillity->curSH : -1;
        auto* buff = GetComponent<HeroBuffAbillity>();
        seenMulDamage = buff ? buff->mulDamage : -1;
        Add("InitSkill");
    }
    void StartMove() override {
        auto* move = GetComponent<HeroMoveControl>();
        groundFreeAtStartMove = move && move->curGridSlot && !move->curGridSlot->curUnit;
        Add("StartMove");
    }
    void ActiveBuff() override { Add("ActiveBuff"); }
    void ReduceDamage(AttackInfo& info) override {
        info.damage *= reduceBy;
        info.magicDamage *= reduceBy;
        Add("ReduceDamage " + engine::Format::F(info.damage, 1));
    }
    void Attaked(float dmg) override {
        Add("Attaked " + engine::Format::F(dmg, 1) + " hp " + engine::Format::F(heroAbillity->curHP, 1));
    }
    bool Died() override {
        Add("Died");
        return died;
    }
    void AfterHit(GameObject* target, bool isDie) override {
        (void)target;
        Add(std::string("AfterHit ") + (isDie ? "lethal" : "alive"));
    }
};

struct BodySpec {
    bool isPlayer = true;
    float hp = 100;
    float range = 1;
    float detect = 10;
    float speed = 1;
    HeroMoveControl::HeroMoveType move = HeroMoveControl::HeroMoveType::HERO_MOVE_TYPE_NORMAL;
};

// The board of BoardTest with a battle flow manager in play, the body lists and the damage meter.
class CombatTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        GameObject* managers = GameObject::Create("Managers");
        game = managers->AddComponent<ZRGameManager>();
        chars = managers->AddComponent<CharactorManager>();
        meter = managers->AddComponent<MeterManager>();
    }

    // A body on the cell nearest `at`, with every combat component; its stats give maxHP = hp.
    GameObject* Body(Vec3 at, const BodySpec& desc = {}) {
        GameObject* go = GameObject::Create(desc.isPlayer ? "Player" : "Enemy");
        go->transform()->SetPosition(at);
        HeroInfo::SetSide(*go, desc.isPlayer);
        auto* info = go->AddComponent<HeroInfo>();
        info->type = HeroInfo::GroupType::GroupTypeNormal;  // one body's share of a squad of three: factor 1
        auto* abil = go->AddComponent<HeroAbillity>();
        abil->originHP = desc.hp;
        abil->attackRange = desc.range;
        abil->detectRange = desc.detect;
        abil->moveSpeed = desc.speed;
        abil->attackSpeed = 1;
        abil->canAirAttack = true;
        go->AddComponent<HeroItem>();
        go->AddComponent<HeroBuffAbillity>();
        go->AddComponent<HeroSynergy>();
        auto* state = go->AddComponent<HeroStateControl>();
        state->isPlayer = desc.isPlayer;
        state->findFirst = FINDFIRST::NONE;
        auto* skill = go->AddComponent<LogSkill>();
        skill->log = &log;
        go->AddComponent<AnimationContol>();
        go->AddComponent<engine::SphereCollider>()->radius = 0.4f;
        go->AddComponent<HeroMoveControl>()->heroMoveType = desc.move;
        if (desc.move == HeroMoveControl::HeroMoveType::HERO_MOVE_TYPE_FLY) {
            // The cell was taken when the component woke, before the kind was set.
            auto* move = go->GetComponent<HeroMoveControl>();
            if (move->curGridSlot) move->curGridSlot->curUnitAir = go;
        }
        (desc.isPlayer ? chars->playerHeroList : chars->enemyHeroList).emplace_back(go);
        return go;
    }

    // Arms every body as the battle start does (all GameStart, then all InitBuff) and enters play.
    void StartBattle() {
        Step();  // bodies run Start (set-up)
        for (auto& b : chars->playerHeroList) State(b)->GameStart();
        for (auto& b : chars->enemyHeroList) State(b)->GameStart();
        for (auto& b : chars->playerHeroList) State(b)->InitBuff();
        for (auto& b : chars->enemyHeroList) State(b)->InitBuff();
        game->gameState = ZRGameManager::GAME_STATE_PLAY;
    }

    // Steps frames until `seconds` of game time have passed.
    void Run(float seconds) {
        float end = engine::Time::time() + seconds;
        while (engine::Time::time() < end) Step();
    }

    static HeroStateControl* State(GameObject* g) {
        return g ? g->GetComponent<HeroStateControl>() : nullptr;
    }
    static HeroAbillity* Abil(GameObject* g) { return g->GetComponent<HeroAbillity>(); }
    static HeroBuffAbillity* Buff(GameObject* g) { return g->GetComponent<HeroBuffAbillity>(); }
    static HeroItem* Item(GameObject* g) { return g->GetComponent<HeroItem>(); }
    static LogSkill* Skill(GameObject* g) { return g->GetComponent<LogSkill>(); }
    static GridSlot* CellOf(GameObject* g) { return g->GetComponent<HeroMoveControl>()->curGridSlot.get(); }

    // A player cell by line (0 nearest the enemy) and column (0 .. kCols - 1).
    static Vec3 PlayerCell(int line, int col) { return Vec3{float(col - 3), 0, float(3 + line)}; }
    static Vec3 EnemyCell(int line, int col) { return Vec3{float(3 - col), 0, float(-3 - line)}; }

    ZRGameManager* game = nullptr;
    CharactorManager* chars = nullptr;
    MeterManager* meter = nullptr;
};

}  // namespace battletest
