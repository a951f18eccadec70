// Projectiles: the arc, the four kinds' arrival (exactly once), lost targets, skill shots and shots at castle
// blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AttackFixture.h"
#include "engine/fx/LineRenderer.h"
#include "game/battle/HeroAttackArrow.h"
#include "game/battle/HeroShootObj.h"

using namespace legion;

namespace attacktest {
namespace {

using Kind = HeroShootObj::_Type;

// Tests fire in two ways. Launch starts a shot directly with a plain record, to look at its
// flight. MakeShooter builds an attacker whose HeroAttackArrow creates the shots, so the arriving
// hit runs through the stat block and the skill counters. Both take templates from ShotTemplate,
// whose tag lets InFlight and FlyOut follow the shots.
class ProjectileTest : public AttackTest {
  protected:
    // The effect's build function only counts, so hitEffects tells how often a shot showed its hit
    // effect. The counter is static and outlives a test, so it is cleared here.
    void SetUp() override {
        AttackTest::SetUp();
        hitEffects = 0;
        hitEffect = engine::Prefabs::Register("TestHitEffect", [](GameObject&) { ++hitEffects; });
    }

    // A projectile template of a kind with `lineCount` line renderers (beam or lightning lines).
    const engine::Prefab* ShotTemplate(const std::string& name, Kind kind, int lineCount = 0,
                                       float timeOfZap = 0.25f) {
        // A local copy for the lambda, which captures by value: the template then holds the effect
        // pointer itself and does not reach it through the fixture.
        const engine::Prefab* fx = hitEffect;
        return engine::Prefabs::Register(name, [=](GameObject& root) {
            // InFlight finds projectiles by this tag alone; without it FlyOut would return at once
            // and each shot would seem to have landed.
            root.SetTag("ShootObj");
            auto* shot = root.AddComponent<HeroShootObj>();
            shot->type = kind;
            shot->timeOfZap = timeOfZap;
            shot->effectHit = fx;
            for (int i = 0; i < lineCount; ++i) {
                GameObject* line = GameObject::Create("Line" + std::to_string(i), root.transform());
                auto* r = line->AddComponent<engine::LineRenderer>();
                (kind == Kind::Lightning ? shot->lightningRenderers : shot->lines).push_back(r);
            }
        });
    }

    // A ranged attacker whose launcher fires `tmpl`.
    HeroAttackArrow* MakeShooter(const engine::Prefab* tmpl) {
        // Also fills the fixture's attacker and skill, so a test can read the hook counters of the
        // shooter it just made.
        attacker = MakeBody("Shooter", true, Vec3{0, 0, 0}, 1.0f);
        skill = attacker->AddComponent<CountSkill>();
        auto* arrow = attacker->AddComponent<HeroAttackArrow>();
        arrow->shootObj = tmpl;
        Step();
        return arrow;
    }

    // Launches a copy of `tmpl` placed at `from` at `target` with a plain record.
    HeroShootObj* Launch(const engine::Prefab* tmpl, Vec3 from, GameObject* target) {
        // InitShoot wants a start transform as well as the record, so an empty object marks the
        // muzzle at the same point as the copy.
        GameObject* start = GameObject::Create("ShotStart");
        start->transform()->SetPosition(from);
        GameObject* go = engine::Instantiate(*tmpl, from, engine::Quat::identity());
        auto* shot = go->GetComponent<HeroShootObj>();
        // A record with 10 damage and no sender, enough to fly and arrive without a stat block. A
        // null target is allowed and is what the launch test uses.
        AttackInfo info(10, 0, 0, 0, 1);
        info.tgtUnit = target;
        shot->InitShoot(info, start->transform());
        return shot;
    }

