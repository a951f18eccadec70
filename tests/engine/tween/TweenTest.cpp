// Tweens: end values, eases, clocks, delay, loops, punch, jump, kill and callback safety.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Tweens.h"
#include "fixtures/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Runs tweens through simulated frames and checks the values they write, the callbacks they fire
// and what stops them. A tween is started through Tweens, shaped by chained setters such as
// SetEase or OnComplete, and advanced by the fixture's Step and Frames. Some tests animate the
// transform of a fresh object; others pass a getter and a setter over a local variable, captured
// by reference, so that variable has to live as long as frames run the tween. Kill and IsTweening
// find tweens by their target, which may be a transform, a component or a bare address.
constexpr float kTol = 1e-4f;

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, kTol);
    EXPECT_NEAR(a.y, b.y, kTol);
    EXPECT_NEAR(a.z, b.z, kTol);
}

class TweenTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        obj = GameObject::Create("mover");
        tf = obj->transform();
    }
    // Frames of 1/60 s covering `seconds` (plus one for rounding).
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds * 60.0f))); }
    GameObject* obj = nullptr;
    Transform* tf = nullptr;
};

TEST_F(TweenTest, TransformTweensReachTheirEndValues) {
    // start and read are plain function pointers, to which the lambdas below convert because they
    // capture nothing; a case that captured a local variable would not compile.
    struct Case {
        const char* name;
        TweenPtr (*start)(Transform*);
        Vec3 (*read)(Transform*);
        Vec3 expected;
    };
    const Case cases[] = {
        {"Move",
         [](Transform* t) {
             return Tweens::Move(t, {1, 2, 3}, 0.5f);
         },
         [](Transform* t) { return t->position(); },
         {1, 2, 3}},
        {"LocalMove",
         [](Transform* t) {
             return Tweens::LocalMove(t, {-1, 0, 4}, 0.5f);
         },
         [](Transform* t) { return t->localPosition(); },
         {-1, 0, 4}},
        {"MoveY keeps x and z",
         [](Transform* t) {
             // x and z get values unlike the reset pose, so a MoveY that wrote them as well would
             // show.
             t->SetPosition({5, 0, 7});
             return Tweens::MoveY(t, 3, 0.5f);
         },
         [](Transform* t) { return t->position(); },
         {5, 3, 7}},
        {"Scale",
         [](Transform* t) { return Tweens::Scale(t, 2.0f, 0.5f); },
         [](Transform* t) { return t->localScale(); },
         {2, 2, 2}},
        {"Jump",
         [](Transform* t) {
             // The hops come back down to the path, so after the third one the height is that of
             // the target, 0.
             return Tweens::Jump(t, {4, 0, 0}, 2.0f, 3, 0.5f);
         },
         [](Transform* t) { return t->position(); },
         {4, 0, 0}},
        {"Rotate",
         [](Transform* t) {
             // Ninety degrees about y turn forward, (0, 0, 1), into (1, 0, 0). Comparing a turned
             // vector avoids comparing quaternions, where q and -q are the same turn.
             return Tweens::Rotate(t, {0, 90, 0}, 0.5f);
         },
         [](Transform* t) { return t->rotation() * Vec3::forward(); },
         {1, 0, 0}},
        {"Rotate twice round",
         [](Transform* t) {
             // 720 degrees are two full turns, so forward ends as (0, 0, 1) again.
             return Tweens::LocalRotate(t, {0, 720, 0}, 0.5f, RotateMode::FastBeyond360);
         },
         [](Transform* t) { return t->localRotation() * Vec3::forward(); },
         {0, 0, 1}},
        {"PunchScale returns to the start",
         [](Transform* t) {
             return Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 0.5f, 6, 0.5f);
         },
         [](Transform* t) { return t->localScale(); },
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one transform and need the same starting pose: without the reset,
        // PunchScale would return to the 2 that Scale had left and not to 1.
        tf->SetPosition({});
        tf->SetRotation({});
        tf->SetLocalScale(Vec3::one());
        bool completed = false;
        c.start(tf)->OnComplete([&] { completed = true; });
        Seconds(0.5f);
        EXPECT_TRUE(completed);
        ExpectNear(c.read(tf), c.expected);
        // Completing must also release the tween, so that its target no longer counts as animated.
        EXPECT_FALSE(Tweens::IsTweening(tf));
    }
}

