// TownContent: reading the town table and building the towns, their templates and their figures.
#include "content/town/TownContent.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "content/data/TableFile.h"
#include "content/town/TownArt.h"
#include "content/ui/LobbyStyle.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider.h"
#include "engine/visual/Lightmaps.h"
#include "engine/visual/ShapeRenderer.h"
#include "game/flow/LightmapConnection.h"
#include "game/flow/PeopleAnimation.h"
#include "game/flow/TownLook.h"
#include "game/flow/TownManager.h"
#include "game/flow/VillagerWalk.h"

namespace legion {

using engine::GameObject;
using engine::Vec3;

namespace {

// Reads the town table, drops the entries that cannot be used, and builds the scene objects of the
// towns. Load checks names against the maps below and the lengths of number lists, and Build and
// BuildTemplate rely on that when they call at(), index sizes or unwrap a motion. Build gives a
// town its ground, scenery, plots, slots, hidden templates and villagers; Figure and BuildTemplate
// make plain shapes first, and TownArt puts pictures in their place when it can. A town's number
// also serves as its lightmap index, through which its light colour reaches the parts.
constexpr const char* kController = "villager";

// The shape names a table may use. ShapeProblem tests against this map, so that AddShape's at()
// does not throw.
const std::map<std::string, engine::ShapeKind> kShapes = {
    {"Box", engine::ShapeKind::Box},           {"Sphere", engine::ShapeKind::Sphere},
    {"Disc", engine::ShapeKind::Disc},         {"Capsule", engine::ShapeKind::Capsule},
    {"Cylinder", engine::ShapeKind::Cylinder}, {"Quad", engine::ShapeKind::Quad},
    {"Diamond", engine::ShapeKind::Diamond}};

// Load refuses a kind whose reward or hero pool is missing from this map or the next one;
// BuildTemplate reads both with at().
const std::map<std::string, TownBuilding::RewardType> kRewards = {
    {"Gold", TownBuilding::RewardType::Gold},         {"Ruby", TownBuilding::RewardType::Ruby},
    {"Diamonds", TownBuilding::RewardType::Diamonds}, {"Steels", TownBuilding::RewardType::Steels},
    {"Hero", TownBuilding::RewardType::Hero},         {"Weapon", TownBuilding::RewardType::Weapon},
    {"Random", TownBuilding::RewardType::Random}};

const std::map<std::string, UnitPurchaseSeedType> kSeeds = {
    {"All", UnitPurchaseSeedType::All},
    {"BufferSlayer", UnitPurchaseSeedType::BufferSlayer},
    {"ShieldWarrior", UnitPurchaseSeedType::ShieldWarrior},
    {"FireFrostMage", UnitPurchaseSeedType::FireFrostMage},
    {"HammerKnight", UnitPurchaseSeedType::HammerKnight},
    {"ArcherMachine", UnitPurchaseSeedType::ArcherMachine}};

// PeopleAnimType by member name.
std::optional<PeopleAnimType> Motion(const std::string& name) {
    // The position in this list becomes the enum value, "Sawing" giving 2, so the names have to
    // stay in the order of PeopleAnimType.
    static const char* kNames[] = {"Digging", "Hammer",  "Sawing", "Strumming", "WaveHand",   "Clapping",
                                   "Wood",    "Farming", "UpHand", "Flying",    "LookAround", "Chop",
                                   "Fly2",    "Fly3",    "Sit",    "Dance1",    "Dance2",     "Nod",
                                   "Relex",   "Relex2",  "None"};
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
        if (name == kNames[i]) return static_cast<PeopleAnimType>(i);
    }
    // An unknown name differs from "None", which is a listed motion and stands for a building
    // without a worker.
    return std::nullopt;
}

// A list that is too short gives the zero vector instead of reading past its end.
Vec3 V3(const std::vector<float>& v) {
    return v.size() >= 3 ? Vec3{v[0], v[1], v[2]} : Vec3{};
}

engine::Color Rgb(const std::vector<float>& v) {
    // The fourth number is the alpha; with three numbers the colour is opaque.
    return v.size() >= 3 ? engine::Color{v[0], v[1], v[2], v.size() >= 4 ? v[3] : 1.0f}
                         : engine::Color::white();
}

// Stricter than Rgb, which would take the first four of five numbers: Load uses this test to
// refuse such a list.
bool IsColor(const std::vector<float>& v) {
    return v.size() == 3 || v.size() == 4;
}

// Why a shape cannot be used, or "".
std::string ShapeProblem(const TownShapeDef& s) {
    // Tests stop at the first problem, so a shape with several faults is logged with one reason.
    if (!kShapes.count(s.shape)) return "unknown shape '" + s.shape + "'";
    if (s.at.size() != 3 || s.size.size() != 3) return "'at' and 'size' need three numbers";
    if (!IsColor(s.color)) return "'color' needs three or four numbers";
    return "";
}

// Flat parts (paths, water, plots) are drawn a little above the ground from a point a little below
// it: drawn among the bodies, a far one is not covered by the town's ground (one large quad), and
// by depth it comes before a body standing at its own place.
constexpr float kFlatLift = 0.01f;

bool Flat(engine::ShapeKind kind) {
    return kind == engine::ShapeKind::Quad || kind == engine::ShapeKind::Disc;
}

engine::ShapeRenderer* AddShape(GameObject& go, const TownShapeDef& s, int light) {
    auto* r = go.AddComponent<engine::ShapeRenderer>();
    // Needs a shape that passed ShapeProblem, as an unknown name would throw here.
    r->kind = kShapes.at(s.shape);
    r->size = V3(s.size);
    r->color = Rgb(s.color);
    r->heightAboveGround = s.lift;
    if (Flat(r->kind)) {
        // Lowers the part from where it stands, so the caller has to place the object before
        // adding the shape. With a lift of 0 it moves to -0.01 and is drawn 0.02 above that, which
        // is 0.01 above the ground.
        go.transform()->SetLocalPosition(go.transform()->localPosition() - Vec3{0, kFlatLift, 0});
        r->heightAboveGround = s.lift + 2 * kFlatLift;
    }
    r->shadow = false;
    // An unlit part gets index -1 and so stays out of the town's light.
    r->lightmapIndex = s.unlit ? -1 : light;
    return r;
}

GameObject* Child(engine::Transform* parent, const std::string& name, Vec3 at = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    return go;
}

// A figure: the root carries the animator and the loop, the child "Body" the drawn capsule (and a
// head above it), which PeopleMotion moves.
GameObject* Figure(engine::Transform* parent, const std::string& name, PeopleAnimType motion,
                   engine::Color color, const std::vector<std::string>& gestures, float scale,
                   const TownArtFigureDef* art, int light) {
    GameObject* root = Child(parent, name);
    root->SetActive(false);  // its loop starts when the caller shows it
    auto* anim = root->AddComponent<engine::Animator>();
    // A missing controller is allowed: the animator then has none, and an art figure gets a
    // flipbook with just its standing frame.
    auto controller = engine::AnimatorController::FromAssets(kController);
    if (controller) anim->SetController(controller);
    GameObject* body = Child(root->transform(), "Body");
    auto* capsule = body->AddComponent<engine::ShapeRenderer>();
    capsule->kind = engine::ShapeKind::Capsule;
    // The scale goes into sizes and heights, not into the transforms. At 0.8 the capsule is 0.36
    // wide and 0.72 high, and the head is raised by 0.68.
    capsule->size = Vec3{0.45f, 0.9f, 0.45f} * scale;
    capsule->color = color;
    GameObject* head = Child(body->transform(), "Head");
    auto* sphere = head->AddComponent<engine::ShapeRenderer>();
    sphere->kind = engine::ShapeKind::Sphere;
    sphere->size = Vec3{0.36f, 0.36f, 0.36f} * scale;
    sphere->heightAboveGround = 0.85f * scale;
    sphere->shadow = false;
    sphere->color = {0.96f, 0.82f, 0.66f, 1};
    // With the art the figure is a peasant sprite instead (the motion still moves its body).
    if (art) TownArt::AttachFigure(*root, *body, *art, controller.get(), scale, light);
    // Comes after the art is attached; when that was refused, the capsule and the head stay
    // visible and are what this component moves.
    auto* motionLook = root->AddComponent<PeopleMotion>();
    motionLook->body = body->transform();
    // Taken while the body is still where it was built, before a motion has moved it.
    motionLook->rest = body->transform()->localPosition();
    auto* people = root->AddComponent<PeopleAnimation>();
    people->idleMotion = motion;
    people->triggerList = gestures;
    return root;
}

// Figure hands the light to the art sprite but not to its plain shapes; this covers both, on the
// figure and on its children.
void SetLight(GameObject& figure, int light) {
    for (engine::Renderer* r : figure.GetComponentsInChildren<engine::Renderer>(true))
        r->lightmapIndex = light;
}

}  // namespace

