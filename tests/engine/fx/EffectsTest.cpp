// Effects: particle play, stop and self-removal; particles first read late as stepped every frame;
// trail recording; line points.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/TrailEffect.h"
#include "fixtures/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Builds particle, trail and line components on engine objects, advances whole frames, and
// compares the counts, flags and points read afterwards with values worked out from rate, duration
// and lifetime. Effect hands back a particle effect that is already playing, and Seconds moves the
// clock on, so most tests set fields, advance and read. A test that changes settings which must
// hold from the first particle stops and clears the effect, then plays it again. Where an effect
// may remove its own object, the test watches it through a Ref, which reads false once the object
// is gone.
class EffectsTest : public EngineTest {
  protected:
    // An effect object; its effect plays on activation (as spawned templates do).
    ParticleEffect* Effect(float duration, bool loop, float lifetime) {
        auto* g = GameObject::Create("fx");
        auto* p = g->AddComponent<ParticleEffect>();
        p->duration = duration;
        p->loop = loop;
        p->startLifetime = lifetime;
        p->emissionRate = 20;
        // Drops whatever began under the default settings when the component was added, so Play
        // starts from an empty effect with the values above.
        p->Stop(false, ParticleStopBehavior::StopEmittingAndClear);  // settings changed: restart cleanly
        p->Play();
        return p;
    }
    // Rounds to the nearest whole frame at 60 a second: 0.25 s gives 15 frames and 0.35 s gives
    // 21. Without the added half, a product falling just short of a whole number would lose a
    // frame in the cast.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(EffectsTest, NonLoopingEffectRemovesItsObjectWhenDone) {
    ParticleEffect* p = Effect(0.5f, false, 0.3f);
    p->stopAction = ParticleStopAction::Destroy;
    // The end of the effect is read from this Ref, because p must not be used once the object has
    // been destroyed.
    Ref<GameObject> obj = p->gameObject();
    Seconds(0.25f);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_TRUE(p->isEmitting());
    EXPECT_GT(p->particleCount(), 0);
    Seconds(0.35f);  // emission over, the last particles still alive
    ASSERT_TRUE(obj);
    EXPECT_FALSE(p->isEmitting());
    // The clock reaches 0.9 s. A particle born at the end of emission, 0.5 s, with 0.3 s to live
    // is dead by 0.8 s, so the Destroy action has had its turn.
    Seconds(0.3f);
    EXPECT_FALSE(obj);
}

TEST_F(EffectsTest, GameTimeDrivesEffects) {
    ParticleEffect* p = Effect(0.5f, false, 0.3f);
    p->stopAction = ParticleStopAction::Destroy;
    Ref<GameObject> obj = p->gameObject();
    // At scale zero the frames still run but add no game time. The effect would otherwise be gone
    // after about 0.8 s, well inside the two seconds below.
    Time::SetTimeScale(0.0f);
    Seconds(2.0f);
    EXPECT_TRUE(obj);
    EXPECT_TRUE(p->isEmitting());
}

TEST_F(EffectsTest, StopEndsEmissionAndLetsParticlesFadeOrClears) {
    ParticleEffect* p = Effect(1.0f, true, 0.5f);
    Seconds(2.0f);
    EXPECT_TRUE(p->isPlaying());
    int live = p->particleCount();
    // 20 particles a second, each living 0.5 s, keep about 10 alive; the bound of 5 leaves room
    // for rounding at the frame edges.
    EXPECT_GT(live, 5);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isEmitting());
    // A plain Stop leaves the living particles to run out, so from here the count can fall but not
    // rise. The 0.6 s that follow outlast the 0.5 s lifetime, which brings it to zero.
    Step();
    EXPECT_GT(p->particleCount(), 0);
    EXPECT_LE(p->particleCount(), live);
    Seconds(0.6f);
    EXPECT_EQ(p->particleCount(), 0);

    p->Play();
    Seconds(0.5f);
    EXPECT_GT(p->particleCount(), 0);
    p->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->gameObject()->IsAlive());  // stop action None
}

TEST_F(EffectsTest, EmissionFollowsRateBurstAndCap) {
    ParticleEffect* p = Effect(1.0f, false, 10.0f);
    // Effect has already called Play, so the effect is cleared and restarted to make the burst
    // part of the run being counted.
    p->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    p->burstCount = 5;
    p->Play();
    Seconds(1.5f);
    // 5 from the burst and 20 a second for the 1 s duration make 25. With a lifetime of 10 s none
    // has died at 1.5 s, so the live count equals the number emitted.
    EXPECT_EQ(p->particleCount(), 25);
    p->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    p->maxParticles = 8;
    p->Play();
    Seconds(1.0f);
    // The same second would give about 25 particles; the cap of 8 leaves room for the burst of 5
    // and three more.
    EXPECT_EQ(p->particleCount(), 8);
}

