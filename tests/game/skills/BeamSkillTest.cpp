// Breath and beam skills: the laser's pulses on ground and flying targets, the fire sweep burning each
// enemy once, the frost breath's pulses and freeze, the dragons' splashes, and beams that never
// outlive their breath.
#include <gtest/gtest.h>

#include "SkillFixture.h"
#include "engine/fx/LineRenderer.h"
#include "game/skills/HeroSkillDarkElf.h"
#include "game/skills/HeroSkillDragonRed.h"
#include "game/skills/HeroSkillIceDragon.h"
#include "game/skills/LaserBeam.h"

using namespace legion;

namespace skilltest {
namespace {

using MoveType = HeroMoveControl::HeroMoveType;

// Runs breath skills against a bare test beam and checks both what the breath burns and that its
// beam object goes away again. SkillHit starts a breath, the clock carries it through its pulses,
// and then the lost health and the number of live beams are read. Every test counts on starting
// without beams, since the count covers the whole scene and not one caster.
class BeamSkillTest : public SkillBoardTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first, and the beam prefab is registered on top of it. Each
        // test then hands the prefab to its caster, because a breath creates its beam from
        // laserObject.
        SkillBoardTest::SetUp();
        beam = engine::Prefabs::Register("TestBeam", [](GameObject& root) {
            root.AddComponent<engine::LineRenderer>();
            root.AddComponent<LaserBeam>();
        });
    }
    static size_t Beams() { return engine::FindObjectsOfType<LaserBeam>().size(); }
    GameObject* Flyer(Vec3 at, bool isPlayer) {
        return Body(at, {.isPlayer = isPlayer,
                         .hp = 1000,
                         .detect = 1.5f,
                         .speed = 0,
                         .move = MoveType::HERO_MOVE_TYPE_FLY});
    }
    // This points at the prefab that Register returned. The fixture never deletes it, and several
    // casters may share it, since each breath makes a beam of its own.
    const engine::Prefab* beam = nullptr;
};

TEST_F(BeamSkillTest, LaserDealsTwoSdToALoneGroundTargetAndSdToAFlyer) {
    auto* s = Caster<HeroSkillDarkElf>(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0});
    GameObject* ground = Dummy(EnemyCell(0, 3), false);
    GameObject* flyer = Flyer(EnemyCell(2, 3), false);
    SetSkill(s->gameObject(), 100);
    StartBattle();
    HoldCombat();
    s->laserObject = beam;
    struct Case {
        GameObject* target;
        // The flyer stands in the same column behind the ground target. Its loss is read after
        // both lasers, so a total of 100 also shows that the first laser did not hurt it on the
        // way.
        float lost;
    } cases[] = {{ground, 200}, {flyer, 100}};
    for (const auto& c : cases) {
        // Both fields are set because they serve different moments: targetEnemy is the pick of the
        // cast, while the running laser keeps following the combat target.
        State(s->gameObject())->target = c.target;
        s->targetEnemy = c.target;
        s->SkillHit();
        EXPECT_EQ(Beams(), 1u);
        auto* laser = s->curLaserObj->GetComponent<LaserBeam>();
        EXPECT_FLOAT_EQ(laser->MaxLength, 100);
        EXPECT_TRUE(laser->isPlayer);
        Run(2);
        EXPECT_NEAR(Lost(c.target), c.lost, 0.01f);
        // The beam must be gone before the loop goes round, or the count of exactly one in the
        // next case would fail.
        EXPECT_EQ(Beams(), 0u);
        EXPECT_FALSE(s->isSkill);
    }
}

