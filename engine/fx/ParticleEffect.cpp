// ParticleEffect: play state, emission, the particle step and the stop action.
#include "engine/fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/fx/detail/FxSystem.h"
#include "engine/visual/RenderList.h"

namespace engine {

// Plays, emits and steps particles, holding them in one of two forms. At first an emission is
// stored only as a group (random state, count, launch settings) and each step goes into a shared
// log, so a step costs work per group rather than per particle. The first call of particles()
// replays the log into single particles, and from then on Emit and StepParticles work on those.
// Both forms must draw random numbers in the same order and move particles with the same
// arithmetic, or the replay would differ.
ParticleEffect::ParticleEffect() {
    fxdetail::Register(this);
    RenderList<ParticleEffect>::Add(this);
}

// Copies the settings only; play state, living particles and the random state are not carried
// over. The copy registers itself in both lists, as each holds pointers to single objects.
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
      randomSeed(o.randomSeed),
      sprite(o.sprite) {
    fxdetail::Register(this);
    RenderList<ParticleEffect>::Add(this);
}

ParticleEffect::~ParticleEffect() {
    fxdetail::Unregister(this);
    RenderList<ParticleEffect>::Remove(this);
}

namespace {

// Steps the state once, modulo 2^32, and returns its top 24 bits divided by 2^24: from 0 up to but
// not including 1, exact in a float.
float Random01(uint32_t& rng) {
    rng = rng * 1664525u + 1013904223u;
    return static_cast<float>(rng >> 8) / 16777216.0f;
}

// A particle as emitted: a direction in the upper hemisphere, a start point inside the shape radius.
Particle NewParticle(uint32_t& rng, Vec3 origin, float startSpeed, float shapeRadius, float lifetime,
                     float startSize, Color startColor) {
    float yaw = Random01(rng) * 2.0f * kPi;
    // The upward part is drawn directly and the flat part follows from it, so that dir has length
    // 1: up 0.6 gives flat 0.8.
    float up = Random01(rng);
    float flat = std::sqrt(std::max(0.0f, 1.0f - up * up));
    Vec3 dir{flat * std::cos(yaw), up, flat * std::sin(yaw)};
    Particle p;
    // The third and last draw for a particle. Emit skips ahead by three per particle, so a draw
    // added or removed here must be matched there.
    p.position = origin + dir * (shapeRadius * Random01(rng));
    p.velocity = dir * startSpeed;
    p.lifetime = lifetime;
    p.size = startSize;
    p.color = startColor;
    return p;
}

// Velocity changes before position, so the path depends on how time is cut into steps. From rest
// with gravity 10, one step of 0.1 s moves a particle down 0.1, two of 0.05 s only 0.075. The
// replay therefore needs every step, not their sum.
void Move(Particle& p, float seconds, float gravity) {
    p.age += seconds;
    p.velocity.y -= gravity * seconds;
    p.position += p.velocity * seconds;
}

}  // namespace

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
    ClearParticles();
}

void ParticleEffect::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleEffect& p) {
        // An effect already playing goes on undisturbed. One that was stopped without clearing
        // starts again beside its remaining particles.
        if (p.playing_) return;
        p.playing_ = p.emitting_ = true;
        p.time_ = 0;
        p.emitCarry_ = 0;
        p.burstDone_ = false;
        // Each effect object gets its own, repeatable sequence.
        p.rng_ = p.randomSeed != 0 ? p.randomSeed : static_cast<uint32_t>(p.InstanceId() * 2654435761u) | 1u;
    });
}

void ParticleEffect::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleEffect& p) {
        p.playing_ = p.emitting_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p.ClearParticles();
    });
}

void ParticleEffect::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleEffect& p) { p.ClearParticles(); });
}

void ParticleEffect::ClearParticles() {
    particles_.clear();
    groups_.clear();
    groupsFrom_ = 0;
    lifetimesRise_ = true;
    steps_.clear();
    // A step numbered k lies at steps_[k - firstStep_], so an emptied log must begin at the number
    // the next step will get.
    firstStep_ = stepsTaken_;
    grouped_ = 0;
}

// The first call switches the effect to single particles for good, at the cost of a replay. The
// reference is to the live list, which later emissions and steps change.
const std::vector<Particle>& ParticleEffect::particles() const {
    if (!stepEach_) StepEachFromNow();
    return particles_;
}

void ParticleEffect::StepEachFromNow() const {
    stepEach_ = true;
    particles_.clear();
    particles_.reserve(static_cast<size_t>(grouped_));
    for (size_t gi = groupsFrom_; gi < groups_.size(); ++gi) {
        const Group& g = groups_[gi];
        // The state from before the emission, so the draws repeat those the group stands for.
        uint32_t rng = g.rng;
        for (int i = 0; i < g.count; ++i) {
            Particle p = NewParticle(rng, g.origin, g.startSpeed, g.shapeRadius, g.lifetime, g.startSize,
                                     g.startColor);
            // With firstStep_ 10, a group emitted at step 12 and stepsTaken_ 15, this reads
            // steps_[2] to steps_[4].
            for (size_t k = g.firstStep; k < stepsTaken_; ++k) {
                const Step& s = steps_[k - firstStep_];
                Move(p, s.seconds, s.gravity);
            }
            // Size and colour are set from the age at each step: the last step's set is the one that shows.
            if (g.firstStep < stepsTaken_) {
                float f = std::min(p.age / p.lifetime, 1.0f);
                p.size = mathf::LerpUnclamped(lastLook_.startSize, lastLook_.endSize, f);
                p.color = Color::Lerp(lastLook_.startColor, lastLook_.endColor, f);
            }
            particles_.push_back(p);
        }
    }
    groups_.clear();
    groupsFrom_ = 0;
    lifetimesRise_ = true;
    steps_.clear();
    firstStep_ = stepsTaken_;
    grouped_ = 0;
}

