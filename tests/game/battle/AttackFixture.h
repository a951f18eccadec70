// Test fixture: an attacker and a target body with animators on a stepped clock, and a skill that counts its
// hooks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "fixtures/EngineFixture.h"
#include "game/battle/AnimationContol.h"
#include "game/battle/AttackInfo.h"
#include "game/battle/CasleBlock.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroItem.h"
#include "game/battle/HeroMoveControl.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/HeroSynergy.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/skills/HeroSkill.h"

using namespace legion;

namespace attacktest {

using engine::GameObject;
using engine::Vec3;

// Counts the hooks the attack code calls and remembers the last record it saw.
class CountSkill : public HeroSkill {
  public:
    int afterAttack = 0, additional = 0, skilled = 0, genHit = 0, afterHit = 0;
    AttackInfo lastDelivered;
    void AfterAttack() override { ++afterAttack; }
    void AddtionalAttackInfo(AttackInfo&) override { ++additional; }
    void AddtionalAttackInfoSkilled(AttackInfo& info) override {
        ++skilled;
        info.isActiveSkill = true;
    }
    void GenHitEffect(AttackInfo& info) override {
        ++genHit;
        lastDelivered = info;
    }
    void AfterHit(GameObject*, bool) override { ++afterHit; }
};

// Two attack clips with their impact events, the states the driver triggers, and idle/walk.
inline std::shared_ptr<engine::AnimatorController> TestController() {
    return engine::AnimatorController::FromJson(R"({
      "name": "TestBody",
      "clips": [
        {"name": "Idle", "length": 1.0, "loop": true},
        {"name": "Walk", "length": 0.8, "loop": true},
        {"name": "Attack1", "length": 0.8, "events": [{"time": 0.4, "function": "Hit"}]},
        {"name": "Attack2", "length": 1.2, "events": [{"time": 0.6, "function": "Hit"}]},
        {"name": "Die", "length": 1.0},
        {"name": "Rise", "length": 1.0}
      ],
      "states": [
        {"name": "Idle", "clip": "Idle"},
        {"name": "Walk", "clip": "Walk"},
        {"name": "Attack1", "clip": "Attack1", "trigger": "Attack1", "speedParameter": "AttackF1"},
        {"name": "Attack2", "clip": "Attack2", "trigger": "Attack2", "speedParameter": "AttackF1"},
        {"name": "Die", "clip": "Die", "trigger": "Die", "holdAtEnd": true},
        {"name": "ReviveStart", "clip": "Rise", "trigger": "ReviveStart"}
      ],
      "defaultStates": [{"state": "Walk", "when": [{"float": "AttackF2", "above": 0.5}]}],
      "defaultState": "Idle"
    })",
                                                "test");
}

// A body with every combat component; its stats: damage 50 (level factor 1), no critical, the
// given attack interval, 1000 hit points.
inline GameObject* MakeBody(const std::string& name, bool isPlayer, Vec3 pos, float interval,
                            bool withAnimator = true) {
    GameObject* go = GameObject::Create(name);
    go->layer = isPlayer ? engine::layers::kPlayer : engine::layers::kEnemy;
    go->transform()->SetPosition(pos);
    go->AddComponent<HeroInfo>();
    go->AddComponent<HeroItem>();
    go->AddComponent<HeroBuffAbillity>();
    go->AddComponent<HeroSynergy>()->Init();
    auto* state = go->AddComponent<HeroStateControl>();
    state->isPlayer = isPlayer;
    auto* abil = go->AddComponent<HeroAbillity>();
    abil->lvFactor = 1;
    abil->damage = 50;
    abil->attackSpeed = interval;
    abil->maxHP = 1000;
    abil->curHP = 1000;
    go->AddComponent<HeroMoveControl>();
    go->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    if (withAnimator) go->AddComponent<engine::Animator>()->SetController(TestController());
    return go;
}

class AttackTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::InitState(42);
        GameObject* holder = GameObject::Create("CastleHP");
        castleHP = holder->AddComponent<CastleHPUpdater>();
        castleHP->curPlayerCastleHP = 100;
        castleHP->curEnemyCastleHP = 100;
    }
    void TearDown() override {
        engine::Random::ResetSource();
        EngineTest::TearDown();
    }

    // A driver on a new attacker, initialised (its first frame has run).
    AnimationContol* MakeAttacker(float interval, std::vector<std::string> triggers = {"Attack1"},
                                  std::vector<std::string> clips = {"Attack1"}) {
        attacker = MakeBody("Attacker", true, Vec3{0, 0, 0}, interval);
        skill = attacker->AddComponent<CountSkill>();
        auto* drv = attacker->AddComponent<AnimationContol>();
        drv->attackAnimList = std::move(triggers);
        drv->attackAnimNameList = std::move(clips);
        Step();
        return drv;
    }
    GameObject* MakeTarget(Vec3 pos = Vec3{0, 0, 1}) {
        GameObject* t = MakeBody("Target", false, pos, 1.0f);
        Step();
        return t;
    }
    // Every draw of the shared generator returns `raw` (0: low end of a float range, max: high end).
    static void FixRolls(uint32_t raw) {
        engine::Random::SetSource([raw] { return raw; });
    }
    // Steps frames until game time reaches t.
    void RunUntil(float t) {
        while (engine::Time::time() < t) Step();
    }

    CastleHPUpdater* castleHP = nullptr;
    GameObject* attacker = nullptr;
    CountSkill* skill = nullptr;
};

}  // namespace attacktest