TEST_F(BeamSkillTest, LaserFollowsTheCombatTargetAndEndsOnACastleBlock) {
    auto* s = Caster<HeroSkillDarkElf>(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0});
    GameObject* first = Dummy(EnemyCell(0, 1), false);
    GameObject* second = Dummy(EnemyCell(0, 5), false);
    SetSkill(s->gameObject(), 100);
    StartBattle();
    HoldCombat();
    s->laserObject = beam;
    State(s->gameObject())->target = first;
    s->targetEnemy = first;
    s->SkillHit();
    Run(0.5f);
    float onFirst = Lost(first);
    EXPECT_GT(onFirst, 0);
    // Only the combat target changes; targetEnemy still names the first unit. The first unit's
    // loss stops growing while the second's begins, so the laser reads the combat target during
    // the breath and not just at its start.
    State(s->gameObject())->target = second;
    Run(0.5f);
    EXPECT_FLOAT_EQ(Lost(first), onFirst);
    EXPECT_GT(Lost(second), 0);
    State(s->gameObject())->target = CastleBlock(Vec3{0, 0, -8});
    Run(0.1f);
    EXPECT_EQ(Beams(), 0u);
    EXPECT_FALSE(s->isSkill);
}

TEST_F(BeamSkillTest, OverlappingLasersEachDestroyTheirOwnBeam) {
    auto* s = Caster<HeroSkillDarkElf>(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0});
    GameObject* foe = Dummy(EnemyCell(0, 3), false);
    SetSkill(s->gameObject(), 10);
    StartBattle();
    HoldCombat();
    s->laserObject = beam;
    State(s->gameObject())->target = foe;
    s->targetEnemy = foe;
    s->SkillHit();
    Run(1);
    // The lasers start at 0 and 1 s. At 2 s the first has ended and the second is still burning,
    // which is why one beam is left, and at 3 s there is none. If a breath cleaned up only the
    // latest beam, the older one would stay in the scene.
    s->SkillHit();
    EXPECT_EQ(Beams(), 2u);
    Run(1);
    EXPECT_EQ(Beams(), 1u);
    Run(1);
    EXPECT_EQ(Beams(), 0u);
}

TEST_F(BeamSkillTest, FireSweepBurnsEachEnemyOnceFromTheNearestToTheFarthestGroundEnemy) {
    auto* s = Caster<HeroSkillDragonRed>(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0});
    GameObject* nearest = Dummy(EnemyCell(0, 3), false);
    GameObject* middle = Dummy(EnemyCell(1, 3), false);
    GameObject* farthest = Dummy(EnemyCell(3, 3), false);
    GameObject* aside = Dummy(EnemyCell(1, 0), false);  // 3 off the line
    // The flyer is further away than any ground unit, so a search that counted flyers would end
    // the sweep at its cell and not at `farthest`.
    GameObject* flyerBeyond = Flyer(EnemyCell(3, 6) + Vec3{0, 0, -3}, false);
    SetSkill(s->gameObject(), 100);
    StartBattle();
    HoldCombat();
    s->laserObject = beam;
    s->targetEnemy = nearest;
    s->SkillHit();
    // The ends of the sweep are kept as cells and are fixed at the hit event, so they can be
    // compared before any frame has run.
    EXPECT_EQ(s->targetStart.get(), CellOf(nearest));
    EXPECT_EQ(s->targetLast.get(), CellOf(farthest));  // a flyer is never the end of the sweep
    EXPECT_EQ(Beams(), 1u);
    Run(2);
    // The loss is the skill value exactly once, although the sweep takes many frames. The unit in
    // the middle shows that everything along the line burns, not just the two ends.
    for (GameObject* g : {nearest, middle, farthest}) EXPECT_NEAR(Lost(g), 100, 0.01f);
    EXPECT_FLOAT_EQ(Lost(aside), 0);
    EXPECT_FLOAT_EQ(Lost(flyerBeyond), 0);
    EXPECT_EQ(Beams(), 0u);
    EXPECT_FALSE(s->isSkilling);
}

TEST_F(BeamSkillTest, ANewBreathDestroysTheBeamOfTheBreathItCancels) {
    auto* red = Caster<HeroSkillDragonRed>(PlayerCell(3, 2), {.detect = 0.5f, .speed = 0});
    auto* ice = Caster<HeroSkillIceDragon>(PlayerCell(3, 4), {.detect = 0.5f, .speed = 0});
    GameObject* foe = Dummy(EnemyCell(0, 3), false);
    SetSkill(red->gameObject(), 10, 10);
    SetSkill(ice->gameObject(), 10, 10);
    StartBattle();
    HoldCombat();
    red->laserObject = ice->laserObject = beam;
    red->targetEnemy = ice->targetEnemy = foe;
    // The casts give both pointers the same base type, which the braced list needs before it can
    // be looped over.
    for (HeroSkill* s : {static_cast<HeroSkill*>(red), static_cast<HeroSkill*>(ice)}) {
        s->SkillHit();
        Run(0.3f);
        s->SkillHit();
        // Unlike the laser, these breaths do not overlap. The second hit event comes 0.3 s into
        // the first breath and replaces it, so one beam remains and not two.
        EXPECT_EQ(Beams(), 1u);
        Run(2);
        EXPECT_EQ(Beams(), 0u);
    }
}