// Adds only the steps since agedTo, as a group behind a living one may not have been aged for many
// steps.
void ParticleEffect::Age(Group& g) const {
    for (size_t k = g.agedTo; k < stepsTaken_; ++k) g.age += steps_[k - firstStep_].seconds;
    g.agedTo = stepsTaken_;
}

void ParticleEffect::Emit(int count) {
    // Kept above zero because the age is divided by it.
    const float lifetime = std::max(startLifetime, 1e-3f);
    if (stepEach_) {
        Vec3 origin = transform()->position();
        for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
            particles_.push_back(
                NewParticle(rng_, origin, startSpeed, shapeRadius, lifetime, startSize, startColor));
        }
        return;
    }
    // As many as the cap leaves room for, drawn as they would be one by one.
    int n = std::min(count, maxParticles - grouped_);
    // With a cap of 50 and 45 alive, a count of 10 gives 5. The result is negative if the cap was
    // lowered below the number alive.
    if (n <= 0) return;
    Group g;
    g.rng = rng_;
    g.count = n;
    g.lifetime = lifetime;
    g.origin = transform()->position();
    g.startSpeed = startSpeed;
    g.shapeRadius = shapeRadius;
    g.startSize = startSize;
    g.startColor = startColor;
    g.firstStep = stepsTaken_;
    g.agedTo = stepsTaken_;
    // Moves the random state past the draws this group will make if replayed, so the next group
    // starts where single emission would.
    for (int i = 0; i < 3 * n; ++i) Random01(rng_);
    // A group with a shorter life may die before an older one, for example 1 s emitted just after
    // 2 s, so checking from the front no longer suffices.
    if (groupsFrom_ < groups_.size() && lifetime < groups_.back().lifetime) lifetimesRise_ = false;
    if (groups_.capacity() == 0) groups_.reserve(8);
    groups_.push_back(g);
    grouped_ += n;
}

void ParticleEffect::StepParticles(float seconds) {
    if (stepEach_) {
        const Look look = CurrentLook();
        for (Particle& p : particles_) {
            Move(p, seconds, gravity);
            float f = std::min(p.age / p.lifetime, 1.0f);
            p.size = mathf::LerpUnclamped(look.startSize, look.endSize, f);
            p.color = Color::Lerp(look.startColor, look.endColor, f);
        }
        std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    } else if (groupsFrom_ < groups_.size()) {
        // Room for a short effect's whole life at once, rather than growing step by step.
        if (steps_.capacity() == 0) steps_.reserve(64);
        // Logged and counted before any ageing, since Age reads the log up to stepsTaken_.
        steps_.push_back({seconds, gravity});
        ++stepsTaken_;
        // Kept for the replay, as the settings may change before it happens.
        lastLook_ = CurrentLook();
        // A group dies at the first step its age reaches its lifetime.
        if (lifetimesRise_) {
            while (groupsFrom_ < groups_.size()) {
                Group& g = groups_[groupsFrom_];
                Age(g);
                // Later groups are younger and live at least as long, so none of them is due
                // either.
                if (g.age < g.lifetime) break;
                grouped_ -= g.count;
                ++groupsFrom_;
            }
        } else {
            auto living = groups_.begin() + static_cast<std::ptrdiff_t>(groupsFrom_);
            // All are aged before the removal, whose test only reads the age.
            for (auto it = living; it != groups_.end(); ++it) Age(*it);
            groups_.erase(std::remove_if(living, groups_.end(),
                                         [this](const Group& g) {
                                             if (g.age < g.lifetime) return false;
                                             grouped_ -= g.count;
                                             return true;
                                         }),
                          groups_.end());
        }
        // Dead groups and the steps before the oldest living group's emission are dropped now and
        // then, not at every death.
        if (groupsFrom_ == groups_.size()) {
            groups_.clear();
            groupsFrom_ = 0;
            lifetimesRise_ = true;
            steps_.clear();
            firstStep_ = stepsTaken_;
        } else if (groupsFrom_ >= 16) {
            groups_.erase(groups_.begin(), groups_.begin() + static_cast<std::ptrdiff_t>(groupsFrom_));
            groupsFrom_ = 0;
            // Groups stay in emission order, so the front one needs the oldest step. With
            // firstStep_ 40 and keepFrom 52, the first 12 log entries go.
            const size_t keepFrom = groups_.front().firstStep;
            steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(keepFrom - firstStep_));
            firstStep_ = keepFrom;
        }
    }
}

void ParticleEffect::Finish() {
    time_ = 0;  // the stop action runs once per play
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            // This and Destroy act on the whole object, so its other components are affected too.
            gameObject()->SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            Destroy(gameObject());
            break;
    }
}

}  // namespace engine
