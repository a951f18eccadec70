// Siege engines fire from their own loop and recoil by tweens; rider models relay their clip events.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AttackFixture.h"
#include "game/battle/AnimRider.h"
#include "game/battle/AnimationControlArrowShooter.h"
#include "game/battle/HeroAttackArrow.h"
#include "game/battle/HeroShootObj.h"

using namespace legion;

namespace attacktest {
namespace {

// Counts the shots of a siege engine without flying them.
class CountLauncher : public HeroAttack {
  public:
    // Engine time of each shot at a target, in firing order; the rate test takes its gaps from
    // neighbouring entries.
    std::vector<float> times;
    // Stands in for the real shot, so no arrow has to fly or land. A call with a null target
    // leaves no entry and so does not count as a shot.
    void ShootArrow(float, float, HeroStateControl* target, bool) override {
        if (target) times.push_back(engine::Time::time());
    }
};

class SiegeTest : public AttackTest {
  protected:
    // Builds the unit with a two-part model, the arm a child of the body, so the recoil of each
    // can be read as a local position. Exactly one of isOrcCart and isCata is set. The closing
    // step runs the scene on the finished set-up before a test uses it.
    AnimationControlArrowShooter* MakeSiege(float interval, bool cart) {
        attacker = MakeBody("Siege", true, Vec3{0, 0, 0}, interval, false);
        launcher = attacker->AddComponent<CountLauncher>();
        GameObject* body = GameObject::Create("Model", attacker->transform());
        GameObject* arm = GameObject::Create("Arm", body->transform());
        auto* siege = attacker->AddComponent<AnimationControlArrowShooter>();
        siege->isOrcCart = cart;
        siege->isCata = !cart;
        siege->shootBody = body;
        siege->shootArm = arm;
        Step();
        return siege;
    }
    // Null until MakeSiege has run.
    CountLauncher* launcher = nullptr;
};

TEST_F(SiegeTest, FastEngineFiresEveryHalfToSixTenthsOfASecond) {
    AnimationControlArrowShooter* siege = MakeSiege(0.5f, true);
    GameObject* target = MakeTarget(Vec3{0, 0, 5});
    auto* state = attacker->GetComponent<HeroStateControl>();
    state->target = target;
    state->isStun = true;  // the siege loop does not test stun
    siege->StartGame();
    siege->AttackStart();
    RunUntil(engine::Time::time() + 10.0f);
    // With gaps of at most about 0.63 s, 10 s have room for at least 15 shots.
    ASSERT_GE(launcher->times.size(), 15u);
    for (size_t i = 1; i < launcher->times.size(); ++i) {
        float gap = launcher->times[i] - launcher->times[i - 1];
        // The return time lies in [-0.1, 0.1]; a wait of zero or less ends on the next frame.
        EXPECT_GE(gap, 0.5f - 1e-4f);
        // The longest cycle is 0.5 s plus a return of 0.1 s; two frames of 1/60 s are allowed on
        // top, about 0.633 s in all.
        EXPECT_LE(gap, 0.6f + 2.0f / 60.0f);
    }
}

TEST_F(SiegeTest, RecoilThrowsTheArmAndTheReturnBringsItBack) {
    AnimationControlArrowShooter* siege = MakeSiege(2.0f, true);
    GameObject* target = MakeTarget(Vec3{0, 0, 5});
    attacker->GetComponent<HeroStateControl>()->target = target;
    siege->StartGame();
    // Three idle seconds exceed the 2 s interval, so the shot falls inside AttackStart itself and
    // can be counted without running a frame.
    RunUntil(engine::Time::time() + 3.0f);
    siege->AttackStart();  // fires at once after the long pause
    ASSERT_EQ(launcher->times.size(), 1u);
    engine::Transform* arm = siege->shootArm->transform();
    EXPECT_FLOAT_EQ(arm->localPosition().y, 1.58f);
    RunUntil(engine::Time::time() + 0.45f);
    EXPECT_LT(arm->localPosition().z, -0.3f) << "the arm is thrown back";
    // The return time varies, so the end of the cycle is worked out from the component's own
    // values.
    float returnEnd = siege->lastAttackTime + 0.5f + siege->ranAttackSpeed;
    RunUntil(returnEnd - 0.05f);  // just before the next shot throws it again
    // Still one shot, so the pose below comes from the return and not from a second recoil.
    EXPECT_EQ(launcher->times.size(), 1u);
    EXPECT_NEAR(arm->localPosition().z, 0.5f, 0.05f);
    EXPECT_NEAR(siege->shootBody->transform()->localPosition().z, 0.2f, 0.05f);
}

TEST_F(AttackTest, RiderModelRelaysItsImpactEventToTheUnitsDriver) {
    AnimationContol* drv = MakeAttacker(1.0f);
    GameObject* rider = GameObject::Create("Rider", attacker->transform());
    auto* riderAnim = rider->AddComponent<engine::Animator>();
    riderAnim->SetController(TestController());
    auto* relay = rider->AddComponent<AnimRider>();
    relay->anim = riderAnim;
    relay->animControl = drv;
    drv->riderAnim = riderAnim;
    drv->animRider = relay;
    GameObject* target = MakeTarget();
    attacker->GetComponent<HeroStateControl>()->target = target;
    drv->HitStart();
    EXPECT_TRUE(riderAnim->IsInState("Attack1")) << "the swing plays on the rider";
    RunUntil(engine::Time::time() + 1.0f);
    // Exactly one: the event must reach the driver through the relay, and must not arrive twice.
    EXPECT_EQ(skill->genHit, 1);
    EXPECT_LT(target->GetComponent<HeroAbillity>()->curHP, 1000);
}

}  // namespace
}  // namespace attacktest