TEST_F(TweenTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Relies on the eases from Linear to OutElastic having consecutive values; one added after
    // OutElastic is covered only once this bound moves.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutElastic); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f);
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.5f), 0.5f);
    // Half way, InQuad gives 0.5 * 0.5 = 0.25 and OutQuad 1 - 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);  // overshoots before settling
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenTest, EaseShapesTheValueInBetween) {
    float v = 0;
    // The arguments are getter, setter, end value and duration. Half of the one second under
    // InQuad gives 0.25.
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)->SetEase(Ease::InQuad);
    Seconds(0.5f);
    EXPECT_NEAR(v, 0.25f, 0.01f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeStands) {
    Time::SetTimeScale(0.0f);
    float game = 0, real = 0;
    Tweens::To([&] { return game; }, [&](float x) { game = x; }, 1.0f, 0.5f)->SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on the unscaled clock, which goes on at time scale 0.
    Tweens::To([&] { return real; }, [&](float x) { real = x; }, 1.0f, 0.5f)->SetUpdate(true);
    Seconds(1.0f);
    EXPECT_EQ(game, 0.0f);
    EXPECT_EQ(real, 1.0f);
    Time::SetTimeScale(2.0f);
    // At scale 2 these 0.25 s make up the whole 0.5 s of game time that the waiting tween still
    // needs.
    Seconds(0.25f);
    EXPECT_EQ(game, 1.0f);
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAsked) {
    int completions = 0;
    Tweens::Move(tf, {10, 0, 0}, 1.0f)->SetEase(Ease::Linear)->OnComplete([&] { ++completions; });
    Seconds(0.5f);
    float x = tf->position().x;
    // A linear move to 10 is near 5 after half its time; the loose bound just shows that it was
    // under way before the kill.
    EXPECT_GT(x, 4.0f);
    EXPECT_EQ(Tweens::Kill(tf), 1);
    Seconds(1.0f);
    EXPECT_EQ(tf->position().x, x);
    EXPECT_EQ(completions, 0);

    Tweens::Move(tf, {-3, 0, 0}, 1.0f)->OnComplete([&] { ++completions; });
    Step();
    // With true, Kill first takes the target to its end value and fires OnComplete, though a
    // single frame of the second has run.
    EXPECT_EQ(Tweens::Kill(tf, true), 1);
    EXPECT_EQ(tf->position().x, -3.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DelayHoldsTheStartAndReadsTheStartValueLate) {
    Tweens::MoveX(tf, 2.0f, 0.5f)->SetDelay(0.5f);
    Seconds(0.25f);
    tf->SetPosition({1, 0, 0});  // moved during the delay: the tween starts from here
    // 0.45 s have now passed, still inside the delay of 0.5 s. The 0.6 s that follow cover its
    // last 0.05 s and the whole move.
    Seconds(0.2f);
    EXPECT_EQ(tf->position().x, 1.0f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(tf->position().x, 2.0f);

    float v = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)->SetDelay(-1.0f);
    Step();
    EXPECT_GT(v, 0.0f);  // a negative delay is none
}

TEST_F(TweenTest, YoyoLoopsRunBackAndEndWhereTheLastLoopEnds) {
    float v = 0;
    int completions = 0;
    // Two yoyo loops of 0.5 s run from 0 to 1 and back, so the end value is the start value.
    // OnComplete fires once for the whole tween, not once per loop.
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
        ->SetEase(Ease::Linear)
        ->SetLoops(2, LoopType::Yoyo)
        ->OnComplete([&] { ++completions; });
    Seconds(0.5f);
    EXPECT_NEAR(v, 1.0f, 0.02f);
    Seconds(0.25f);
    EXPECT_NEAR(v, 0.5f, 0.02f);  // on its way back
    Seconds(0.3f);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(completions, 1);

    // -1 loops without end. Three seconds hold thirty loops of 0.1 s, and the bound of 29 leaves
    // one for rounding.
    auto forever = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.1f)->SetLoops(-1);
    Seconds(3.0f);
    EXPECT_TRUE(forever->IsActive());
    EXPECT_GE(forever->CompletedLoops(), 29);
}