// ---- The table ----------------------------------------------------------------------------------

namespace {
// Shared by Preload and Load so that both describe the table with the same words.
constexpr const char* kTownTitle = "Town table";
constexpr const char* kTownKind = "a town table";
}  // namespace

void TownTable::Preload(const std::string& path) {
    PreloadTableFile<TownTable>(path, kTownTitle, kTownKind);
}

bool TownTable::Load(TownTable& out, const std::string& path) {
    // Filled on the side, so a file that cannot be read leaves `out` untouched.
    TownTable raw;
    if (!ReadTableFile(path, kTownTitle, kTownKind, raw)) return false;
    auto skip = [&path](const std::string& what, const std::string& why) {
        engine::Debug::LogWarning("Town table {}: {}: {}; skipped", path, what, why);
    };
    // Copies everything first, so single values need work only when they are bad; the three
    // cleared lists are refilled entry by entry.
    out = raw;
    out.kinds.clear();
    out.towns.clear();
    out.slots.clear();
    // A dropped slot closes the gap: when the second of three is bad, the third becomes slot 1,
    // and Build numbers its slots and plots by this shorter list.
    for (size_t i = 0; i < raw.slots.size(); ++i) {
        if (raw.slots[i].size() == 3) {
            out.slots.push_back(raw.slots[i]);
        } else {
            skip("slot " + std::to_string(i), "a place needs three numbers");
        }
    }
    if (raw.view.townCameraPos.size() != 3) {
        skip("view.townCameraPos", "a place needs three numbers; the default is used");
        out.view.townCameraPos = TownViewDef{}.townCameraPos;
    }
    // These places and colours return to their defaults without a log line.
    if (raw.townRoot.size() != 3) out.townRoot = TownTable{}.townRoot;
    if (raw.plot.size() != 3) out.plot = TownTable{}.plot;
    if (raw.workerAt.size() != 3) out.workerAt = TownTable{}.workerAt;
    if (!IsColor(raw.plotLit)) out.plotLit = TownTable{}.plotLit;
    if (!IsColor(raw.plotDim)) out.plotDim = TownTable{}.plotDim;
    std::set<std::string> keys;
    // The tests run in order and the first problem is the one logged. The key is recorded at the
    // second test, so an entry refused for a later reason still holds its key, and another entry
    // with that key counts as the second.
    for (const TownKindDef& k : raw.kinds) {
        std::string problem;
        if (k.key.empty())
            problem = "no key";
        else if (!keys.insert(k.key).second)
            problem = "a second entry of the kind";
        else if (!kRewards.count(k.reward))
            problem = "unknown reward '" + k.reward + "'";
        else if (!kSeeds.count(k.seed))
            problem = "unknown hero pool '" + k.seed + "'";
        else if (!Motion(k.worker))
            problem = "unknown worker action '" + k.worker + "'";
        else if (std::string s = ShapeProblem(k.body); !s.empty())
            problem = "body: " + s;
        else if (std::string r = ShapeProblem(k.roof); !r.empty())
            problem = "roof: " + r;
        if (!problem.empty()) {
            skip("kind '" + k.key + "'", problem);
            continue;
        }
        out.kinds.push_back(k);
    }
    // Collected from the accepted kinds, since `keys` also holds those of refused ones.
    std::set<std::string> usable;
    for (const TownKindDef& k : out.kinds) usable.insert(k.key);
    std::set<int> indices;
    for (const TownDef& t : raw.towns) {
        std::string what = "town " + std::to_string(t.index);
        // A town cannot do without its hall, because Build looks it up with at(); one with an
        // unusable hall is dropped whole.
        if (!usable.count(t.hall)) {
            skip(what, "its hall kind '" + t.hall + "' is not in the kinds");
            continue;
        }
        // The number becomes a position in the list of towns, so it must be 0 or more and unique.
        // A town dropped for its hall has not claimed its number.
        if (t.index < 0 || !indices.insert(t.index).second) {
            skip(what, "a town number below 0 or given twice");
            continue;
        }
        TownDef town = t;
        town.kinds.clear();
        for (const std::string& k : t.kinds) {
            // An unusable kind costs the town that one building; the rest of the town stays.
            if (usable.count(k)) {
                town.kinds.push_back(k);
            } else {
                skip(what + " kind '" + k + "'", "not in the kinds");
            }
        }
        town.scenery.clear();
        for (size_t i = 0; i < t.scenery.size(); ++i) {
            if (std::string s = ShapeProblem(t.scenery[i]); !s.empty()) {
                skip(what + " scenery " + std::to_string(i), s);
                continue;
            }
            town.scenery.push_back(t.scenery[i]);
        }
        town.villagers.clear();
        for (size_t i = 0; i < t.villagers.size(); ++i) {
            TownVillagerDef v = t.villagers[i];
            // Bad waypoints go first, so a villager is dropped only when no point is left: with
            // one bad point out of three it walks the other two.
            std::erase_if(v.path, [](const std::vector<float>& p) { return p.size() != 3; });
            if (!Motion(v.motion) || v.path.empty() || !IsColor(v.color)) {
                skip(what + " villager " + std::to_string(i), "unknown action, no waypoint or a bad colour");
                continue;
            }
            town.villagers.push_back(v);
        }
        // A bad ground or light colour does not drop the town; it takes the default.
        if (!IsColor(town.ground)) town.ground = TownDef{}.ground;
        if (!IsColor(town.light)) town.light = TownDef{}.light;
        out.towns.push_back(town);
    }
    // Puts the towns in the order of their numbers whatever their order in the file. The numbers
    // are unique here, so there are no ties.
    std::sort(out.towns.begin(), out.towns.end(),
              [](const TownDef& a, const TownDef& b) { return a.index < b.index; });
    return true;
}

