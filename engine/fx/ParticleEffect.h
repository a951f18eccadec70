// ParticleEffect: an emitter of simple particles (state only; render/ draws them).
//
// The effect system simulates every effect on game time after LateUpdate. A play lasts startDelay
// then `duration` seconds of emission (for ever when `loop`); particles live `startLifetime`
// seconds. When an effect has stopped emitting (its duration ran out or Stop was called) and its
// last particle has died, `stopAction` runs: Destroy removes the effect's object, so an effect
// template that is spawned and forgotten removes itself.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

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
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Live particles (transient: changes every frame).
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances by game seconds; run by the effect system.
    void Simulate(float seconds);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    template <class Fn>
    void ForTree(bool withChildren, Fn fn);
    void Emit(int count);
    float Random01();
    void Finish();

    bool playing_ = false;
    bool emitting_ = false;
    double time_ = 0;
    double emitCarry_ = 0;  // fractional particles owed by the emission rate
    bool burstDone_ = false;
    uint32_t rng_ = 1;
    std::vector<Particle> particles_;
};

}  // namespace engine
