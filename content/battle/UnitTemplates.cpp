// UnitTemplates: reading the unit table and building the unit and squad-root templates.
#include "content/battle/UnitTemplates.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "content/battle/FigureTable.h"
#include "content/battle/ShotTemplates.h"
#include "content/battle/SkillTemplates.h"
#include "content/ui/IconTable.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider.h"
#include "engine/visual/Art.h"
#include "engine/visual/ShapeRenderer.h"
#include "game/battle/AnimationContol.h"
#include "game/battle/AnimationControlArrowShooter.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroAttackArrow.h"
#include "game/battle/HeroBuffAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroItem.h"
#include "game/battle/HeroMoveControl.h"
#include "game/battle/HeroStateControl.h"
#include "game/battle/HeroSynergy.h"
#include "game/battle/UnitSet.h"
#include "game/skills/HeroSkill.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

using engine::GameObject;
using engine::Vec3;

// ---- Table lookups ------------------------------------------------------------------------------

const LayoutDef* UnitTable::Layout(const std::string& group) const {
    // The first layout of the group wins. The pointer leads into the table's own vector, so it is
    // valid only while that vector is unchanged.
    for (const auto& l : layouts) {
        if (l.group == group) return &l;
    }
    return nullptr;
}

// Keys are compared exactly, including case. A table filled by `UnitTemplates::Load` holds each
// key once, so there is at most one match.
const UnitTemplateDef* UnitTable::Unit(const std::string& key) const {
    for (const auto& u : units) {
        if (u.key == key) return &u;
    }
    return nullptr;
}

// A colour with fewer than three parts is passed over and the search goes on. The result therefore
// has at least three parts, and a caller may read the first three without a check; a fourth part,
// the alpha, is optional.
std::vector<float> UnitTable::TribeColor(const std::string& tribe) const {
    for (const auto& t : tribeColors) {
        if (t.tribe == tribe && t.color.size() >= 3) return t.color;
    }
    return {0.6f, 0.6f, 0.6f};
}

// ---- Names of the table's enumerations ----------------------------------------------------------