// ---- The towns ----------------------------------------------------------------------------------

std::shared_ptr<engine::Sprite> TownContent::KindIcon(const TownKindDef& kind) {
    // Uses the body's colour and the glyph that is also written on the roof, so icon and building
    // can be matched by eye.
    return lobbystyle::Icon("IconBuilding" + kind.key, engine::SpriteShape::RoundedRect, Rgb(kind.body.color),
                            kind.glyph);
}

GameObject* TownContent::BuildTemplate(const TownTable& table, const TownKindDef& kind, int townIdx,
                                       engine::Transform* parent, GameObject* rewardPanel,
                                       GameObject* worker) {
    GameObject* root = Child(parent, "Building" + kind.key);
    // Switched off before the components are added, as this is a pattern to copy and not a
    // building in use.
    root->SetActive(false);
    root->layer = engine::layers::kBuilding;
    auto* building = root->AddComponent<TownBuilding>();
    building->keyBuilding = kind.key;
    // Both lookups need a kind that Load accepted; an unknown name would throw.
    building->rewardType = kRewards.at(kind.reward);
    building->seedType = kSeeds.at(kind.seed);
    building->img = KindIcon(kind);
    building->rewardPanel = rewardPanel;
    // The tap area, on the layer the drag input asks for buildings.
    float reach = std::max(kind.body.size[0], kind.body.size[2]) * 0.6f;
    auto* collider = root->AddComponent<engine::SphereCollider>();
    collider->center = Vec3{0, 1, 0};
    // 0.6 of the longer ground side: a body of 4 by 3 gets a radius of 2.4, a little past its own
    // half width of 2.
    collider->radius = reach;
    // Body and roof; the grade on a plate in front; the mark over a waiting reward.
    GameObject* body = Child(root->transform(), "Body");
    auto* bodyShape = AddShape(*body, kind.body, townIdx);
    // The initials ride on the roof, which is drawn over the body's top.
    GameObject* roof = Child(root->transform(), "Roof");
    auto* roofShape = AddShape(*roof, kind.roof, townIdx);
    // Replaces the height AddShape set from the roof's own lift: the roof starts where the body
    // ends, at 2.5 for a body 2.5 high.
    roofShape->heightAboveGround = kind.body.size[1];
    roofShape->glyph = kind.glyph;
    roofShape->glyphColor = engine::Color::white();
    // The plate's centre lies 0.6 in front of the body's front edge: for a depth of 3 that is z =
    // 2.1.
    GameObject* grade = Child(root->transform(), "Grade", {0, 0, kind.body.size[2] * 0.5f + 0.6f});
    auto* gradeShape = grade->AddComponent<engine::ShapeRenderer>();
    gradeShape->kind = engine::ShapeKind::Disc;
    gradeShape->size = {0.9f, 0.02f, 0.9f};
    gradeShape->heightAboveGround = 2 * kFlatLift;
    gradeShape->shadow = false;
    gradeShape->color = {0.14f, 0.17f, 0.26f, 1};
    gradeShape->glyph = "1";
    gradeShape->glyphColor = {1.0f, 0.84f, 0.36f, 1};
    gradeShape->lightmapIndex = townIdx;
    GameObject* mark = Child(root->transform(), "Mark");
    auto* markShape = mark->AddComponent<engine::ShapeRenderer>();
    markShape->kind = engine::ShapeKind::Diamond;
    markShape->size = {0.9f, 1.1f, 0.9f};
    markShape->color = {0.92f, 0.22f, 0.22f, 1};
    markShape->glyph = "!";
    markShape->shadow = false;
    // Starts hidden; the look below receives the renderer and can show it.
    markShape->visible = false;
    auto* look = root->AddComponent<TownBuildingLook>();
    look->body = bodyShape;
    look->roof = roofShape;
    look->grade = gradeShape;
    look->mark = markShape;
    look->baseHeight = kind.body.size[1];
    look->step = table.gradeStep;
    // The answer is not needed: without pictures the look keeps working with the body and roof
    // shapes set above.
    TownArt::AttachBuilding(*root, kind.key, *look, townIdx);
    // A kind without a worker gets neither a stand nor a figure, and both fields keep their
    // initial values.
    if (worker) {
        GameObject* stand = Child(root->transform(), "Worker", V3(table.workerAt));
        building->peopleTrans = stand->transform();
        // The figure may be shared with other templates of the town and is not a child of this
        // one.
        building->peopleObj = worker;
    }
    return root;
}

