// ShotTemplates: reading the projectile table and building the projectile and effect templates.
#include "content/battle/ShotTemplates.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "content/data/TableFile.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Debug.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/TrailEffect.h"
#include "engine/json/Json.h"
#include "engine/visual/Art.h"
#include "engine/visual/ShapeRenderer.h"
#include "game/battle/HeroShootObj.h"

namespace legion {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using Kind = HeroShootObj::_Type;

namespace {

// Turns the projectile table into prefab factories registered by name. Load reads the table, drops
// bad or repeated entries and clears references to unknown effects, and RegisterAll then registers
// one factory per remaining entry. Each factory shares ownership of the loaded table and of a
// small cache, so repeated builds skip the lookups until the art or clip cache moves to a new
// generation. The build functions look up kinds and shapes without a check, so a definition must
// have passed ProjectileProblem before it reaches them.
const std::map<std::string, Kind, std::less<>>& Kinds() {
    static const std::map<std::string, Kind, std::less<>> t{{"Projectile", Kind::Projectile},
                                                            {"Beam", Kind::Beam},
                                                            {"Effect", Kind::Effect},
                                                            {"Lightning", Kind::Lightning}};
    return t;
}

const std::map<std::string, engine::ShapeKind, std::less<>>& Shapes() {
    using S = engine::ShapeKind;
    // ProjectileProblem refuses a shape that has no row here, and BuildProjectile reads the same
    // map, so a new shape needs only a new row.
    static const std::map<std::string, S, std::less<>> t{{"Box", S::Box},
                                                         {"Sphere", S::Sphere},
                                                         {"Capsule", S::Capsule},
                                                         {"Diamond", S::Diamond},
                                                         {"Cylinder", S::Cylinder}};
    return t;
}

// A list of fewer than three numbers gives white. A fourth number is the alpha, which is otherwise
// 1: {1, 0, 0} is opaque red.
Color ToColor(const std::vector<float>& c) {
    if (c.size() < 3) return Color::white();
    return Color{c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.0f};
}

// A short list falls back to the same 0.1, 0.1, 0.4 that ProjectileDef starts with.
Vec3 ToVec3(const std::vector<float>& v) {
    return v.size() >= 3 ? Vec3{v[0], v[1], v[2]} : Vec3{0.1f, 0.1f, 0.4f};
}

// Returns the first problem found, or an empty text for a usable entry. The shape is checked for
// every kind, although only a missile draws one.
std::string ProjectileProblem(const ProjectileDef& p) {
    if (p.name.empty()) return "no name";
    if (!Kinds().count(p.type)) return "unknown kind '" + p.type + "'";
    if (!Shapes().count(p.shape)) return "unknown shape '" + p.shape + "'";
    // Only missiles are held to this; a beam with speed 0 passes.
    if (p.type == "Projectile" && p.speed <= 0) return "a missile needs a speed above 0";
    if (p.type == "Lightning" && (p.lines <= 0 || p.timeOfZap <= 0))
        return "a lightning needs lines and a zap time";
    return {};
}

// The starting value of the generation marks. A mark starting at 0 could match a cache still at
// generation 0, and the first Resolve would then skip its lookup.
constexpr uint64_t kUnresolved = ~uint64_t{0};

// An effect template's image, resolved once per generation of the art cache (effects are built on
// every hit that shows one).
struct EffectAssets {
    uint64_t art = kUnresolved;
    std::shared_ptr<engine::Sprite> image;

    void Resolve(const EffectDef& e) {
        if (art == engine::Art::Generation()) return;
        // A null result is kept as well, so an effect without art is not looked up again until the
        // generation changes.
        image = !e.image.empty() && engine::Art::Available() ? engine::Art::Get(e.image) : nullptr;
        art = engine::Art::Generation();
    }
};

// With assets the image comes from the template's cache. With null, as BuildEffect passes, it is
// looked up on every call. The component gets copies of the values, and e is not kept.
void BuildParticles(GameObject& root, const EffectDef& e, EffectAssets* assets) {
    root.name = e.name;
    auto* fx = root.AddComponent<engine::ParticleEffect>();
    fx->loop = e.loop;
    fx->duration = e.duration;
    fx->burstCount = e.burst;
    fx->emissionRate = e.rate;
    fx->startLifetime = e.lifetime;
    fx->startSpeed = e.speed;
    fx->startSize = e.size;
    // Particles shrink to nothing while their colour fades to alpha 0, so they don't vanish
    // abruptly at the end of their life.
    fx->endSize = 0;
    fx->gravity = e.gravity;
    fx->shapeRadius = e.radius;
    fx->startColor = ToColor(e.color);
    fx->endColor = ToColor(e.color).WithAlpha(0);
    // One-shot effects remove themselves; looping ones are hidden and shown by their owner.
    fx->stopAction = e.loop ? engine::ParticleStopAction::None : engine::ParticleStopAction::Destroy;
    if (assets) {
        assets->Resolve(e);
        // Without an image the component keeps the sprite it was created with.
        if (assets->image) fx->sprite = assets->image;
    } else if (!e.image.empty() && engine::Art::Available()) {
        fx->sprite = engine::Art::Get(e.image);
    }
}

const engine::Prefab* Effect(const std::string& name) {
    return name.empty() ? nullptr : engine::Prefabs::Get(name);
}

// What a projectile template's builds look up by name, resolved once (a shot is built on every
// launch). Effect prefabs keep their addresses while the table holds this template's factory (a clear
// frees both); missing ones are looked up again on every build. Sounds and art hold for a generation
// of their caches.
struct ShotAssets {
    bool effectsFound = false;
    const engine::Prefab* effectHit = nullptr;
    const engine::Prefab* effectHitPer = nullptr;
    const engine::Prefab* effectShoot = nullptr;
    uint64_t clips = kUnresolved;
    engine::AudioClipPtr shootSound, hitSound;
    uint64_t art = kUnresolved;
    // BuildProjectile chooses between sprite and shape by this flag, not by whether image is set.
    bool drawImage = false;
    std::shared_ptr<engine::Sprite> image;