namespace {

// `std::less<>` lets `find` take a literal or another string type without building a `std::string`
// first.
template <class E>
using NameTable = std::map<std::string, E, std::less<>>;

// `Problem` checks the names of an entry against these tables while loading. That is why
// `AddAttack` and `BuildTemplate` use the result of `find` without testing it: a definition that
// did not pass `Load` must not reach them.
const NameTable<HeroInfo::GroupType>& Groups() {
    static const NameTable<HeroInfo::GroupType> t{{"Alone", HeroInfo::GroupType::GroupTypeAlone},
                                                  {"Normal", HeroInfo::GroupType::GroupTypeNormal},
                                                  {"Third", HeroInfo::GroupType::GroupTypeThird}};
    return t;
}

// "Fly" is also compared as plain text in `AddAttack`, so a new name for it has to be changed in
// both places.
const NameTable<HeroMoveControl::HeroMoveType>& Moves() {
    using M = HeroMoveControl::HeroMoveType;
    static const NameTable<M> t{{"Normal", M::HERO_MOVE_TYPE_NORMAL},
                                {"Fly", M::HERO_MOVE_TYPE_FLY},
                                {"Hold", M::HERO_MOVE_TYPE_HOLD}};
    return t;
}

// "NONE" is an accepted name, while an empty text is not in the table and makes the entry
// unusable.
const NameTable<FINDFIRST>& Preferences() {
    static const NameTable<FINDFIRST> t{{"NONE", FINDFIRST::NONE},
                                        {"GROUND", FINDFIRST::GROUND},
                                        {"AIR", FINDFIRST::AIR},
                                        {"WALL", FINDFIRST::WALL},
                                        {"CASTLE", FINDFIRST::CASTLE}};
    return t;
}

// The unit table must use these exact spellings, such as "ASSASIN". "GIANT" is also compared as
// text when the hit sound is chosen.
const NameTable<UNIYTYPE>& UnitTypes() {
    static const NameTable<UNIYTYPE> t{{"KEEPER", UNIYTYPE::KEEPER},   {"GIANT", UNIYTYPE::GIANT},
                                       {"AIR", UNIYTYPE::AIR},         {"RIDER", UNIYTYPE::RIDER},
                                       {"ASSASIN", UNIYTYPE::ASSASIN}, {"MAGIC", UNIYTYPE::MAGIC},
                                       {"DEALER", UNIYTYPE::DEALER},   {"TANK", UNIYTYPE::TANK}};
    return t;
}

// The shape name is checked even for a kind that will be drawn by a figure, since the shape is
// what remains when the figure cannot be attached.
const NameTable<engine::ShapeKind>& Shapes() {
    using S = engine::ShapeKind;
    static const NameTable<S> t{{"Box", S::Box},         {"Sphere", S::Sphere},     {"Disc", S::Disc},
                                {"Capsule", S::Capsule}, {"Cylinder", S::Cylinder}, {"Quad", S::Quad},
                                {"Diamond", S::Diamond}};
    return t;
}

// The keys are the enumerators' own spellings, "ANIMTYPE_SHORD" included; an entry with any other
// spelling is skipped.
const NameTable<AnimationType>& AnimTypes() {
    static const NameTable<AnimationType> t{
        {"ANIMTYPE_IDLE", ANIMTYPE_IDLE},     {"ANIMTYPE_AXE", ANIMTYPE_AXE},
        {"ANIMTYPE_SPEAR", ANIMTYPE_SPEAR},   {"ANIMTYPE_SHIELD", ANIMTYPE_SHIELD},
        {"ANIMTYPE_SHORD", ANIMTYPE_SHORD},   {"ANIMTYPE_BOW", ANIMTYPE_BOW},
        {"ANIMTYPE_NORMAL", ANIMTYPE_NORMAL}, {"ANIMTYPE_STAFF", ANIMTYPE_STAFF},
        {"ANIMTYPE_STAFF2", ANIMTYPE_STAFF2}, {"ANIMTYPE_BATTLEWEAPON", ANIMTYPE_BATTLEWEAPON},
        {"ANIMTYPE_GOLEM", ANIMTYPE_GOLEM},   {"ANIMTYPE_FLY", ANIMTYPE_FLY},
        {"ANIMTYPE_DIE", ANIMTYPE_DIE},       {"ANIMTYPE_THROW", ANIMTYPE_THROW}};
    return t;
}

// The empty text belongs to the set, so an ordinary kind passes the same check as a siege engine.
const std::set<std::string, std::less<>>& SiegeKinds() {
    static const std::set<std::string, std::less<>> t{"", "Cart", "Catapult", "Ballista"};
    return t;
}

template <class E>
bool Known(const NameTable<E>& t, const std::string& name) {
    return t.find(name) != t.end();
}

// A short list gives the whole fallback, not a mix: {1, 2} yields `fallback`, and {1, 2, 3, 4}
// yields (1, 2, 3).
Vec3 ToVec3(const std::vector<float>& v, Vec3 fallback) {
    return v.size() >= 3 ? Vec3{v[0], v[1], v[2]} : fallback;
}

// The problem of one entry, or "" when it is usable.
std::string Problem(const UnitTemplateDef& u, const UnitTable& table) {
    // Only the first problem found is returned. The group name is tested before it is looked up
    // and used further down, so these tests must keep their order.
    if (u.key.empty()) return "no key";
    if (!Known(Groups(), u.group)) return "unknown group '" + u.group + "'";
    if (!Known(Moves(), u.move)) return "unknown move type '" + u.move + "'";
    if (!Known(Preferences(), u.findFirst)) return "unknown preference '" + u.findFirst + "'";
    if (!Known(UnitTypes(), u.unitType)) return "unknown unit type '" + u.unitType + "'";
    if (!Known(Shapes(), u.visual.shape)) return "unknown shape '" + u.visual.shape + "'";
    if (!Known(AnimTypes(), u.animationType)) return "unknown animation type '" + u.animationType + "'";
    if (!SiegeKinds().count(u.siege)) return "unknown siege engine '" + u.siege + "'";
    // The siege driver fires from its own loop, and a launcher is added only for a kind that names
    // a projectile.
    if (!u.siege.empty() && u.projectile.empty()) return "a siege engine without a projectile";
    const LayoutDef* layout = table.Layout(u.group);
    // The largest body count of the group decides how many places its layout needs. If that count
    // is 9, a layout of 8 places is refused and one of 12 is accepted.
    int most = HeroInfo::UnitCount(Groups().find(u.group)->second, 99);
    if (!layout || static_cast<int>(layout->places.size()) < most)
        return "no layout with " + std::to_string(most) + " places";
    // Places beyond the needed count are checked too, because `BuildTemplate` makes a child for
    // every place and reads its first two numbers.
    for (const auto& p : layout->places) {
        if (p.size() < 2) return "a layout place without x and z";
    }
    return {};
}

// An empty name means that the kind has no such template, so it gives null without asking the
// registry.
const engine::Prefab* Template(const std::string& name) {
    return name.empty() ? nullptr : engine::Prefabs::Get(name);
}

// The attack side of a body: its animator, its driver (the siege driver on siege engines), the
// launcher of a ranged kind and the effects of death, stun, freeze and revival. `drawnArm`: the
// siege arm gets a drawn box (the figure of the art is the engine itself).
void AddAttack(GameObject& root, const UnitTemplateDef& def, GameObject& model, Vec3 size, bool drawnArm) {
    // Without a controller the body gets no Animator, and the code that looks for one later must
    // accept null.
    auto controller = def.anim.empty() ? nullptr : engine::AnimatorController::FromAssets(def.anim);
    if (controller) root.AddComponent<engine::Animator>()->SetController(controller);

    AnimationContol* drv = nullptr;
    // Both branches leave a driver of the base type in `drv`, so the settings below are written
    // once for ordinary bodies and siege engines.
    if (def.siege.empty()) {
        drv = root.AddComponent<AnimationContol>();
    } else {
        auto* siege = root.AddComponent<AnimationControlArrowShooter>();
        // A Ballista sets neither flag and therefore gets the siege driver without a throwing arm.
        siege->isOrcCart = def.siege == "Cart";
        siege->isCata = def.siege == "Catapult";
        siege->shootBody = &model;
        if (siege->isOrcCart || siege->isCata) {
            // The throwing arm the recoil swings, on top of the body.
            GameObject* arm = GameObject::Create("Arm", model.transform());
            // The arm of a Cart sits at a fixed height whatever the body's size; that of a
            // Catapult sits at the top of the body, for example at 1.2 with a size of (0.6, 1.2,
            // 0.6).
            arm->transform()->SetLocalPosition(Vec3{0, siege->isOrcCart ? 1.58f : size.y, 0});
            auto* armShape = arm->AddComponent<engine::ShapeRenderer>();
            armShape->kind = engine::ShapeKind::Box;
            armShape->size = Vec3{0.15f, 0.15f, size.z * 1.2f};
            armShape->color = engine::Color{0.45f, 0.33f, 0.2f, 1};
            armShape->shadow = false;
            // The arm object is made even when its box is not drawn, because the driver is given
            // it as `shootArm`.
            armShape->visible = drawnArm;
            siege->shootArm = arm;
        }
        drv = siege;
    }
    drv->animationType = AnimTypes().find(def.animationType)->second;
    drv->animationTypeFix = drv->animationType;
    drv->attackAnimList = def.attackTriggers;
    // The clip of each attack trigger, as the controller names it.
    for (const auto& trigger : def.attackTriggers) {
        // A trigger without a state, or a body without a controller, puts the trigger's own name
        // in the list. Both lists thus keep the same length, and entry i of one belongs to entry i
        // of the other.
        const engine::AnimatorState* st = controller ? controller->StateForTrigger(trigger) : nullptr;
        drv->attackAnimNameList.push_back(st ? st->clip : trigger);
    }
    drv->isFlyingNoneAnim = def.move == "Fly";
    drv->dieEffect = Template(ShotTemplates::kDieEffect);
    // Only kinds without a projectile get a hit sound here; for the others the driver's field is
    // left as it is.
    if (def.projectile.empty())
        drv->attackHitSound = engine::ClipLibrary::Get(def.unitType == "GIANT" ? "HitHeavy" : "HitMelee");

    // `BuildTemplate` has to add this component before it calls `AddAttack`, since the pointer is
    // used without a test.
    auto* buff = root.GetComponent<HeroBuffAbillity>();
    buff->stunEffect = Template(ShotTemplates::kStunEffect);
    buff->frozenEffect = Template(ShotTemplates::kFreezeEffect);
    buff->reviveEffect = Template(ShotTemplates::kReviveEffect);

    if (!def.projectile.empty()) {
        auto* launcher = root.AddComponent<HeroAttackArrow>();
        launcher->shootObj = Template(def.projectile);
        // Shots leave from chest height, or from the top of a siege engine.
        GameObject* point = GameObject::Create("ShootPoint", root.transform());
        // With a size of (0.6, 1.2, 0.6) and a `flyHeight` of 2 the point lies at y = 0.9 + 2 =
        // 2.9 and z = 0.3, the front edge of the body. The lift is added because the root itself
        // stays on the ground.
        point->transform()->SetLocalPosition(Vec3{0, size.y * 0.75f + def.visual.flyHeight, size.z * 0.5f});
        launcher->startPos = point->transform();
    }
}

// The path tells which file the table came from, so `RegisterAll` can see whether it has to read
// again.
struct LoadedTable {
    std::string path;
    UnitTable table;
};
// One table for the whole process. Loading another path replaces its contents, so pointers taken
// from `Table()` into its vectors do not outlast that.
LoadedTable& Loaded() {
    static LoadedTable t;
    return t;
}

}  // namespace

