// ParticleEffect: an emitter of simple particles (state only; render/ draws them).
//
// The effect system simulates every effect on game time after LateUpdate. A play lasts startDelay
// then `duration` seconds of emission (for ever when `loop`); particles live `startLifetime`
// seconds. When an effect has stopped emitting (its duration ran out or Stop was called) and its
// last particle has died, `stopAction` runs: Destroy removes the effect's object, so an effect
// template that is spawned and forgotten removes itself.
//
// Until its particles are first read (a drawn frame, a test), an effect steps them by the group
// emitted in one step, which share their age, and keeps the steps' lengths: the first read works
// each particle out through the same steps, so it gets the same particles, and the counts, the end
// and the stop action come at the same steps as when each particle is stepped. Runs that draw
// nothing (headless, benchmarks) so skip the particles' motion. From its first read on, an effect
// steps each particle.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/detail/SlotHeap.h"

namespace engine {

class Sprite;

enum class ParticleStopAction { None, Disable, Destroy };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    Vec3 position;  // world space
    Vec3 velocity;  // world units per second
    float age = 0;
    float lifetime = 1;
    // Current size and colour, interpolated over the particle's life (for the renderer).
    float size = 0;
    Color color;
};

class ParticleEffect : public Behaviour {
  public:
    ParticleEffect();
    // A copy has the settings and none of the running state.
    ParticleEffect(const ParticleEffect& o);
    ~ParticleEffect() override;

    // Timing.
    float duration = 1.0f;  // seconds of emission per play
    bool loop = false;
    float startDelay = 0.0f;
    bool playOnAwake = true;  // plays whenever the object becomes active
    ParticleStopAction stopAction = ParticleStopAction::None;

    // Emission and look.
    float emissionRate = 20.0f;  // particles per second while emitting
    int burstCount = 0;          // particles emitted at once when emission starts
    int maxParticles = 200;
    float startLifetime = 0.6f;
    float startSpeed = 1.0f;   // initial speed, in a random direction of the upper hemisphere
    float shapeRadius = 0.0f;  // particles start within this distance of the object
    float gravity = 0.0f;      // downward acceleration in world units per second squared
    float startSize = 0.3f, endSize = 0.0f;
    Color startColor = Color::white(), endColor = Color::white().WithAlpha(0.0f);
    // The start of the random sequence of each play; 0: one of the effect's own (from its instance id).
    uint32_t randomSeed = 0;
    // Each particle drawn as this picture (tinted by its colour, `size` wide) instead of a round blob.
    std::shared_ptr<Sprite> sprite;

    // Starts a play from the beginning unless one is running. withChildren also plays the effects of
    // child objects.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every live particle (emission goes on).
    void Clear(bool withChildren = true);

    // From Play until Stop, or until a non-looping play has emitted and its particles have died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Seconds since the play started (the delay included).
    float time() const { return static_cast<float>(time_); }
    int particleCount() const { return stepEach_ ? static_cast<int>(particles_.size()) : grouped_; }
    // Live particles (transient: changes every frame).
    const std::vector<Particle>& particles() const;