// An effect whose particles nobody reads steps them by groups; read first at any frame, it has the
// particles of an effect read every frame, bit for bit, and counts, play state and end at the same
// steps before and after.
TEST_F(EffectsTest, AnEffectReadLateHasTheParticlesOfOneReadEveryFrame) {
    // One scenario, applied alike to two effects that differ just in when their particles are
    // first read.
    struct Case {
        const char* name;
        std::function<void(ParticleEffect&)> setup;
        std::function<void(ParticleEffect&, int frame)> during = nullptr;  // done to both, each frame
        std::function<double(int frame)> frameSeconds = nullptr;           // 1/60 s without
    };
    const Case cases[] = {
        {"a falling burst that removes itself",
         [](ParticleEffect& p) {
             p.burstCount = 12;
             p.emissionRate = 0;
             p.duration = 0.1f;
             p.startLifetime = 0.6f;
             p.gravity = 9.8f;
             p.startSpeed = 3;
             p.shapeRadius = 0.5f;
             p.stopAction = ParticleStopAction::Destroy;
         }},
        {"a stream held by its cap",
         [](ParticleEffect& p) {
             p.emissionRate = 40;
             p.duration = 1;
             p.startLifetime = 0.5f;
             // 40 a second living 0.5 s would keep 20 alive, twice the cap, so emission is held
             // back for much of the run.
             p.maxParticles = 10;
             p.stopAction = ParticleStopAction::Destroy;
         }},
        {"a looping stream after a delay and a burst",
         [](ParticleEffect& p) {
             p.loop = true;
             // 0.2 s is 12 frames, so first reads at frames 1 and 4 fall inside the delay.
             p.startDelay = 0.2f;
             p.burstCount = 5;
             p.emissionRate = 25;
             p.startLifetime = 0.7f;
             p.gravity = -2;
         }},
        {"settings changed while it plays, then stopped and cleared",
         [](ParticleEffect& p) {
             p.loop = true;
             p.emissionRate = 30;
             p.startLifetime = 1.2f;
             p.stopAction = ParticleStopAction::Disable;
         },
         [](ParticleEffect& p, int frame) {
             // An effect first read at frame 23 has one of these six changes behind it, at 47
             // three and at 100 all six. Particles worked out late must still follow the settings
             // that held at each earlier frame.
             if (frame == 20) p.startLifetime = 0.3f;
             if (frame == 30) p.endSize = 2;
             if (frame == 35) p.gravity = 4;
             if (frame == 70) p.Stop();
             if (frame == 75) p.Play();
             if (frame == 90) p.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
         }},
        {"a long stream through frames of changing length, lifetimes rising and falling",
         [](ParticleEffect& p) {
             p.loop = true;
             p.emissionRate = 45;
             p.startLifetime = 0.4f;
             p.gravity = 1.5f;
         },
         [](ParticleEffect& p, int frame) {
             if (frame == 15) p.startLifetime = 0.9f;
             if (frame == 50) p.startLifetime = 0.25f;
             if (frame == 80) p.startLifetime = 0.6f;
         },
         [](int frame) {
             // The first condition wins: frame 66 lies in the stretch from 61 to 69, but 66 % 7 is
             // 3, so it lasts 1/25 s and not 1/90 s.
             return frame % 7 == 3 ? 1.0 / 25 : frame > 60 && frame < 70 ? 1.0 / 90 : 1.0 / 60;
         }},
    };
    auto same = [](const std::vector<Particle>& a, const std::vector<Particle>& b) {
        // Sizes are compared first so that memcmp stays within both arrays, and empty ones are
        // settled without it, as their data pointers may be null. Comparing bytes is stricter than
        // comparing values: 0.0 and -0.0 differ.
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Particle)) == 0);
    };
    for (const Case& c : cases) {
        // The falling burst lasts about 0.6 s, or 36 frames, so with first reads at 47 and 100 its
        // particles are never compared, just its counts, flags and the frame of its removal.
        for (int firstRead : {1, 4, 23, 47, 100}) {
            ParticleEffect* made[2];
            for (ParticleEffect*& p : made) {
                p = Effect(1.0f, false, 1.0f);
                p->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
                c.setup(*p);
                // Both effects get the same seed before Play; otherwise their random draws would
                // differ and the byte comparison would mean nothing.
                p->randomSeed = 77;
                p->Play();
            }
            Ref<ParticleEffect> each = made[0], late = made[1];
            (void)each->particles();  // read from the start: stepped particle by particle
            const std::string at = std::string(c.name) + ", first read at frame " + std::to_string(firstRead);
            for (int frame = 1; frame <= 120; ++frame) {
                for (ParticleEffect* p : {each.get(), late.get()}) {
                    if (!p) continue;
                    if (c.during) c.during(*p, frame);
                    // The object moves every frame, so where a particle is born depends on the
                    // frame it is born in. Stepping late from the current position alone would put
                    // the earlier ones in the wrong place.
                    p->transform()->SetPosition({0.05f * static_cast<float>(frame), 0, 0});
                }
                Step(c.frameSeconds ? c.frameSeconds(frame) : 1.0 / 60.0);
                // Checked before either is dereferenced: a removed effect leaves its Ref null.
                // When both are gone in the same frame, the loop ends below.
                ASSERT_EQ(static_cast<bool>(each), static_cast<bool>(late))
                    << at << ": removed at frame " << frame;
                if (!each) break;
                ASSERT_EQ(each->gameObject()->activeSelf(), late->gameObject()->activeSelf())
                    << at << ", " << frame;
                ASSERT_EQ(each->particleCount(), late->particleCount()) << at << ", frame " << frame;
                ASSERT_EQ(each->isPlaying(), late->isPlaying()) << at << ", frame " << frame;
                ASSERT_EQ(each->isEmitting(), late->isEmitting()) << at << ", frame " << frame;
                (void)each->particles();
                // Before this frame the late effect is asked for counts and flags alone, so this
                // is its first call of particles().
                if (frame >= firstRead) {
                    ASSERT_TRUE(same(each->particles(), late->particles())) << at << ", frame " << frame;
                }
            }
            for (ParticleEffect* p : {each.get(), late.get()}) {
                if (p) Destroy(p->gameObject());
            }
        }
    }
}