// ---- Loading ------------------------------------------------------------------------------------

bool UnitTemplates::Load(UnitTable& out, const std::string& path, std::vector<UnitTableProblem>* problems) {
    // Writes one log line and, when the caller passed a list, appends the same problem there. The
    // line is built first because the message is moved into the list.
    auto report = [&](const std::string& kind, std::string message, bool error) {
        std::string line = "Unit table " + path + (kind.empty() ? "" : " '" + kind + "'") + ": " + message;
        if (error) {
            engine::Debug::LogError(line);
        } else {
            engine::Debug::LogWarning(line);
        }
        if (problems) problems->push_back({path, kind, std::move(message)});
    };
    std::string text;
    if (!engine::Assets::ReadText(path, text)) {
        report("", "cannot be read", true);
        return false;
    }
    // The text is parsed into a separate table, so `out` keeps its old contents on both early
    // returns.
    UnitTable raw;
    engine::json::ReadOptions opts;
    opts.context = path;
    if (!engine::json::Read(text, raw, opts)) {
        report("", "not a unit table", true);
        return false;
    }
    // This concerns the registry and not one unit, so it is reported without a key and does not
    // stop the load.
    for (const std::string& name : SkillRegistry::Duplicates())
        report("", "skill class '" + name + "' is registered twice; the first registration is used", true);
    // Layouts and colours go in first because `Problem` looks up each unit's layout in `out`. The
    // units start empty and only usable entries are added.
    out = UnitTable{raw.layouts, raw.tribeColors, {}};
    std::set<std::string> seen;
    for (size_t i = 0; i < raw.units.size(); ++i) {
        UnitTemplateDef u = raw.units[i];
        std::string problem = Problem(u, out);
        // A key is claimed only by an entry without a problem. If the first "A" has a bad shape
        // and the second is usable, the second is kept; if both are usable, the first is kept.
        if (problem.empty() && !seen.insert(u.key).second) problem = "duplicate key";
        if (!problem.empty()) {
            // The number is the entry's place in the file, counted from 0 with skipped entries
            // included.
            report(u.key, "entry " + std::to_string(i) + ": " + problem + "; skipped", false);
            continue;
        }
        // A list of the wrong length is replaced completely: with one entry too few, none of the
        // given values is kept.
        if (u.stateList.size() != static_cast<size_t>(kStateCount)) {
            report(u.key, "stat list of " + std::to_string(u.stateList.size()) + " entries; eight zeros used",
                   false);
            u.stateList.assign(kStateCount, 0);
        }
        // The entry is kept. `AddAttack` will find no controller either and builds the body
        // without an Animator. An empty name is a valid choice and is not reported.
        if (!u.anim.empty() && !engine::AnimatorController::FromAssets(u.anim)) {
            report(u.key, "no animator controller '" + u.anim + "'; the body never swings", false);
        }
        // Clearing the name makes the later steps treat the unit as one without a skill class, so
        // neither values nor an icon are sought under the unknown name.
        if (!SkillRegistry::Has(u.skill)) {
            report(u.key, "unknown skill class '" + u.skill + "'; the base skill is used", true);
            u.skill.clear();
        }
        out.units.push_back(std::move(u));
    }
    return true;
}

