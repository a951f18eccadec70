// Registration of effect components with the effect system (internal to engine/fx).
#pragma once

namespace engine {
class ParticleEffect;
class TrailEffect;
namespace fxdetail {
void Register(ParticleEffect* p);
void Unregister(ParticleEffect* p);
void Register(TrailEffect* t);
void Unregister(TrailEffect* t);
}  // namespace fxdetail
}  // namespace engine