TEST_F(BeamSkillTest, FrostBreathPulsesElevenTimesAndFreezesUntilTwoPointOneSecondsAfterTheLast) {
    auto* s = Caster<HeroSkillIceDragon>(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0});
    GameObject* foe = Dummy(EnemyCell(0, 3), false);
    SetSkill(s->gameObject(), 100);
    StartBattle();
    HoldCombat();
    s->laserObject = beam;
    s->targetEnemy = foe;
    s->SkillHit();
    float ended = RunUntil([&] { return Beams() == 0; }, 3);
    ASSERT_GT(ended, 0);
    // Each pulse takes a tenth of the skill value, so 11 pulses of 10 make 110. A breath with one
    // pulse more or fewer would be off by 10, far outside the tolerance.
    EXPECT_NEAR(Lost(foe), 110, 0.01f);
    EXPECT_TRUE(State(foe)->isFrozen);
    // The last pulse came one step (1.4 / 50 s, a frame or two) before the breath ended.
    float left = State(foe)->frozenLastTime - ended;
    EXPECT_LE(left, 2.1f);
    EXPECT_GE(left, 2.1f - 0.05f);
}

TEST_F(BeamSkillTest, DragonSplashesOfBasicHits) {
    auto* red = Caster<HeroSkillDragonRed>(EnemyCell(3, 1), {.isPlayer = false, .detect = 0.5f, .speed = 0});
    auto* ice = Caster<HeroSkillIceDragon>(EnemyCell(3, 5), {.isPlayer = false, .detect = 0.5f, .speed = 0});
    GameObject* struck = Dummy(PlayerCell(1, 3), true);
    GameObject* ringGround = Dummy(PlayerCell(1, 4), true);
    GameObject* ringOuter = Dummy(PlayerCell(3, 3), true);  // outer ring only
    GameObject* ringFlyer = Flyer(PlayerCell(1, 2), true);
    StartBattle();
    // Both dragons get the same record of 100, so each splash of 30 is 30 percent of the basic
    // damage. GenHitEffect is called directly, which keeps the 100 itself out of the losses.
    AttackInfo hit(100, 0, 0, 0, 1);
    hit.tgtUnit = struck;
    // Red: 30 to the other ground units of the outer ring, never to the struck unit or flyers.
    red->GenHitEffect(hit);
    EXPECT_FLOAT_EQ(Lost(struck), 0);
    EXPECT_FLOAT_EQ(Lost(ringGround), 30);
    EXPECT_FLOAT_EQ(Lost(ringOuter), 30);
    EXPECT_FLOAT_EQ(Lost(ringFlyer), 0);
    // Ice: 30 as magic damage and a 1 s freeze to the inner ring, the struck unit included.
    ice->GenHitEffect(hit);
    EXPECT_FLOAT_EQ(Lost(struck), 30);
    // The losses add up: 30 from red and 30 from ice. The outer unit keeps its 30 from red alone,
    // which shows that the ice splash has the smaller reach.
    EXPECT_FLOAT_EQ(Lost(ringGround), 60);
    EXPECT_FLOAT_EQ(Lost(ringOuter), 30);
    for (GameObject* g : {struck, ringGround}) {
        EXPECT_TRUE(State(g)->isFrozen);
        EXPECT_NEAR(State(g)->frozenLastTime - engine::Time::time(), 1, 1e-4f);
    }
    EXPECT_FALSE(State(ringOuter)->isFrozen);
}

}  // namespace
}  // namespace skilltest
