// ParticleEffect: play state, emission, the particle step and the stop action.
#include "engine/fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/fx/detail/FxSystem.h"
#include "engine/visual/RenderList.h"

namespace engine {

ParticleEffect::ParticleEffect() {
    fxdetail::Register(this);
    RenderList<ParticleEffect>::Add(this);
}

ParticleEffect::ParticleEffect(const ParticleEffect& o)
    : Behaviour(o),
      duration(o.duration),
      loop(o.loop),
      startDelay(o.startDelay),
      playOnAwake(o.playOnAwake),
      stopAction(o.stopAction),
      emissionRate(o.emissionRate),
      burstCount(o.burstCount),
      maxParticles(o.maxParticles),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      shapeRadius(o.shapeRadius),
      gravity(o.gravity),
      startSize(o.startSize),
      endSize(o.endSize),
      startColor(o.startColor),
      endColor(o.endColor),
      sprite(o.sprite) {
    fxdetail::Register(this);
    RenderList<ParticleEffect>::Add(this);
}

ParticleEffect::~ParticleEffect() {
    fxdetail::Unregister(this);
    RenderList<ParticleEffect>::Remove(this);
}

template <class Fn>
void ParticleEffect::ForTree(bool withChildren, Fn fn) {
    if (!withChildren || !gameObject()) {
        fn(*this);
        return;
    }
    for (ParticleEffect* p : gameObject()->GetComponentsInChildren<ParticleEffect>(true)) fn(*p);
}

void ParticleEffect::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleEffect::OnDisable() {
    playing_ = emitting_ = false;
    particles_.clear();
}

void ParticleEffect::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleEffect& p) {
        if (p.playing_) return;
        p.playing_ = p.emitting_ = true;
        p.time_ = 0;
        p.emitCarry_ = 0;
        p.burstDone_ = false;
        // Each effect object gets its own, repeatable sequence.
        p.rng_ = static_cast<uint32_t>(p.InstanceId() * 2654435761u) | 1u;
    });
}

void ParticleEffect::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleEffect& p) {
        p.playing_ = p.emitting_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p.particles_.clear();
    });
}

void ParticleEffect::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleEffect& p) { p.particles_.clear(); });
}

float ParticleEffect::Random01() {
    rng_ = rng_ * 1664525u + 1013904223u;
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleEffect::Emit(int count) {
    Vec3 origin = transform()->position();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction in the upper hemisphere, and a start point inside the shape radius.
        float yaw = Random01() * 2.0f * kPi;
        float up = Random01();
        float flat = std::sqrt(std::max(0.0f, 1.0f - up * up));
        Vec3 dir{flat * std::cos(yaw), up, flat * std::sin(yaw)};
        Particle p;
        p.position = origin + dir * (shapeRadius * Random01());
        p.velocity = dir * startSpeed;
        p.lifetime = std::max(startLifetime, 1e-3f);
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleEffect::Simulate(float seconds) {
    if (!(seconds > 0)) return;
    // Age and move the live particles first, so new ones start at age 0.
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity.y -= gravity * seconds;
        p.position += p.velocity * seconds;
        float f = std::min(p.age / p.lifetime, 1.0f);
        p.size = mathf::LerpUnclamped(startSize, endSize, f);
        p.color = Color::Lerp(startColor, endColor, f);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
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
            Emit(n);
        }
        if (!loop && time_ >= startDelay + std::max(duration, 0.0f)) emitting_ = false;
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    if (!playing_ && !emitting_ && particles_.empty() && time_ > 0) Finish();
}

void ParticleEffect::Finish() {
    time_ = 0;  // the stop action runs once per play
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject()->SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            Destroy(gameObject());
            break;
    }
}

}  // namespace engine