TownObjects TownContent::Build(const TownTable& table, GameObject* rewardPanel) {
    TownObjects out;
    out.root = GameObject::Create("Towns");
    out.root->transform()->SetPosition(V3(table.townRoot));
    // Points into `table`, which stays unchanged during this call. Both the hall and the building
    // lists are looked up here by key.
    std::map<std::string, const TownKindDef*> kinds;
    for (const TownKindDef& k : table.kinds) kinds[k.key] = &k;
    for (const TownDef& def : table.towns) {
        const int t = def.index;
        engine::LightmapSettings::SetTint(t, Rgb(def.light));
        // The towns stand at one and the same local position, so their parts would overlap if
        // shown together; the objects collected in disableList are what keeps them apart.
        GameObject* townObj =
            Child(out.root->transform(), "Town" + std::to_string(t), TownManager::kTownLocalPos);
        auto* town = townObj->AddComponent<Town>();
        town->curTownIdx = t;
        // The ground, the scenery, the plots and the villagers show with the town only.
        GameObject* ground = Child(townObj->transform(), "Ground", {0, 0, -1});
        auto* groundShape = ground->AddComponent<engine::ShapeRenderer>();
        groundShape->kind = engine::ShapeKind::Quad;
        groundShape->size = {34, 0.02f, 20};
        groundShape->color = Rgb(def.ground);
        // Keeps the ground under the plots, which use -1.
        groundShape->sortingOrder = -2;
        groundShape->lightmapIndex = t;
        // Takes half of the ground's size, 17 by 10, and leaves the height as it was, so resizing
        // the ground also resizes the sight area.
        town->sightHalfExtents = {groundShape->size.x * 0.5f, town->sightHalfExtents.y,
                                  groundShape->size.z * 0.5f};
        // Raised by its own half height, the sight volume rests on y = 0; the -1 follows the
        // ground's offset.
        town->sightCentre = {0, town->sightHalfExtents.y, -1};
        town->disableList.emplace_back(ground);
        GameObject* scenery = Child(townObj->transform(), "Scenery");
        for (size_t i = 0; i < def.scenery.size(); ++i) {
            const TownShapeDef& s = def.scenery[i];
            // Child places the part before AddShape runs, which the lowering of flat shapes
            // depends on.
            AddShape(*Child(scenery->transform(), "Part" + std::to_string(i), V3(s.at)), s, t);
        }
        town->disableList.emplace_back(scenery);
        GameObject* plots = Child(townObj->transform(), "Plots");
        auto* plotLook = townObj->AddComponent<TownPlotLook>();
        plotLook->town = town;
        plotLook->lit = Rgb(table.plotLit);
        plotLook->dim = Rgb(table.plotDim);
        town->disableList.emplace_back(plots);
        for (size_t s = 0; s < table.slots.size(); ++s) {
            Vec3 at = V3(table.slots[s]);
            // Slots hang from the town itself and not from "Plots", so hiding the plots does not
            // switch them off.
            GameObject* slot = Child(townObj->transform(), "Slot" + std::to_string(s), at);
            // Grid cells and plot quads are added in the same loop, so entry `s` of townGrid and
            // of the plot look belong together.
            town->townGrid.emplace_back(slot->AddComponent<TownGrid>());
            GameObject* plot =
                Child(plots->transform(), "Plot" + std::to_string(s), at - Vec3{0, kFlatLift, 0});
            auto* quad = plot->AddComponent<engine::ShapeRenderer>();
            quad->kind = engine::ShapeKind::Quad;
            quad->size = V3(table.plot);
            // The same lowering and raising as for flat shapes in AddShape: 0.01 down and 0.02 up
            // leaves the plot 0.01 above the ground.
            quad->heightAboveGround = 2 * kFlatLift;
            quad->shadow = false;
            quad->sortingOrder = -1;
            quad->lightmapIndex = t;
            plotLook->plots.emplace_back(quad);
        }
        // Templates and the worker figures they place, out of sight.
        GameObject* templates = Child(townObj->transform(), "Templates");
        templates->SetActive(false);
        // One figure per worker action and town: two kinds that both use "Hammer" share a single
        // one.
        std::map<std::string, GameObject*> workers;
        auto workerFor = [&](const TownKindDef& k) -> GameObject* {
            PeopleAnimType motion = *Motion(k.worker);
            // No figure is made, and BuildTemplate then leaves out the stand.
            if (motion == PeopleAnimType::None) return nullptr;
            // The reference makes the first request create an empty entry and fill it in place;
            // later requests find the figure there.
            GameObject*& w = workers[k.worker];
            if (!w) {
                w = Figure(templates->transform(), "Worker" + k.worker, motion, {0.55f, 0.42f, 0.30f, 1},
                           table.gestures, 0.8f, TownArt::Table().Worker(k.worker), t);
                // Needed for the capsule and the head, which Figure leaves without the town's
                // light.
                SetLight(*w, t);
            }
            return w;
        };
        const TownKindDef& hall = *kinds.at(def.hall);
        // The hall is kept apart from townBuildings, which follows the order of the town's own
        // list of kinds.
        town->hall = BuildTemplate(table, hall, t, templates->transform(), rewardPanel, workerFor(hall));
        for (const std::string& key : def.kinds) {
            const TownKindDef& k = *kinds.at(key);
            town->townBuildings.emplace_back(
                BuildTemplate(table, k, t, templates->transform(), rewardPanel, workerFor(k)));
        }
        // Villagers walk their rounds while the town shows; they take the ground's light.
        GameObject* villagers = Child(townObj->transform(), "Villagers");
        for (size_t i = 0; i < def.villagers.size(); ++i) {
            const TownVillagerDef& v = def.villagers[i];
            GameObject* figure =
                Figure(villagers->transform(), "Villager" + std::to_string(i), *Motion(v.motion),
                       Rgb(v.color), table.gestures, 1.0f, TownArt::Table().Villager(i), t);
            // Starts on the first waypoint, which exists because Load drops villagers without one.
            figure->transform()->SetLocalPosition(V3(v.path.front()));
            auto* walk = figure->AddComponent<VillagerWalk>();
            for (const std::vector<float>& p : v.path) walk->waypoints.push_back(V3(p));
            // Already standing on point 0, the villager heads for point 1; with a single waypoint
            // the target is the place where it stands.
            walk->next = v.path.size() > 1 ? 1 : 0;
            for (engine::Renderer* r : figure->GetComponentsInChildren<engine::Renderer>(true))
                r->gameObject()->AddComponent<LoadLightMap>()->oriPrefeb = ground;
            // Figure returns its root switched off. It is shown last, when the start place, the
            // waypoints and the light source are set.
            figure->SetActive(true);
        }
        town->disableList.emplace_back(villagers);
        // Grows the list to reach the number and fills gaps with null: towns 0 and 2 give three
        // entries with null in the middle, so readers of the list have to expect null.
        if (static_cast<size_t>(t) >= out.towns.size()) out.towns.resize(static_cast<size_t>(t) + 1, nullptr);
        out.towns[static_cast<size_t>(t)] = town;
    }
    return out;
}

}  // namespace legion
