// ShotTemplates: the projectile and effect templates of assets/projectiles.json, registered as prefabs by
// name.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"

namespace legion {

// One particle effect template (die, stun, freeze, revive, hit and cast effects).
struct EffectDef {
    std::string name;
    std::vector<float> color{1, 1, 1, 1};
    int burst = 20;         // particles at once
    float lifetime = 0.7f;  // of one particle
    float speed = 2;
    float size = 0.3f;
    bool loop = false;       // looping effects (stun, freeze) are shown and hidden by their owner
    float duration = 0.15f;  // seconds of emission per play
    float rate = 0;          // particles per second while emitting
    float gravity = 0;
    float radius = 0.2f;  // particles start within this distance
    std::string image;    // each particle drawn as this art image ("" or without the art: a blob)
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("color", color);
        v("burst", burst);
        v("lifetime", lifetime);
        v("speed", speed);
        v("size", size);
        v("loop", loop);
        v("duration", duration);
        v("rate", rate);
        v("gravity", gravity);
        v("radius", radius);
        v("image", image);
    }
};

// One projectile template: the HeroShootObj values and what the renderer draws.
struct ProjectileDef {
    std::string name;
    std::string type = "Projectile";  // Projectile, Beam, Effect, Lightning
    float speed = 10;
    float elevation = 2;
    float falloffRange = 1;
    std::string shape = "Capsule";
    std::vector<float> size{0.1f, 0.1f, 0.4f};
    std::vector<float> color{1, 1, 1, 1};
    std::vector<float> trail;  // trail colour; empty: no trail
    std::string effectHit;
    std::string effectHitPer;
    std::string effectShoot;
    int lines = 0;  // lightning lines (a beam always has one)
    float timeOfZap = 0.25f;
    float beamDuration = 0.5f;
    float effectDuration = 0.5f;
    float shootDelay = 0;
    float deleteDelay = 0;
    int soundVolume = 0;
    float lineWidth = 0.25f;
    std::string shootSound;  // clip names of the clip library
    std::string hitSound;
    // A missile drawn as this art image, turned along its flight; imageAngle is where the art
    // points (degrees, 0 right, 90 up). "" or without the art: the shape.
    std::string image;
    float imageAngle = 90;
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("type", type);
        v("speed", speed);
        v("elevation", elevation);
        v("falloffRange", falloffRange);
        v("shape", shape);
        v("size", size);
        v("color", color);
        v("trail", trail);
        v("effectHit", effectHit);
        v("effectHitPer", effectHitPer);
        v("effectShoot", effectShoot);
        v("lines", lines);
        v("timeOfZap", timeOfZap);
        v("beamDuration", beamDuration);
        v("effectDuration", effectDuration);
        v("shootDelay", shootDelay);
        v("deleteDelay", deleteDelay);
        v("soundVolume", soundVolume);
        v("lineWidth", lineWidth);
        v("shootSound", shootSound);
        v("hitSound", hitSound);
        v("image", image);
        v("imageAngle", imageAngle);
    }
};

struct ShotTable {
    std::vector<EffectDef> effects;
    std::vector<ProjectileDef> projectiles;
    template <class V>
    void Visit(V& v) {
        v("effects", effects);
        v("projectiles", projectiles);
    }
};

class ShotTemplates {
  public:
    static std::string DefaultPath() { return engine::Assets::Path("projectiles.json"); }
    // The effect names the unit templates use.
    static constexpr const char* kDieEffect = "EffectDie";
    static constexpr const char* kStunEffect = "EffectStun";
    static constexpr const char* kFreezeEffect = "EffectFreeze";
    static constexpr const char* kReviveEffect = "EffectRevive";
    // The castle race effects' looks.
    static constexpr const char* kCastlePotionEffect = "EffectCastlePotion";
    static constexpr const char* kCastleOrcBuffEffect = "EffectCastleOrcBuff";
    static constexpr const char* kMoonHealFlashEffect = "EffectMoonHealFlash";
    static constexpr const char* kMoonHealEffect = "EffectMoonHeal";
    static constexpr const char* kMoonDamageFlashEffect = "EffectMoonDamageFlash";
    static constexpr const char* kMoonDamageEffect = "EffectMoonDamage";
    static constexpr const char* kUndeadBlastEffect = "EffectUndeadBlast";
    static constexpr const char* kUndeadFrozenEffect = "EffectUndeadFrozen";
    // The tribe synergies' looks.
    static constexpr const char* kSynergyOrcBuffEffect = "EffectSynergyOrcBuff";
    static constexpr const char* kSynergyElfBuffEffect = "EffectSynergyElfBuff";
    static constexpr const char* kSynergyElfFinalEffect = "EffectSynergyElfFinal";
    static constexpr const char* kSynergyHammerEffect = "EffectSynergyHammer";
    static constexpr const char* kSynergyHammerHitEffect = "EffectSynergyHammerHit";
    static constexpr const char* kSynergyHammerStunEffect = "EffectSynergyHammerStun";
    static constexpr const char* kSynergySlayerHitEffect = "EffectSynergySlayerHit";
    static constexpr const char* kSynergyUndeadShieldEffect = "EffectSynergyUndeadShield";
    static constexpr const char* kSynergyDarkElfEffect = "EffectSynergyDarkElf";

    // Reads and validates the table: an entry without a name, with an unknown kind or shape, a
    // duplicate name, a lightning without a line or a zap time, or naming an unknown effect is logged
    // with its name and skipped (an unknown effect is dropped from the entry). False when unreadable.
    static bool Load(ShotTable& out, const std::string& path = DefaultPath());
    // Starts reading the table's file on a worker thread; the next Load of the path takes it (main
    // thread).
    static void Preload(const std::string& path = DefaultPath());
    // Loads the table and registers every effect, then every projectile (tagged "ShootObj"); the
    // names registered, effects first. Empty when the table could not be read.
    static std::vector<std::string> RegisterAll(const std::string& path = DefaultPath());
    // Fills a fresh root with one particle effect (also used for the skill tables' own effects).
    static void BuildEffect(engine::GameObject& root, const EffectDef& e);
};

}  // namespace legion