    void Resolve(const ProjectileDef& p) {
        if (!effectsFound) {
            effectHit = Effect(p.effectHit);
            effectHitPer = Effect(p.effectHitPer);
            effectShoot = Effect(p.effectShoot);
            // An effect counts as settled when it was found or when none is named. If effectHit is
            // found but a named effectShoot is not registered yet, the flag stays false and the
            // next build looks up all three again.
            effectsFound = (effectHit || p.effectHit.empty()) && (effectHitPer || p.effectHitPer.empty()) &&
                           (effectShoot || p.effectShoot.empty());
        }
        if (clips != engine::ClipLibrary::Generation()) {
            shootSound = p.shootSound.empty() ? nullptr : engine::ClipLibrary::Get(p.shootSound);
            hitSound = p.hitSound.empty() ? nullptr : engine::ClipLibrary::Get(p.hitSound);
            clips = engine::ClipLibrary::Generation();
        }
        if (art != engine::Art::Generation()) {
            drawImage = !p.image.empty() && engine::Art::Available() && engine::Art::Has(p.image);
            image = drawImage ? engine::Art::Get(p.image) : nullptr;
            art = engine::Art::Generation();
        }
    }
};

void BuildProjectile(GameObject& root, const ProjectileDef& p, ShotAssets& assets) {
    // Must come first, because the effects, sounds and image used below are read from the cache.
    assets.Resolve(p);
    root.name = p.name;
    root.SetTag("ShootObj");
    auto* shot = root.AddComponent<HeroShootObj>();
    // Dereferenced without a check: Load lets through only kinds that are in the map.
    shot->type = Kinds().find(p.type)->second;
    shot->speed = p.speed;
    shot->elevation = p.elevation;
    shot->falloffRange = p.falloffRange;
    shot->timeOfZap = p.timeOfZap;
    shot->beamDuration = p.beamDuration;
    shot->effectDuration = p.effectDuration;
    shot->shootDelay = p.shootDelay;
    shot->deleteDelay = p.deleteDelay;
    shot->soundVolume = p.soundVolume;
    shot->startWidth = p.lineWidth;
    shot->lightningWidth = p.lineWidth;
    shot->effectHit = assets.effectHit;
    shot->effectHitPer = assets.effectHitPer;
    shot->effectShoot = assets.effectShoot;
    // A missing sound leaves the component's own value in place instead of overwriting it with
    // null.
    if (assets.shootSound) shot->shootSound = assets.shootSound;
    if (assets.hitSound) shot->hitSound = assets.hitSound;
    Color color = ToColor(p.color);

    // Only missiles get a body. The other kinds show just the trail and lines built below, if they
    // have any.
    if (shot->type == Kind::Projectile) {
        GameObject* body = GameObject::Create("Body", root.transform());
        Vec3 size = ToVec3(p.size);
        if (assets.drawImage) {
            // The art's missiles fill about half their square canvas.
            float side = std::max({size.x, size.y, size.z}) * 2.2f;
            auto* sprite = body->AddComponent<engine::SpriteRenderer>();
            sprite->sprite = assets.image;
            sprite->size = {side, side};
            sprite->heightAboveGround = -side * 0.5f;  // centred on the missile's path
            sprite->alignWithForward = true;
            sprite->artAngle = p.imageAngle;
        } else {
            auto* shape = body->AddComponent<engine::ShapeRenderer>();
            shape->kind = Shapes().find(p.shape)->second;
            shape->size = size;
            shape->color = color;
            shape->shadow = false;
        }
    }
    // A trail is possible for every kind. A list of one or two numbers is not empty, so it makes a
    // white trail.
    if (!p.trail.empty()) {
        GameObject* trailObj = GameObject::Create("Trail", root.transform());
        auto* trail = trailObj->AddComponent<engine::TrailEffect>();
        trail->startColor = ToColor(p.trail);
        trail->endColor = ToColor(p.trail).WithAlpha(0);
        // Very thin missiles still get a visible trail: a width of 0.02 becomes 0.05.
        trail->startWidth = std::max(0.05f, ToVec3(p.size).x);
        shot->trailList.push_back(trail);
        if (p.deleteDelay > 0) shot->delayDeleteObj.push_back(trailObj);
    }
    int lineCount = shot->type == Kind::Beam ? 1 : (shot->type == Kind::Lightning ? p.lines : 0);
    for (int i = 0; i < lineCount; ++i) {
        GameObject* lineObj = GameObject::Create("Line" + std::to_string(i), root.transform());
        auto* line = lineObj->AddComponent<engine::LineRenderer>();
        line->startColor = color;
        line->endColor = color.WithAlpha(0.6f);
        line->startWidth = p.lineWidth;
        line->endWidth = p.lineWidth;
        line->useWorldSpace = true;
        (shot->type == Kind::Beam ? shot->lines : shot->lightningRenderers).push_back(line);
    }
}

}  // namespace

namespace {
constexpr const char* kShotTitle = "Projectile table";
constexpr const char* kShotKind = "a projectile table";
}  // namespace

void ShotTemplates::Preload(const std::string& path) {
    PreloadTableFile<ShotTable>(path, kShotTitle, kShotKind);
}

bool ShotTemplates::Load(ShotTable& out, const std::string& path) {
    ShotTable raw;
    if (!ReadTableFile(path, kShotTitle, kShotKind, raw)) return false;
    // Cleared only after a successful read, so a failed Load leaves the caller's table as it was.
    out = ShotTable{};
    std::set<std::string> names;
    for (const auto& e : raw.effects) {
        // The empty test comes first, so an empty name never enters the set.
        if (e.name.empty() || !names.insert(e.name).second) {
            engine::Debug::LogWarning("Projectile table {} effect '{}': no name or a duplicate; skipped",
                                      path, e.name);
            continue;
        }
        out.effects.push_back(e);
    }
    // Copied before projectile names join the set, so a projectile's name is not accepted as an
    // effect. The names set itself spans both lists, because effects and projectiles are
    // registered by name in the same place.
    std::set<std::string> effectNames = names;
    // Taken by value, since the effect names may be cleared before the entry is moved into out.
    for (auto p : raw.projectiles) {
        std::string problem = ProjectileProblem(p);
        // The name is claimed only by an entry that is otherwise valid, so a broken entry does not
        // block a later good one of the same name.
        if (problem.empty() && !names.insert(p.name).second) problem = "duplicate name";
        if (!problem.empty()) {
            engine::Debug::LogWarning("Projectile table {} projectile '{}': {}; skipped", path, p.name,
                                      problem);
            continue;
        }
        // Clearing an unknown name also lets ShotAssets settle; a name that is never found would
        // be looked up on every build.
        for (std::string* fx : {&p.effectHit, &p.effectHitPer, &p.effectShoot}) {
            if (!fx->empty() && !effectNames.count(*fx)) {
                engine::Debug::LogWarning(
                    "Projectile table {} projectile '{}': unknown effect '{}'; none used", path, p.name, *fx);
                fx->clear();
            }
        }
        out.projectiles.push_back(std::move(p));
    }
    return true;
}

std::vector<std::string> ShotTemplates::RegisterAll(const std::string& path) {
    auto table = std::make_shared<ShotTable>();
    if (!Load(*table, path)) return {};
    std::vector<std::string> names;
    // Prefab factories outlive this call: they share the loaded table.
    for (const auto& e : table->effects) {
        // Points into the shared table, whose vectors must not change once the factories hold such
        // pointers.
        const EffectDef* d = &e;
        // Held by shared_ptr so that copies of the factory use one cache, and so that the lambda,
        // whose captures are const, can still update it.
        auto assets = std::make_shared<EffectAssets>();
        engine::Prefabs::Register(
            e.name, [table, d, assets](GameObject& root) { BuildParticles(root, *d, assets.get()); });
        names.push_back(e.name);
    }
    for (const auto& p : table->projectiles) {
        const ProjectileDef* d = &p;
        auto assets = std::make_shared<ShotAssets>();
        engine::Prefabs::Register(
            p.name, [table, d, assets](GameObject& root) { BuildProjectile(root, *d, *assets); });
        names.push_back(p.name);
    }
    return names;
}

void ShotTemplates::BuildEffect(GameObject& root, const EffectDef& e) {
    // No cache is passed, because the definition belongs to the caller and need not outlive this
    // call.
    BuildParticles(root, e, nullptr);
}

}  // namespace legion
