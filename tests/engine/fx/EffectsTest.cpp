// Effects: particle play, stop and self-removal; trail recording; line points.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/TrailEffect.h"
#include "fixtures/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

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
        p->Stop(false, ParticleStopBehavior::StopEmittingAndClear);  // settings changed: restart cleanly
        p->Play();
        return p;
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(EffectsTest, NonLoopingEffectRemovesItsObjectWhenDone) {
    ParticleEffect* p = Effect(0.5f, false, 0.3f);
    p->stopAction = ParticleStopAction::Destroy;
    Ref<GameObject> obj = p->gameObject();
    Seconds(0.25f);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_TRUE(p->isEmitting());
    EXPECT_GT(p->particleCount(), 0);
    Seconds(0.35f);  // emission over, the last particles still alive
    ASSERT_TRUE(obj);
    EXPECT_FALSE(p->isEmitting());
    Seconds(0.3f);
    EXPECT_FALSE(obj);
}

TEST_F(EffectsTest, GameTimeDrivesEffects) {
    ParticleEffect* p = Effect(0.5f, false, 0.3f);
    p->stopAction = ParticleStopAction::Destroy;
    Ref<GameObject> obj = p->gameObject();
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
    EXPECT_GT(live, 5);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isEmitting());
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
    p->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    p->burstCount = 5;
    p->Play();
    Seconds(1.5f);
    EXPECT_EQ(p->particleCount(), 25);
    p->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    p->maxParticles = 8;
    p->Play();
    Seconds(1.0f);
    EXPECT_EQ(p->particleCount(), 8);
}

TEST_F(EffectsTest, PlayAndStopReachChildEffects) {
    ParticleEffect* root = Effect(1.0f, true, 0.5f);
    auto* child = GameObject::Create("spark", root->transform())->AddComponent<ParticleEffect>();
    child->loop = true;
    root->Stop();
    EXPECT_FALSE(child->isPlaying());
    root->Play();
    EXPECT_TRUE(child->isPlaying());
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
    EXPECT_EQ(trail->positionCount(), 11);
    EXPECT_FLOAT_EQ(trail->points().back().position.x, 2.0f);
    Seconds(0.6f);  // still again: the path ages out, only the current position stays
    ASSERT_EQ(trail->positionCount(), 1);
    EXPECT_FLOAT_EQ(trail->points()[0].position.x, 2.0f);
    g->transform()->SetPosition({5, 0, 0});
    Step();
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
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
    EXPECT_EQ(world[0], (Vec3{10, 0, 0}));
    EXPECT_EQ(world[1], (Vec3{10, 0, 5}));
    line->startWidth = 0.5f;
    line->endWidth = 0.1f;
    line->widthMultiplier = 2.0f;
    EXPECT_FLOAT_EQ(line->WidthAt(1.0f), 0.2f);
    line->SetPositionCount(-3);
    EXPECT_EQ(line->positionCount(), 0);
}

}  // namespace
