// HeroShootObj: launch, per-frame flight of the four kinds, and the single arrival.
#include "game/battle/HeroShootObj.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/battle/HitPath.h"
#include "game/ui/AudioManager.h"

namespace legion {

HeroShootObj::HeroShootObj(const HeroShootObj& o) = default;

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

// Rotation looking along dir; the current one when dir is zero.
Quat Facing(Vec3 dir, Quat current) {
    return dir.SqrMagnitude() > 0 ? Quat::LookRotation(dir) : current;
}

}  // namespace

void HeroShootObj::Awake() {
    thisObj = gameObject();
    thisT = transform();
    if (type == _Type::Beam) {
        std::erase_if(lines, [](const auto& l) { return !l; });
    } else if (type == _Type::Lightning) {
        std::erase_if(lightningRenderers, [](const auto& l) { return !l; });
        for (auto& line : lightningRenderers) {
            line->SetPositionCount(1);
            line->startWidth = lightningWidth;
            line->endWidth = lightningWidth;
        }
        zapTimer = 0;
    }
}

void HeroShootObj::OnEnable() {
    for (auto& trail : trailList) {
        if (trail) trail->Clear();
    }
}

// ---- Launch -------------------------------------------------------------------------------------

void HeroShootObj::InitShoot(const AttackInfo& aInfo, engine::Transform* shootP) {
    if (!aInfo.tgtUnit) {
        engine::Destroy(gameObject());
        return;
    }
    attackInfo = aInfo;
    attackInfo.startPos = shootP;
    shootPoint = shootP;
    InitShoot(aInfo.tgtUnit.get(), shootP);
    if (attachToShootPoint && shootPoint) transform()->SetParent(shootPoint);
}

void HeroShootObj::InitShoot(GameObject* tUnit, engine::Transform* /*shootP*/) {
    if (attachToShootPoint && shootPoint) transform()->SetParent(shootPoint);

    // Aim somewhere on the target's body: up to its diameter above its origin.
    tgtUnit = tUnit;
    tgtRadius = 1;
    float h = 0.5f;
    if (tUnit) {
        if (auto* sphere = tUnit->GetComponent<engine::SphereCollider>()) {
            h = engine::Random::Range(0.0f, 2.0f * sphere->radius);
        }
    }
    offset = Vec3{0, h, 0};
    if (tUnit) targetPos = tUnit->transform()->position() + offset;

    shot = true;
    hit = false;
    shootTime = engine::Time::time();

    switch (type) {
        case _Type::Projectile: {
            float d = Vec3::Distance(GetPos(), targetPos);
            eta = speed != 0 ? d / speed : 0;
            // Close shots fly flat; the arc reaches full height one falloff range out.
            effElevation = elevation * engine::mathf::Clamp01((d - 0.5f * falloffRange) / falloffRange);
            break;
        }
        case _Type::Beam:
            if (shootPoint) transform()->SetParent(shootPoint);
            break;
        case _Type::Effect:
            transform()->LookAt(targetPos);
            break;
        case _Type::Lightning:
            if (shootPoint) transform()->SetParent(shootPoint);
            zapTimer = timeOfZap;
            for (auto& line : lightningRenderers) {
                if (line) line->SetPositionCount(1);
            }
            break;
    }

    if (effectShoot) {
        engine::Transform* parent = attachToShootPoint ? shootPoint.get() : nullptr;
        GameObject* eff = engine::Instantiate(*effectShoot, GetPos(), GetRot(), parent);
        if (eff) {
            Vec3 dir = (targetPos + offsetPos - GetPos()).Normalized();
            eff->transform()->SetRotation(Facing(dir, eff->transform()->rotation()));
            engine::Destroy(eff, effectDuration);
        }
    }
    AudioManager::PlaySound(shootSound, Vec3{}, soundVolume);
}

// ---- Flight -------------------------------------------------------------------------------------

void HeroShootObj::Update() {
    if (!shot || hit) return;
    float now = engine::Time::time();
    float dt = engine::Time::deltaTime();
    UpdateTargetPos();
    switch (type) {
        case _Type::Projectile:
            StepProjectile(now, dt);
            break;
        case _Type::Beam:
            StepBeam(now);
            break;
        case _Type::Effect:
            if (now - shootTime > effectDuration) Hit(ModifyTargetPosWithTgtRadius());
            break;
        case _Type::Lightning:
            StepLightning(dt);
            break;
    }
}

void HeroShootObj::UpdateTargetPos() {
    if (tgtUnit) {
        targetPos = tgtUnit->transform()->position() + offset;
    } else {
        // Lost target: finish the flight to the last aim point, closer in.
        tgtRadius = 0.1f;
    }
}