// Empty until `RegisterAll` has succeeded once; `Load` on its own does not fill it.
const UnitTable& UnitTemplates::Table() {
    return Loaded().table;
}

// The file is read only when the path changes, but the templates are registered on every call, so
// the call also restores them after the prefab registry was cleared. The keys come back in table
// order, or as an empty list when the load fails.
std::vector<std::string> UnitTemplates::RegisterAll(const std::string& path) {
    LoadedTable& loaded = Loaded();
    if (loaded.path != path) {
        UnitTable table;
        // Loading into a local table keeps the previous table and path together when the new file
        // fails.
        if (!Load(table, path)) return {};
        loaded.table = std::move(table);
        loaded.path = path;
    }
    // Unit templates name their projectiles and effects: those come first.
    ShotTemplates::RegisterAll();
    SkillTemplates::RegisterAll();
    // Registered before the unit templates because each of them looks up the squad root by name
    // while it is built.
    engine::Prefabs::Register(kSquadRootName, [](GameObject& root) {
        root.SetTag("UnitSet");
        root.layer = engine::layers::kUnitSet;
        root.AddComponent<UnitSet>();
        root.AddComponent<engine::BoxCollider>()->center = Vec3{0, 1, 0};
    });
    std::vector<std::string> keys;
    // Prefab factories outlive this call: they share the loaded table.
    auto table = std::make_shared<const UnitTable>(loaded.table);
    for (const auto& def : table->units) {
        // The raw pointer leads into the vector of the shared copy. Capturing `table` beside it
        // keeps that vector alive for as long as the factory exists, even after another file has
        // been loaded.
        const UnitTemplateDef* d = &def;
        engine::Prefabs::Register(def.key, [table, d](GameObject& root) { BuildTemplate(root, *d, *table); });
        keys.push_back(def.key);
    }
    return keys;
}

