// TownArt: reading the town's picture table and drawing buildings and town figures with the art.
#include "content/town/TownArt.h"

#include <algorithm>
#include <set>

#include "content/data/SharedFlipbook.h"
#include "content/data/TableFile.h"
#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "engine/json/Json.h"
#include "engine/visual/Art.h"
#include "engine/visual/ShapeRenderer.h"

namespace legion {

using engine::ArtImage;
using engine::ArtLook;
using engine::ArtTeam;
using engine::FlipbookClip;
using engine::FlipbookFrame;

namespace {

// Turns the town's picture table into sprites on building templates and flipbooks on town figures.
// Load filters what it reads, so that worker, villager and default entries name listed figures;
// Table keeps that result and both Attach methods draw from it. Each Attach method tests for the
// art before it changes an object and returns false without it, which leaves the caller's plain
// shapes in view. MakeFlipbook stores frames under the controller's clip names, the link between
// the animator and the pictures.
constexpr const char* kIdle = "Idle";
constexpr const char* kWalk = "Walk";
constexpr float kHop = 0.08f;  // world units a walking figure rises per step (the art has no walk)

// A list with fewer than three numbers gives white, which leaves a picture untinted. Alpha is
// fixed at 1, and a fourth number is ignored.
engine::Color Rgb(const std::vector<float>& v) {
    return v.size() >= 3 ? engine::Color{v[0], v[1], v[2], 1} : engine::Color::white();
}

// Town figures wear the player's colours.
FlipbookFrame Frame(const std::string& name, float start, float lift = 0) {
    FlipbookFrame f;
    f.look[0] = ArtImage(name, ArtLook{ArtTeam::Player, 0, engine::Color::white()});
    // Both looks hold the same image, so the figure appears the same whichever of the two is
    // drawn.
    f.look[1] = f.look[0];
    f.start = start;
    f.lift = lift;
    return f;
}

// `names` spread evenly over the clip (the stand alone when there are none).
FlipbookClip Spread(const std::vector<std::string>& names, const std::string& stand, float length) {
    FlipbookClip c;
    // Handled first, since the step below divides by the number of names.
    if (names.empty()) {
        c.frames.push_back(Frame(stand, 0));
        return c;
    }
    // Three names over a clip of 1.2 seconds start at 0, 0.4 and 0.8.
    float step = length / static_cast<float>(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        c.frames.push_back(Frame(names[i], step * static_cast<float>(i)));
    return c;
}

// Two hops per walk cycle on the standing frame.
FlipbookClip Hops(const std::string& stand, float length) {
    FlipbookClip c;
    // A clip of 1 second gets frames at 0, 0.25, 0.5 and 0.75; the odd ones are lifted by kHop,
    // which makes the two hops.
    for (int i = 0; i < 4; ++i) c.frames.push_back(Frame(stand, length * 0.25f * i, i % 2 ? kHop : 0));
    return c;
}

// Gives the first reason to refuse the entry; an empty string means it can be used.
std::string BuildingProblem(const TownArtBuildingDef& b) {
    if (b.kind.empty()) return "no kind";
    if (b.grades.empty()) return "no picture";
    // Written as a negation so that a NaN is refused too; `width <= 0` would let it through.
    if (!(b.width > 0)) return "a width that is not above 0";
    return "";
}

std::string FigureProblem(const TownArtFigureDef& f) {
    if (f.name.empty()) return "no name";
    if (f.stand.empty()) return "no standing frame";
    return "";
}

}  // namespace

const TownArtBuildingDef* TownArtTable::Building(const std::string& kind) const {
    // The result points into the table's own list, so it holds only as long as that list is
    // unchanged.
    auto it = std::find_if(buildings.begin(), buildings.end(), [&](const auto& b) { return b.kind == kind; });
    return it != buildings.end() ? &*it : nullptr;
}

const TownArtFigureDef* TownArtTable::Figure(const std::string& name) const {
    auto it = std::find_if(figures.begin(), figures.end(), [&](const auto& f) { return f.name == name; });
    return it != figures.end() ? &*it : nullptr;
}

const TownArtFigureDef* TownArtTable::Worker(const std::string& action) const {
    auto it = std::find_if(workers.begin(), workers.end(), [&](const auto& w) { return w.action == action; });
    // In a loaded table an empty defaultFigure matches nothing, because Load admits no figure
    // without a name, and the result is then nullptr.
    return Figure(it != workers.end() ? it->figure : defaultFigure);
}

const TownArtFigureDef* TownArtTable::Villager(size_t i) const {
    // With three names, villager 4 takes entry 4 % 3 = 1, the second name. The empty test also
    // keeps the remainder from dividing by zero.
    return villagers.empty() ? nullptr : Figure(villagers[i % villagers.size()]);
}

std::string TownArt::DefaultPath() {
    return engine::Assets::Path("town_art.json");
}

bool TownArt::Load(TownArtTable& out, const std::string& path) {
    // Read into a separate table so that `out` stays as it was when the file cannot be read.
    TownArtTable raw;
    if (!ReadTableFile(path, "Town art table", "a town art table", raw, false))
        return false;  // kept by Table()
    auto skip = [&path](const std::string& what, const std::string& why) {
        engine::Debug::LogWarning("Town art table {}: {}: {}; skipped", path, what, why);
    };
    out = raw;
    // A bad number falls back to the default of a fresh table: 0 grades per picture becomes 3.
    if (raw.gradesPerPicture < 1) out.gradesPerPicture = TownArtTable{}.gradesPerPicture;
    if (!(raw.unitsPerPixel > 0)) out.unitsPerPixel = TownArtTable{}.unitsPerPixel;
    // The copy above brought over the single values; the lists start empty and take back only the
    // entries that pass.
    out.buildings.clear();
    out.figures.clear();
    out.workers.clear();
    out.villagers.clear();
    std::set<std::string> kinds, names;
    for (const TownArtBuildingDef& b : raw.buildings) {
        std::string problem = BuildingProblem(b);
        // The kind is recorded only for an entry without a problem, so a broken first entry does
        // not block a good later one. Of two good ones the first wins.
        if (problem.empty() && !kinds.insert(b.kind).second) problem = "a second entry of the kind";
        if (!problem.empty()) {
            skip("building '" + b.kind + "'", problem);
            continue;
        }
        out.buildings.push_back(b);
    }
    // Figures come before workers, villagers and the default, which are checked against the names
    // accepted here.
    for (const TownArtFigureDef& f : raw.figures) {
        std::string problem = FigureProblem(f);
        if (problem.empty() && !names.insert(f.name).second) problem = "a second entry of the name";
        if (!problem.empty()) {
            skip("figure '" + f.name + "'", problem);
            continue;
        }
        out.figures.push_back(f);
    }
    // Dropping a worker with an unknown figure makes its action unlisted, so Worker answers with
    // the default figure for it.
    for (const TownArtWorkerDef& w : raw.workers) {
        if (!names.count(w.figure)) {
            skip("worker '" + w.action + "'", "no figure '" + w.figure + "'");
            continue;
        }
        out.workers.push_back(w);
    }
    // A dropped name closes the gap: of A, an unknown name and B, villager 1 gets B.
    for (const std::string& v : raw.villagers) {
        if (!names.count(v)) {
            skip("villager", "no figure '" + v + "'");
            continue;
        }
        out.villagers.push_back(v);
    }
    if (!out.defaultFigure.empty() && !names.count(out.defaultFigure)) {
        skip("defaultFigure", "no figure '" + out.defaultFigure + "'");
        out.defaultFigure.clear();
    }
    return true;
}

const TownArtTable& TownArt::Table() {
    return KeptTable<TownArtTable>(DefaultPath(), &TownArt::Load);
}

void TownArt::Preload() {
    PreloadKeptTable<TownArtTable>(DefaultPath(), &TownArt::Load);
}

bool TownArt::AttachBuilding(engine::GameObject& root, const std::string& kind, TownBuildingLook& look,
                             int light) {
    const TownArtTable& table = Table();
    const TownArtBuildingDef* def = table.Building(kind);
    if (!def || !engine::Art::Available()) return false;
    std::vector<std::shared_ptr<engine::Sprite>> pictures;
    // Names the art lacks are passed over; the others keep their order, lowest grade first.
    for (const std::string& name : def->grades) {
        if (engine::Art::Has(name))
            pictures.push_back(engine::Art::Get(name, {ArtTeam::None, 0, Rgb(def->tint), true}));
    }
    // Decided before the child is created, so a refused building keeps its template unchanged.
    if (pictures.empty()) return false;
    engine::GameObject* picture = engine::GameObject::Create("Picture", root.transform());
    auto* r = picture->AddComponent<engine::SpriteRenderer>();
    // The first picture is taken here, before the list is moved into `look` below.
    r->sprite = pictures.front();
    r->lightmapIndex = light;
    look.picture = r;
    look.pictures = std::move(pictures);
    look.gradesPerPicture = table.gradesPerPicture;
    look.pictureWidth = def->width;
    look.pictureGrowth = table.growth;
    look.growthGrades = table.growthGrades;
    return true;
}

std::shared_ptr<engine::Flipbook> TownArt::MakeFlipbook(const TownArtFigureDef& fig,
                                                        const engine::AnimatorController* controller,
                                                        const std::vector<std::string>& workClips) {
    auto book = std::make_shared<engine::Flipbook>();
    // The standing frame covers clips without an entry; without a controller it is all the book
    // holds.
    book->fallback.frames.push_back(Frame(fig.stand, 0));
    if (!controller) return book;
    for (const engine::AnimationClip& clip : controller->animationClips) {
        const std::string& n = clip.name;
        // Idle and Walk are tested before the work clips, so naming either in workClips changes
        // nothing.
        if (n == kIdle) {
            book->clips[n] = Spread(fig.idle, fig.stand, clip.length);
        } else if (n == kWalk) {
            book->clips[n] = Hops(fig.stand, clip.length);
        } else if (std::find(workClips.begin(), workClips.end(), n) != workClips.end()) {
            book->clips[n] = Spread(fig.work, fig.stand, clip.length);
        } else {
            book->clips[n] = Spread(fig.gesture, fig.stand, clip.length);
        }
    }
    return book;
}

namespace {

// Only the clips' names and lengths time a town figure's frames.
bool SameTiming(const std::vector<engine::AnimationClip>& a, const std::vector<engine::AnimationClip>& b) {
    // Passing both ends makes lists of different length unequal. The order of the clips counts as
    // well.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.name == y.name && x.length == y.length; });
}

}  // namespace

bool TownArt::AttachFigure(engine::GameObject& root, engine::GameObject& body, const TownArtFigureDef& fig,
                           const engine::AnimatorController* controller, float scale, int light) {
    if (!engine::Art::Available() || !engine::Art::Has(fig.stand)) return false;
    const TownArtTable& table = Table();
    // The shapes are hidden rather than removed, and the sprite goes on the same body, so moving
    // the body still moves what is seen.
    for (engine::ShapeRenderer* s : body.GetComponentsInChildren<engine::ShapeRenderer>(true))
        s->visible = false;
    auto* r = body.AddComponent<engine::SpriteRenderer>();
    r->flipbook = SharedFlipbook(fig, controller, table.workClips, SameTiming, TownArt::MakeFlipbook);
    // The animator sits on the root, not on the body, and has to be added before this call.
    r->animator = root.GetComponent<engine::Animator>();
    r->unitsPerPixel = table.unitsPerPixel * scale;
    r->groundPixels = table.ground;
    r->turnWithForward = true;
    r->lightmapIndex = light;
    return true;
}

}  // namespace legion