TEST_F(TweenTest, PunchSwingsAwayAndComesBack) {
    tf->SetLocalScale({1, 1, 1});
    Tweens::PunchScale(tf, {0.2f, 0.2f, 0.2f}, 0.4f, 4, 1.0f)->SetUpdate(true);
    float maxScale = 1.0f;
    // Thirty frames are 0.5 s and outlast the 0.4 s punch. The peak is gathered on the way,
    // because at the end the scale is back at 1.
    for (int i = 0; i < 30; ++i) {
        Step();
        maxScale = std::max(maxScale, tf->localScale().x);
    }
    EXPECT_GT(maxScale, 1.05f);
    ExpectNear(tf->localScale(), {1, 1, 1});
}

TEST_F(TweenTest, JumpRisesAboveThePathBetweenHops) {
    Tweens::Jump(tf, {2, 0, 0}, 1.5f, 1, 1.0f)->SetEase(Ease::Linear);
    Seconds(0.5f);
    // A single hop peaks half way: y has its full height of 1.5 while x has gone 1 of 2.
    EXPECT_NEAR(tf->position().y, 1.5f, 0.01f);
    EXPECT_NEAR(tf->position().x, 1.0f, 0.02f);
}

TEST_F(TweenTest, NegativeDurationCompletesOnTheFirstUpdate) {
    int completions = 0;
    Tweens::Move(tf, {0, 5, 0}, -2.0f)->OnComplete([&] { ++completions; });
    // Completing inside Move would come before OnComplete is attached, and the callback would be
    // lost.
    EXPECT_EQ(tf->position().y, 0.0f);  // not before the tween pass
    Step();
    EXPECT_EQ(tf->position().y, 5.0f);
    EXPECT_EQ(completions, 1);
    // A finished tween must not complete a second time in later frames.
    Frames(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    int completions = 0;
    Tweens::Move(tf, {0, 5, 0}, 0.5f)->OnComplete([&] { ++completions; });
    auto* image = obj->AddComponent<Behaviour>();
    float alpha = 1;
    Tweens::ToFloat(
        image, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.5f)
        ->OnComplete([&] { ++completions; });
    Step();
    Destroy(obj);
    // Twice the duration, so a tween that outlived its target would have completed by now.
    Seconds(1.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
    float a = 0, b = 0;
    int seconds = 0;
    // The target is only a key here: &b is no engine object, just an address by which Kill finds
    // the tween.
    auto second = Tweens::To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 5.0f)->SetTarget(&b);
    Tweens::To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 0.1f)->OnComplete([&] {
        Tweens::Kill(&b);
        Tweens::Kill(&a);  // nothing of its own left to kill: it has completed
        // Within one callback a running tween is removed and a new one added, so the update that
        // calls it must stand changes to its own set of tweens.
        Tweens::Delay(0.1f)->OnComplete([&] { ++seconds; });
    });
    Seconds(0.5f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(second->IsActive());
    EXPECT_LT(b, 1.0f);
    // 0.1 s for the first tween and 0.1 s of delay fit into the 0.5 s, so the delayed callback has
    // run once.
    EXPECT_EQ(seconds, 1);
}

TEST_F(TweenTest, ColorTweenByTargetKey) {
    Color c = Color::white();
    auto* owner = obj->AddComponent<Behaviour>();
    Tweens::ToColor(
        owner, [&] { return c; }, [&](Color x) { c = x; }, Color::white().WithAlpha(0.0f), 0.25f)
        ->SetUpdate(true);
    EXPECT_TRUE(Tweens::IsTweening(owner));
    Seconds(0.25f);
    EXPECT_EQ(c.a, 0.0f);
    // The two colours differ in alpha alone, so red must stay at 1.
    EXPECT_EQ(c.r, 1.0f);
}

// A component whose first base is not the engine object, so its pointer and its Object address differ.
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
class Fader : public Listener, public Behaviour {
  public:
    float alpha = 1;
};

TEST_F(TweenTest, KillFindsTweensByAnyPointerToTheTarget) {
    auto* f = obj->AddComponent<Fader>();
    // Guards the premise of the test: with equal addresses, a plain pointer comparison would also
    // find the tween.
    ASSERT_NE(static_cast<const void*>(f), static_cast<const void*>(static_cast<Object*>(f)));
    Tweens::ToFloat(
        f, [f] { return f->alpha; }, [f](float a) { f->alpha = a; }, 0.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(f));
    EXPECT_EQ(Tweens::Kill(f), 1);
    Seconds(1.0f);
    EXPECT_EQ(f->alpha, 1.0f);
}

}  // namespace