TEST_F(EffectsTest, PlayAndStopReachChildEffects) {
    ParticleEffect* root = Effect(1.0f, true, 0.5f);
    auto* child = GameObject::Create("spark", root->transform())->AddComponent<ParticleEffect>();
    child->loop = true;
    root->Stop();
    EXPECT_FALSE(child->isPlaying());
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    // The false keeps the stop to the root; the plain Stop and Play above took the child along.
    root->Stop(false);
    EXPECT_TRUE(child->isPlaying());
}

TEST_F(EffectsTest, TrailRecordsMovementAndClears) {
    auto* g = GameObject::Create("arrow");
    auto* trail = g->AddComponent<TrailEffect>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    Step();
    EXPECT_EQ(trail->positionCount(), 1);
    Frames(5);  // standing still records nothing new
    EXPECT_EQ(trail->positionCount(), 1);
    for (int i = 1; i <= 10; ++i) {
        g->transform()->SetPosition({0.2f * i, 0, 0});
        Step();
    }
    // The starting point and ten moves of 0.2, each beyond the minimum distance of 0.1. Only 16
    // frames have passed, about 0.27 s, so nothing has reached the age of 0.5 s yet.
    EXPECT_EQ(trail->positionCount(), 11);
    EXPECT_FLOAT_EQ(trail->points().back().position.x, 2.0f);
    Seconds(0.6f);  // still again: the path ages out, only the current position stays
    ASSERT_EQ(trail->positionCount(), 1);
    EXPECT_FLOAT_EQ(trail->points()[0].position.x, 2.0f);
    g->transform()->SetPosition({5, 0, 0});
    Step();
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    // No width was set, so this is the default, and it can be asked for while the trail holds no
    // points.
    EXPECT_FLOAT_EQ(trail->WidthAt(0.0f), 0.2f);
}

TEST_F(EffectsTest, LineGivesWorldPointsAndIgnoresBadIndices) {
    auto* g = GameObject::Create("beam");
    g->transform()->SetPosition({10, 0, 0});
    auto* line = g->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {0, 0, 5});
    line->SetPosition(2, {9, 9, 9});  // logged, ignored
    line->useWorldSpace = false;
    auto world = line->WorldPositions();
    ASSERT_EQ(world.size(), 2u);
    // Point 0 was never set and starts at zero, so in local space it lands on the object's own
    // position.
    EXPECT_EQ(world[0], (Vec3{10, 0, 0}));
    EXPECT_EQ(world[1], (Vec3{10, 0, 5}));
    line->startWidth = 0.5f;
    line->endWidth = 0.1f;
    line->widthMultiplier = 2.0f;
    // The end width 0.1 times the multiplier 2 gives 0.2; the start width has no share at position
    // 1.
    EXPECT_FLOAT_EQ(line->WidthAt(1.0f), 0.2f);
    // A negative count is taken as zero and empties the line.
    line->SetPositionCount(-3);
    EXPECT_EQ(line->positionCount(), 0);
}

}  // namespace