void HeroShootObj::StepProjectile(float now, float dt) {
    // The aim point starts effElevation above the target and sinks onto it over the expected flight
    // time, which bends the path into an arc.
    float progress = eta > 0 ? std::min((now - shootTime) / eta, 1.0f) : 1.0f;
    offsetPos = Vec3{0, effElevation * (1 - progress), 0};
    // Turning leaves the position as it is: it is read once.
    engine::Transform* t = transform();
    const Vec3 pos = t->position();
    Vec3 toAim = targetPos + offsetPos - pos;
    Vec3 dir = toAim.Normalized();
    t->SetRotation(dir.SqrMagnitude() > 0 ? Quat::LookRotation(dir) : t->rotation());
    float dist = toAim.Magnitude();
    float travel = speed * dt;
    if (dist <= tgtRadius || travel > dist) {
        Hit(pos);
        return;
    }
    if (now - shootTime > shootDelay) t->SetPosition(pos + dir * std::min(travel, dist));
}

void HeroShootObj::StepBeam(float now) {
    float remaining = beamDuration - (now - shootTime);
    Vec3 surface = ModifyTargetPosWithTgtRadius();
    if (remaining <= 0) {
        Hit(surface);
        return;
    }
    for (auto& line : lines) {
        if (!line) continue;
        line->SetPositionCount(2);
        line->SetPosition(0, GetPos());
        line->SetPosition(1, surface);
        line->widthMultiplier = startWidth * remaining / beamDuration;
    }
}

void HeroShootObj::StepLightning(float dt) {
    Vec3 end = ModifyTargetPosWithTgtRadius();
    bool drawn = false;
    for (auto& line : lightningRenderers) {
        if (!line) continue;
        if (zapTimer <= 0) {
            line->SetPositionCount(1);
            continue;
        }
        DrawLightning(*line, end);
        drawn = true;
        // The zap time runs down once per line drawn.
        zapTimer -= dt;
        if (zapTimer <= 0) {
            Hit(end);
            return;
        }
    }
    // A lightning with nothing to draw (no lines, or a zap time of 0 or less) still arrives, once.
    if (!drawn) Hit(end);
}

void HeroShootObj::DrawLightning(engine::LineRenderer& line, Vec3 end) const {
    // Redrawn every frame: the line's own list is refilled.
    std::vector<Vec3>& points = line.EditPositions();
    points.clear();
    Vec3 c = GetPos();
    points.push_back(c);
    while (Vec3::Distance(c, end) > maxLgtDist && static_cast<int>(points.size()) < kMaxLightningPoints - 1) {
        float s = engine::Random::Range(arcLength * arcVariation, arcLength);
        c = c + Randomize((end - c).Normalized(), lightningInaccuracy) * s;
        points.push_back(c);
    }
    points.push_back(end);
    line.useWorldSpace = true;
}

Vec3 HeroShootObj::ModifyTargetPosWithTgtRadius() const {
    return targetPos + (GetPos() - targetPos).Normalized() * tgtRadius;
}

Vec3 HeroShootObj::Randomize(Vec3 v, float deviation) const {
    v.x += engine::Random::Range(-randomRange, randomRange) * deviation;
    v.y += engine::Random::Range(-randomRange, randomRange) * deviation;
    v.z += engine::Random::Range(-randomRange, randomRange) * deviation;
    return v.Normalized();
}

float HeroShootObj::GetElevationAngle(Vec3 sPos, Vec3 tPos) const {
    if (type != _Type::Projectile) return 0;
    float d = Vec3::Distance(sPos, tPos);
    if (d <= 0) return 0;
    float h = elevation * engine::mathf::Clamp01((d - 0.5f * falloffRange) / falloffRange);
    return -std::atan(h / d) * engine::kRad2Deg;
}

Vec3 HeroShootObj::GetPos() const {
    return transform()->position();
}

Quat HeroShootObj::GetRot() const {
    return transform()->rotation();
}

// ---- Arrival ------------------------------------------------------------------------------------

void HeroShootObj::Hit(Vec3 hitPos) {
    if (hit) return;
    hit = true;
    AudioManager::PlaySound(hitSound, Vec3{}, soundVolume);
    Quat rot = Quat::Euler(effectRot);
    SpawnEffect(effectHit, hitPos, rot, 1.5f);
    if (attackInfo.isActiveSkill) SpawnEffect(effectHitPer, hitPos, rot, 1.5f);
    Deliver();
    if (deleteDelay > 0) {
        // Trails and particles fade out after the projectile is gone.
        for (auto& obj : delayDeleteObj) {
            if (!obj) continue;
            obj->transform()->SetParent(nullptr);
            engine::Destroy(obj.get(), deleteDelay);
        }
    }
    engine::Destroy(gameObject());
}

void HeroShootObj::Deliver() {
    // The projectile's own target, which a launch without a record set too.
    if (!tgtUnit) return;  // destroyed during the flight: nothing to deliver
    attackInfo.tgtUnit = tgtUnit;
    DeliverHit(attackInfo);
}

void HeroShootObj::SpawnEffect(const engine::Prefab* effect, Vec3 pos, Quat rot, float life) const {
    if (!effect) return;
    if (GameObject* eff = engine::Instantiate(*effect, pos, rot)) engine::Destroy(eff, life);
}

}  // namespace legion