    static size_t InFlight() { return GameObject::FindGameObjectsWithTag("ShootObj").size(); }
    // Frames until no projectile is left, at most `seconds` of game time; the time it took.
    float FlyOut(float seconds) {
        // Also ends when the time is up, so callers check InFlight afterwards to tell a landing
        // from a timeout.
        float t0 = engine::Time::time();
        while (InFlight() > 0 && engine::Time::time() - t0 < seconds) Step();
        return engine::Time::time() - t0;
    }

    static inline int hitEffects = 0;
    const engine::Prefab* hitEffect = nullptr;
};

// A target object without a sphere collider, so shots aim 0.5 above its origin.
GameObject* PlainTarget(Vec3 pos) {
    GameObject* go = GameObject::Create("Dummy");
    go->transform()->SetPosition(pos);
    return go;
}

// The aim point starts raised by the elevation of 2 and the raise shrinks in a straight line to 0
// over the flight time of 0.5 s. After 0.125 s it is 2 x (1 - 0.25) = 1.5, after 0.425 s it is 2 x
// (1 - 0.85) = 0.3. The shot climbs because it flies toward that raised point and comes down as
// the point sinks.
TEST_F(ProjectileTest, ArcRisesToTheElevationAndSinksOntoTheTargetOverTheFlightTime) {
    HeroShootObj* shot =
        Launch(ShotTemplate("Arrow", Kind::Projectile), Vec3{0, 0.5f, 0}, PlainTarget({0, 0, 5}));
    EXPECT_FLOAT_EQ(shot->offset.y, 0.5f);
    EXPECT_FLOAT_EQ(shot->eta, 0.5f);
    EXPECT_FLOAT_EQ(shot->effElevation, 2.0f);
    Step(0.125);
    EXPECT_NEAR(shot->offsetPos.y, 1.5f, 1e-4f);
    EXPECT_GT(shot->transform()->position().y, 0.5f) << "it climbs toward the raised aim point";
    Step(0.3);
    EXPECT_NEAR(shot->offsetPos.y, 2.0f * (1 - 0.425f / 0.5f), 1e-4f);
}

// At 0.4 from the target the elevation drops to 0, so the shot goes straight and does not loop
// over a target it has almost reached.
TEST_F(ProjectileTest, CloseShotFliesFlat) {
    HeroShootObj* shot =
        Launch(ShotTemplate("Arrow", Kind::Projectile), Vec3{0, 0.5f, 0}, PlainTarget({0, 0, 0.4f}));
    EXPECT_FLOAT_EQ(shot->effElevation, 0);
    EXPECT_FLOAT_EQ(shot->GetElevationAngle(Vec3{0, 0, 0}, Vec3{0, 0, 0.4f}), 0);
}

// The shot is gone before a single frame passes, so the pointer Launch returns must not be used
// after a launch without a target.
TEST_F(ProjectileTest, ShotWithoutTargetIsDestroyedAtLaunch) {
    const engine::Prefab* tmpl = ShotTemplate("Arrow", Kind::Projectile);
    Launch(tmpl, Vec3{}, nullptr);
    EXPECT_EQ(InFlight(), 0u);
}

// A projectile kind with its line count and zap time, and the window in which it has to arrive.
struct KindCase {
    const char* what;
    Kind kind;
    int lines;
    float timeOfZap;
    float earliest;  // no arrival before this (game seconds)
    float latest;    // arrival by this
};

// Beam and effect land after half a second. Lightning divides its zap time by its lines, 0.25 / 2
// = 0.125 s, which fits the window from 0.1 to 0.16. No lines, or a zap time of zero or less, must
// neither divide by zero nor hang: such a shot arrives at once and still delivers its hit.
TEST_F(ProjectileTest, EveryKindArrivesExactlyOnceAndDeliversItsRecord) {
    const KindCase cases[] = {
        {"missile", Kind::Projectile, 0, 0.25f, 0.2f, 0.6f},
        {"beam", Kind::Beam, 1, 0.25f, 0.49f, 0.55f},
        {"effect", Kind::Effect, 0, 0.25f, 0.49f, 0.55f},
        {"lightning of two lines", Kind::Lightning, 2, 0.25f, 0.1f, 0.16f},
        {"lightning without lines", Kind::Lightning, 0, 0.25f, 0, 0.05f},
        {"lightning with no zap time", Kind::Lightning, 2, 0, 0, 0.05f},
        {"lightning with a negative zap time", Kind::Lightning, 1, -1, 0, 0.05f},
    };
    int n = 0;
    for (const auto& c : cases) {
        HeroAttackArrow* arrow =
            MakeShooter(ShotTemplate("Shot" + std::to_string(n++), c.kind, c.lines, c.timeOfZap));
        GameObject* target = MakeTarget(Vec3{0, 0, 3});
        auto* victim = target->GetComponent<HeroStateControl>();
        hitEffects = 0;
        arrow->ShootArrow(50, 0, victim, false);
        ASSERT_EQ(InFlight(), 1u) << c.what;
        float took = FlyOut(3.0f);
        EXPECT_EQ(InFlight(), 0u) << c.what << ": never arrived";
        EXPECT_GE(took, c.earliest) << c.what;
        EXPECT_LE(took, c.latest) << c.what;
        // Ten more frames after the landing would bring out a second delivery or a second effect,
        // which the counts of exactly 1 then catch.
        Frames(10);
        EXPECT_EQ(skill->genHit, 1) << c.what;
        EXPECT_EQ(hitEffects, 1) << c.what;
        EXPECT_LT(target->GetComponent<HeroAbillity>()->curHP, 1000) << c.what;
        engine::Destroy(attacker);
        engine::Destroy(target);
        Step();
    }
}

// The beam lasts 0.5 s and its width shrinks evenly: after 0.25 s half of the starting 0.25 is
// left. The second step takes the time to 0.55 s, past the end, and the shot is gone.
TEST_F(ProjectileTest, BeamNarrowsToNothingOverItsDuration) {
    HeroShootObj* shot = Launch(ShotTemplate("Beam", Kind::Beam, 1), Vec3{}, PlainTarget({0, 0, 4}));
    Step(0.25);
    auto* line = shot->lines.at(0).get();
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->widthMultiplier, 0.25f * 0.5f, 1e-4f);
    EXPECT_EQ(line->positionCount(), 2);
    // The line runs from the shot to the surface one hit radius short of the aim point.
    EXPECT_NEAR(Vec3::Distance(line->GetPosition(0), Vec3{}), 0, 1e-4f);
    EXPECT_NEAR(Vec3::Distance(line->GetPosition(1), shot->targetPos), 1.0f, 1e-4f);
    Step(0.3);
    EXPECT_EQ(InFlight(), 0u);
}

// Each frame the arc is drawn anew, from the shot to the surface short of the aim point, in steps of at
// most arcLength until it is within maxLgtDist, then straight to the end. A target that comes closer
// gets a shorter arc with nothing of the longer one left in the line.
TEST_F(ProjectileTest, LightningArcIsDrawnAnewEachFrameFromTheShotToTheTarget) {
    // The plain target can be moved freely, and the zap time of 5 s keeps one shot alive through
    // both checks, so the same line is redrawn and not a new one.
    GameObject* target = PlainTarget({0, 0, 12});
    HeroShootObj* shot = Launch(ShotTemplate("Zap", Kind::Lightning, 1, 5.0f), Vec3{}, target);
    // Returns the number of points so that the two distances can be compared. It reports with
    // ADD_FAILURE and returns by hand, because the fatal ASSERT macros need a function that
    // returns void.
    auto checkArc = [&](const char* when) -> size_t {
        const engine::LineRenderer* line = shot->lightningRenderers.at(0).get();
        if (!line) {
            ADD_FAILURE() << when << ": no line";
            return 0;
        }
        const std::vector<Vec3>& pts = line->positions();
        if (pts.size() < 2) {
            ADD_FAILURE() << when << ": " << pts.size() << " points";
            return pts.size();
        }
        const Vec3 end = shot->ModifyTargetPosWithTgtRadius();
        EXPECT_NEAR(Vec3::Distance(pts.front(), shot->transform()->position()), 0, 1e-4f) << when;
        EXPECT_NEAR(Vec3::Distance(pts.back(), end), 0, 1e-4f) << when;
        // Looks at each step but the last. Up to there a step is at most arcLength long and starts
        // farther than maxLgtDist from the end; the closing step starts within that distance and
        // may have another length.
        for (size_t i = 0; i + 2 < pts.size(); ++i) {
            EXPECT_LE(Vec3::Distance(pts[i], pts[i + 1]), shot->arcLength + 1e-4f) << when << ", step " << i;
            EXPECT_GT(Vec3::Distance(pts[i], end), shot->maxLgtDist) << when << ", point " << i;
        }
        EXPECT_LE(Vec3::Distance(pts[pts.size() - 2], end), shot->maxLgtDist) << when;
        return pts.size();
    };
    Step();
    size_t far = checkArc("target 12 away");
    target->transform()->SetPosition({0, 0, 4});
    Step();
    size_t near = checkArc("target 4 away");
    // Points left over from the longer arc would keep the count up, so a smaller count shows that
    // the line was emptied before it was drawn again.
    EXPECT_LT(near, far);
    EXPECT_EQ(InFlight(), 1u) << "the zap lasts 5 s";
}

// A shot keeps flying to the last known aim point when its target vanishes. The hit radius falls
// back to 0.1, the hit effect plays once at the landing, and no hit is delivered, so GenHitEffect
// is not called.
TEST_F(ProjectileTest, TargetDestroyedInFlightGetsNothingButTheShotStillLands) {
    HeroAttackArrow* arrow = MakeShooter(ShotTemplate("Arrow", Kind::Projectile));
    GameObject* target = MakeTarget(Vec3{0, 0, 6});
    hitEffects = 0;
    arrow->ShootArrow(50, 0, target->GetComponent<HeroStateControl>(), false);
    HeroShootObj* shot = GameObject::FindWithTag("ShootObj")->GetComponent<HeroShootObj>();
    Frames(6);
    // Taken while the target still exists; the comparison after its destruction shows that the aim
    // point is kept and not reset.
    Vec3 lastAim = shot->targetPos;
    engine::Destroy(target);
    Step();
    EXPECT_FLOAT_EQ(shot->tgtRadius, 0.1f);
    EXPECT_EQ(shot->targetPos, lastAim);
    FlyOut(3.0f);
    EXPECT_EQ(InFlight(), 0u);
    EXPECT_EQ(hitEffects, 1);
    EXPECT_EQ(skill->genHit, 0);
}

// The damage of 9999 and 500 has no effect on a castle; it loses the shooter's castleDamage, 100 -
// 3 = 97. The block's side decides which castle pays, so here a player's shot lowers the player
// castle. AfterHit runs, GenHitEffect does not.
TEST_F(ProjectileTest, ShotAtACastleBlockCostsTheCastleDamageWhateverTheDamage) {
    HeroAttackArrow* arrow = MakeShooter(ShotTemplate("Arrow", Kind::Projectile));
    attacker->GetComponent<HeroStateControl>()->castleDamage = 3;
    GameObject* blockObj = GameObject::Create("Block");
    blockObj->layer = engine::layers::kPlayerCasle;
    blockObj->transform()->SetPosition(Vec3{0, 0, 4});
    auto* block = blockObj->AddComponent<CasleBlock>();
    block->isPlayer = true;
    arrow->ShootArrow(9999, 500, block);
    FlyOut(3.0f);
    EXPECT_FLOAT_EQ(castleHP->curPlayerCastleHP, 97);
    EXPECT_FLOAT_EQ(castleHP->curEnemyCastleHP, 100);
    EXPECT_EQ(skill->afterHit, 1);
    EXPECT_EQ(skill->genHit, 0);
}

// The launcher builds its record with conversion allowed, so the flag moves the 40 from damage to
// magicDamage before the flight. The sender and its skill travel with the record and are still
// there on arrival.
TEST_F(ProjectileTest, MagicShootersShotArrivesAsMagicDamage) {
    HeroAttackArrow* arrow = MakeShooter(ShotTemplate("Arrow", Kind::Projectile));
    attacker->GetComponent<HeroAbillity>()->magicBasicDmg = true;
    GameObject* target = MakeTarget(Vec3{0, 0, 4});
    arrow->ShootArrow(40, 5, target->GetComponent<HeroStateControl>(), false);
    FlyOut(3.0f);
    ASSERT_EQ(skill->genHit, 1);
    EXPECT_FLOAT_EQ(skill->lastDelivered.damage, 0);
    EXPECT_GT(skill->lastDelivered.magicDamage, 0);
    EXPECT_EQ(skill->lastDelivered.srcUnit.get(), attacker->GetComponent<HeroStateControl>());
    EXPECT_EQ(skill->lastDelivered.originHeroSkill.get(), skill);
}

// The time between skill shots varies from 1.6 to 2.4 s around the cooldown of 2. Ten seconds hold
// at least 10 / 2.4, so four, and at most 10 / 1.6, so six.
TEST_F(ProjectileTest, SkillShotReplacesAtMostOneBasicShotPerSkillInterval) {
    const engine::Prefab* basic = ShotTemplate("Arrow", Kind::Projectile);
    const engine::Prefab* special = ShotTemplate("SkillArrow", Kind::Effect);
    HeroAttackArrow* arrow = MakeShooter(basic);
    attacker->GetComponent<HeroAbillity>()->skillCooldown = 2;
    skill->skillShootObject = special;
    // Called after the cooldown and the skill projectile are set, so the skill starts its timing
    // with both in place.
    skill->InitSkill();
    GameObject* target = MakeTarget(Vec3{0, 0, 30});
    auto* victim = target->GetComponent<HeroStateControl>();
    int skillShots = 0, shots = 0;
    float end = engine::Time::time() + 10.0f;
    while (engine::Time::time() < end) {
        int before = skill->skilled;
        arrow->ShootArrow(10, 0, victim, false);
        ++shots;
        // ShootArrow does not tell which shot it fired, so the growth of the skill's own counter
        // shows it.
        skillShots += skill->skilled - before;
        RunUntil(engine::Time::time() + 0.2f);
    }
    // One skill shot per 1.6 - 2.4 s: four to six in ten seconds, each also marked as such.
    EXPECT_GE(skillShots, 4);
    EXPECT_LE(skillShots, 6);
    // One call each 0.2 s for ten seconds makes 50; a skill shot takes the place of a basic one
    // and adds no launch.
    EXPECT_EQ(shots, 50);
}

// The cooldown of 0.1 s has passed before each shot half a second apart, so only the unset
// skillShootObject keeps the skill shot away. The five AddtionalAttackInfo calls show that the
// basic shots still pass through the skill.
TEST_F(ProjectileTest, ShooterWithoutSkillProjectileAlwaysFiresItsBasicShot) {
    HeroAttackArrow* arrow = MakeShooter(ShotTemplate("Arrow", Kind::Projectile));
    attacker->GetComponent<HeroAbillity>()->skillCooldown = 0.1f;
    skill->InitSkill();
    GameObject* target = MakeTarget(Vec3{0, 0, 30});
    for (int i = 0; i < 5; ++i) {
        arrow->ShootArrow(10, 0, target->GetComponent<HeroStateControl>(), false);
        RunUntil(engine::Time::time() + 0.5f);
    }
    EXPECT_EQ(skill->skilled, 0);
    EXPECT_EQ(skill->additional, 5);
}

}  // namespace
}  // namespace attacktest