    // Advances by game seconds; run by the effect system. An effect that has ended and holds no
    // particle has nothing to advance.
    // Most steps (an emitting effect owing no particle, one whose oldest group outlives the step) are
    // worked out here, the others out of line.
    void Simulate(float seconds) {
        if (!playing_ && !emitting_ && time_ == 0 && NoParticles()) return;
        if (!(seconds > 0)) return;
        // Age and move the live particles first, so new ones start at age 0.
        if (!AgeOldestOnly(seconds)) StepParticles(seconds);
        if (emitting_) EmitDue(seconds);
        if (!emitting_) {
            if (playing_ && NoParticles()) playing_ = false;
            if (!playing_ && NoParticles() && time_ > 0) Finish();
        }
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // What a particle's size and colour follow over its life.
    struct Look {
        float startSize = 0, endSize = 0;
        Color startColor, endColor;
    };
    // Particles emitted in one step, not read yet: they share age, lifetime and start.
    struct Group {
        uint32_t rng = 1;  // the generator before their draws
        int count = 0;
        float age = 0;  // the sum of the steps' lengths, in step order, up to step agedTo
        float lifetime = 1;
        size_t agedTo = 0;
        Vec3 origin;
        float startSpeed = 0, shapeRadius = 0;
        float startSize = 0;
        Color startColor;
        size_t firstStep = 0;  // the number of the first step after their emission
    };
    struct Step {
        float seconds = 0, gravity = 0;
    };

    template <class Fn>
    void ForTree(bool withChildren, Fn fn);
    void Emit(int count);
    void ClearParticles();
    bool NoParticles() const { return stepEach_ ? particles_.empty() : grouped_ == 0; }
    // Adds the kept steps a group has not been aged by yet, in order.
    void Age(Group& g) const;
    Look CurrentLook() const { return {startSize, endSize, startColor, endColor}; }
    // Works each grouped particle out through the kept steps; the effect steps each one from then on.
    void StepEachFromNow() const;
    void Finish();
    // Steps the live particles (each one, or the grouped ones).
    void StepParticles(float seconds);
    // The step of grouped particles when no group dies in it: it is kept and only the oldest group is
    // aged, as StepParticles would. False, with nothing done, for any other step.
    bool AgeOldestOnly(float seconds) {
        if (stepEach_ || !lifetimesRise_) return false;
        if (groupsFrom_ == groups_.size()) return true;  // no particle to step
        if (steps_.capacity() == 0) return false;
        Group& g = groups_[groupsFrom_];
        if (g.agedTo != stepsTaken_) return false;
        const float age = g.age + seconds;
        if (!(age < g.lifetime)) return false;
        steps_.push_back({seconds, gravity});
        g.agedTo = ++stepsTaken_;
        g.age = age;
        lastLook_ = CurrentLook();
        return true;
    }
    // The emission of one step: the burst once the delay has passed, then what the rate owes.
    void EmitDue(float seconds) {
        double before = time_;
        time_ += seconds;
        double emitFrom = std::max(before, static_cast<double>(startDelay));
        double emitTo = time_;
        if (!loop) emitTo = std::min(emitTo, static_cast<double>(startDelay) + std::max(duration, 0.0f));
        if (emitTo > emitFrom || (time_ >= startDelay && !burstDone_)) {
            if (!burstDone_ && time_ >= startDelay) {
                burstDone_ = true;
                Emit(burstCount);
            }
            emitCarry_ += std::max(0.0, emitTo - emitFrom) * std::max(emissionRate, 0.0f);
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= n;
            if (n > 0) Emit(n);
        }
        if (!loop && time_ >= startDelay + std::max(duration, 0.0f)) emitting_ = false;
    }

    bool playing_ = false;
    bool emitting_ = false;
    double time_ = 0;
    double emitCarry_ = 0;  // fractional particles owed by the emission rate
    bool burstDone_ = false;
    uint32_t rng_ = 1;
    mutable bool stepEach_ = false;
    mutable std::vector<Particle> particles_;
    // Hit effects come and go by the hundred: their group and step lists come from the slots.
    mutable std::vector<Group, detail::SlotAllocator<Group>> groups_;  // emission order; those before
                                                                       // groupsFrom_ have died
    mutable size_t groupsFrom_ = 0;
    // Whether the living groups' lifetimes never fall in emission order: as an older group is never
    // younger, they then die oldest first and only the oldest needs ageing each step.
    mutable bool lifetimesRise_ = true;
    mutable std::vector<Step, detail::SlotAllocator<Step>> steps_;  // steps firstStep_ on, while groups live
    mutable size_t firstStep_ = 0, stepsTaken_ = 0;
    mutable Look lastLook_;  // the look of the last step
    mutable int grouped_ = 0;
};

}  // namespace engine
