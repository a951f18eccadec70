// Test fixture: the two-sided combat board with a skill class under test on chosen bodies, a seeded
// random source and the clock stepped by hand.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../battle/CombatFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Layers.h"
#include "game/battle/GridIndexer.h"
#include "game/battle/HeroSynergy.h"
#include "game/battle/UnitSet.h"
#include "game/skills/SkillMechanics.h"

using namespace legion;

namespace skilltest {

using battletest::BodySpec;
using engine::GameObject;
using engine::Vec3;

// Bodies have no armour, resist or critical chance unless a test gives them some, so skill damage
// arrives as dealt; SD is set through skillValue alone.
class SkillBoardTest : public battletest::CombatTest {
  protected:
    // A body on the cell nearest `at` whose skill is the class under test (the fixture's log skill
    // gives way to it before the body's set-up links its components).
    template <class S>
    S* Caster(Vec3 at, BodySpec setup = {}) {
        GameObject* go = Body(at, setup);
        engine::Destroy(Skill(go));
        return go->AddComponent<S>();
    }
    // A plain target body (with the fixture's log skill) that does no damage and stays on its cell:
    // it fights only what stands next to it. Without a target the combat step would send it walking,
    // so tests that need no step stop it (HoldCombat).
    GameObject* Dummy(Vec3 at, bool isPlayer, float hp = 1000) {
        return Body(at, {.isPlayer = isPlayer, .hp = hp, .detect = 1.5f, .speed = 0});
    }
    // Gives a body its animator with a shipped controller, so skill clips raise their hit events.
    static void Animate(GameObject* body, const std::string& controller = "melee") {
        auto* anim = body->AddComponent<engine::Animator>();
        anim->SetController(engine::AnimatorController::FromAssets(controller));
        auto* drv = body->GetComponent<AnimationContol>();
        drv->attackAnimList = {"Attack1"};
        drv->attackAnimNameList = {"Attack1"};
    }
    // The skill's SD (no damage factors, a flat value) and cooldown.
    static void SetSkill(GameObject* body, float sd, float cooldown = 10) {
        HeroAbillity* a = Abil(body);
        a->ADFactor = 0;
        a->APFactor = 0;
        a->skillValue = sd;
        a->skillCooldown = cooldown;
    }
    static void SetMage(GameObject* body, float value) {
        body->GetComponent<HeroSynergy>()->listTribeFinal[static_cast<size_t>(ToInt(TRIBE::Mage))] = value;
    }
    static float Lost(GameObject* body) { return Abil(body)->maxHP - Abil(body)->curHP; }
    // A castle block of the enemy side at a point.
    static GameObject* CastleBlock(Vec3 at) {
        GameObject* block = GameObject::Create("Block");
        block->layer = engine::layers::kEnemyCasle;
        block->transform()->SetPosition(at);
        return block;
    }
    // Marks a cell taken by something that is not a unit.
    GameObject* Occupy(GridSlot* cell) {
        GameObject* thing = GameObject::Create("Thing");
        cell->curUnit = thing;
        return thing;
    }
    // Files a body as a one-body squad on the board's placed squads of its side (the random target
    // search and the side-wide effects read those).
    GameObject* Squad(GameObject* body, bool isPlayer) {
        GameObject* root = GameObject::Create("Squad");
        root->AddComponent<UnitSet>()->isPlayer = isPlayer;
        body->transform()->SetParent(root->transform(), true);
        (isPlayer ? board->curRocateHeroPlayer : board->curRocateHeroEnemy).Add(nextSquad_++, root);
        return root;
    }
    // Steps until `pred` holds or `seconds` pass; the game time when it held (negative: never).
    float RunUntil(const std::function<bool()>& pred, float seconds) {
        float end = engine::Time::time() + seconds;
        while (engine::Time::time() < end) {
            if (pred()) return engine::Time::time();
            Step();
        }
        return pred() ? engine::Time::time() : -1;
    }
    // Stops the combat step (bodies only stand), leaving the skills' own routines running: isolates a
    // skill from targets the step would pick.
    void HoldCombat() { game->gameState = ZRGameManager::GAME_STATE_MENU; }
    // Puts a body in melee with a target as the combat step would: target set, attack loop running.
    static void Engage(GameObject* body, GameObject* target) {
        State(body)->target = target;
        body->GetComponent<AnimationContol>()->isAttacking = true;
    }

  private:
    int nextSquad_ = 0;
};

}  // namespace skilltest