// ---- Building one template ----------------------------------------------------------------------

void UnitTemplates::BuildTemplate(GameObject& root, const UnitTemplateDef& def, const UnitTable& table) {
    // Templates are copied, never placed: inactive, so that no copy step claims a cell.
    root.SetActive(false);
    root.name = def.key;
    root.layer = engine::layers::kPlayer;

    auto* info = root.AddComponent<HeroInfo>();
    info->unitKey = def.key;
    info->type = Groups().find(def.group)->second;
    info->unitGroup = engine::Prefabs::Get(kSquadRootName);

    auto* abil = root.AddComponent<HeroAbillity>();
    abil->unitType = UnitTypes().find(def.unitType)->second;
    abil->cool = def.cool;
    abil->magicBasicDmg = def.magicBasicDmg;
    abil->aoeFactor = def.aoeFactor;
    abil->passive = def.passive;
    abil->passiveValue = def.passiveValue;
    abil->unitSize = def.unitSize;
    // `Load` has made sure that this list has exactly `kStateCount` entries.
    abil->state = def.stateList;

    root.AddComponent<HeroItem>();
    root.AddComponent<HeroBuffAbillity>();
    auto* state = root.AddComponent<HeroStateControl>();
    state->findFirst = Preferences().find(def.findFirst)->second;
    state->isBig = def.isBig;
    state->isDetectFar = def.isDetectFar;
    state->heroOffset = ToVec3(def.heroOffset, Vec3{});
    auto* move = root.AddComponent<HeroMoveControl>();
    move->heroMoveType = Moves().find(def.move)->second;
    root.AddComponent<HeroSynergy>()->darkElfEffect = Template(def.darkElfEffect);
    // Every body carries a skill component; kinds without a skill class fight with the base.
    HeroSkill* skill = SkillRegistry::AddSkill(root, def.skill);
    // From here on `skill` is not null, which `Configure` and the icon step below depend on.
    if (!skill) {
        engine::Debug::LogError("Unit template '{}': unknown skill class '{}'; the base skill is used",
                                def.key, def.skill);
        skill = root.AddComponent<HeroSkill>();
    }

    // The body's collider, found by target search and picking.
    auto* body = root.AddComponent<engine::SphereCollider>();
    Vec3 size = ToVec3(def.visual.size, Vec3{0.6f, 1.2f, 0.6f});
    // The wider of x and z sets the radius: a size of (0.6, 1.2, 0.6) gives a radius of 0.3 with
    // the centre at 0.6. `flyHeight` is left out, so the collider of a flying body stays at ground
    // level under its drawing.
    body->radius = std::max(size.x, size.z) * 0.5f;
    body->center = Vec3{0, size.y * 0.5f, 0};

    GameObject* places = GameObject::Create("UnitPos", root.transform());
    if (const LayoutDef* layout = table.Layout(def.group)) {
        for (size_t i = 0; i < layout->places.size(); ++i) {
            // The second number of a place is z, not y: {1.5, -2} becomes (1.5, 0, -2).
            const auto& p = layout->places[i];
            GameObject* place = GameObject::Create("Pos" + std::to_string(i), places->transform());
            place->transform()->SetLocalPosition(Vec3{p[0], 0, p[1]});
        }
    }
    info->unitPosTemplate = places;

    // The figure of the art when the package is there, else a shape in the tribe's colour.
    GameObject* model = GameObject::Create("Model", root.transform());
    // Null when the art is not available or the figure table has no entry for this key; both cases
    // lead to the plain shape.
    const FigureDef* figure = engine::Art::Available() ? Figures::Table().Find(def.key) : nullptr;
    // This must come before the figure is attached, since the animator and the clip names read
    // below are made in this call.
    AddAttack(root, def, *model, size, !figure);
    auto* anim = root.GetComponent<engine::Animator>();
    auto* driver = root.GetComponent<AnimationContol>();
    // The null test comes first because the figure is dereferenced in the call. A figure that
    // cannot be attached falls back to the shape as well.
    if (!figure || !Figures::Attach(*model, root, *figure, anim ? anim->runtimeAnimatorController() : nullptr,
                                    driver ? driver->attackAnimNameList : std::vector<std::string>{},
                                    def.visual.flyHeight)) {
        auto* shape = model->AddComponent<engine::ShapeRenderer>();
        shape->kind = Shapes().find(def.visual.shape)->second;
        // `TribeColor` gives at least three parts, so only the alpha needs a test; a colour
        // without one is opaque.
        std::vector<float> c = table.TribeColor(def.visual.tribe);
        shape->color = engine::Color{c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.0f};
        shape->size = size;
        shape->glyph = def.visual.glyph;
        // Lifts only the drawing, as the model and the root keep their positions.
        shape->heightAboveGround = def.visual.flyHeight;
    } else {
        // The portrait is set only when the figure was attached; a body drawn as a shape leaves
        // `heroImg` alone.
        info->heroImg = Figures::Portrait(*figure);
    }
    // The skill's editor values last: its points and effect objects are children of the finished body.
    SkillTemplates::Configure(root, *skill, def.skill, def.key);
    // The skill's icon from the art, where the icon table names one.
    if (engine::Art::Available() && !def.skill.empty()) {
        // A skill class "Foo" is looked up as "IconSkillFoo". An empty answer leaves the skill's
        // icon unchanged.
        const std::string& image = IconTable::Table().ImageOf("IconSkill" + def.skill);
        if (!image.empty())
            skill->skillIcon =
                engine::Art::Get(image, {engine::ArtTeam::None, 128, engine::Color::white(), true});
    }
}

}  // namespace legion
