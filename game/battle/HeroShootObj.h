// HeroShootObj: one projectile in flight (missile arc, beam, timed effect or lightning) and its arrival.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/TrailEffect.h"
#include "game/battle/AttackInfo.h"

namespace legion {

// Created from a template (tagged "ShootObj"), launched at once by InitShoot, then on its own: each
// frame it follows its target and moves or draws, and on arrival it delivers its record to the target
// unit's damage intake or to a castle block, exactly once, and destroys itself in the same frame.
// Flight runs on the frame time and game time, so it follows the game speed.
class HeroShootObj : public engine::Behaviour {
  public:
    HeroShootObj() = default;
    // Out of line: copying the links needs the complete linked types.
    HeroShootObj(const HeroShootObj& o);

    enum class _Type : int { Projectile = 0, Beam = 1, Effect = 2, Lightning = 3 };

    // Longest lightning path of one line; a template with a step too short to reach the end in this
    // many points ends the line straight at the end.
    static constexpr int kMaxLightningPoints = 128;

    _Type type = _Type::Projectile;  // template value
    float speed = 10;                // units per second
    float elevation = 2;             // greatest arc height
    float falloffRange = 1;          // distance scale of the arc height
    float eta = 1;                   // expected flight time, set at launch
    float effElevation = 1;          // arc height of this flight, set at launch
    engine::Vec3 offsetPos{};        // current arc offset above the aim point
    std::vector<engine::Ref<engine::TrailEffect>> trailList;
    std::vector<engine::Ref<engine::LineRenderer>> lightningRenderers;
    float arcLength = 0.5f;
    float arcVariation = 1;  // shortest step as a fraction of arcLength
    float lightningInaccuracy = 0.5f;
    float timeOfZap = 0.25f;
    float zapTimer = 0;
    float randomRange = 1.5f;
    float lightningWidth = 0.15f;
    float maxLgtDist = 1.5f;
    std::vector<engine::Ref<engine::LineRenderer>> lines;  // beam lines
    float beamDuration = 0.5f;
    float startWidth = 0.25f;
    std::array<engine::Vec3, 2> linePos{};  // a beam line's two end points (fixed, so a shot makes no list)
    engine::Vec3 tgtPos{};
    float effectDuration = 0.5f;  // an Effect's play time before it hits; the launch effect's lifetime
    bool attachToShootPoint = false;
    float aimCooldown = 0;
    const engine::Prefab* effectShoot = nullptr;   // launch effect
    const engine::Prefab* effectHit = nullptr;     // hit effect
    const engine::Prefab* effectHitPer = nullptr;  // extra hit effect of active-skill hits
    engine::AudioClipPtr shootSound;
    engine::AudioClipPtr hitSound;
    int soundVolume = 0;  // sound pool of both sounds: 0 low, 1 middle, 2 high
    engine::Ref<engine::GameObject> tgtUnit;
    float tgtRadius = 0;
    engine::Vec3 targetPos{};
    AttackInfo attackInfo;
    float shootTime = 0;
    engine::Ref<engine::Transform> shootPoint;
    bool shot = false;
    bool hit = false;
    engine::Ref<engine::GameObject> thisObj;
    engine::Ref<engine::Transform> thisT;
    engine::Vec3 offset{};
    float shootDelay = 0;
    engine::Vec3 temp{};
    engine::Vec3 effectRot{};  // degrees
    float deleteDelay = 0;
    std::vector<engine::Ref<engine::GameObject>> delayDeleteObj;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Launches with a record whose tgtUnit is set (destroys the projectile when it is none).
    void InitShoot(const AttackInfo& aInfo, engine::Transform* shootP);
    // The launch proper: aim, kind set-up, launch effect and sound (the start point is shootPoint).
    void InitShoot(engine::GameObject* tUnit, engine::Transform* shootP);
    // Arrival at hitPos; runs once.
    void Hit(engine::Vec3 hitPos);

    engine::Vec3 GetPos() const;
    engine::Quat GetRot() const;
    void UpdateTargetPos();
    engine::Vec3 ModifyTargetPosWithTgtRadius() const;
    engine::Vec3 Randomize(engine::Vec3 newVector, float deviation) const;
    // The launch angle of a Projectile arc in degrees; 0 for the other kinds.
    float GetElevationAngle(engine::Vec3 sPos, engine::Vec3 tPos) const;

  private:
    void StepProjectile(float now, float dt);
    void StepBeam(float now);
    void StepLightning(float dt);
    void DrawLightning(engine::LineRenderer& line, engine::Vec3 end) const;
    void SpawnEffect(const engine::Prefab* effect, engine::Vec3 pos, engine::Quat rot, float life) const;
    void Deliver();
};

}  // namespace legion
