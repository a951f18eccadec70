// SkillTemplates: reading the skill files, building their visuals and setting a template's skill values.
#include "content/battle/SkillTemplates.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/WorkerPool.h"
#include "engine/fx/LineRenderer.h"
#include "engine/json/Json.h"
#include "engine/visual/ShapeRenderer.h"
#include "game/skills/HeroSkill.h"
#include "game/skills/LaserBeam.h"
#include "game/skills/SkillEditorValues.h"
#include "game/skills/SkillRegistry.h"

namespace legion {

using engine::GameObject;
using engine::Vec3;
using engine::json::Node;

namespace {

// Loads a folder of skill files and applies them in two ways: their visuals become prefab
// factories, and their values are written into skill components. RegisterAll fills the
// process-wide Loaded store, taking the result of an earlier Preload if it was for the same
// folder, and registers the visuals. Configure then finds the class's file in that store and lets
// the skill visit its values, first the class's and then those of the kind. RegisterAll must
// therefore run before Configure, which otherwise finds no files and changes nothing. Bad entries
// are reported and skipped one by one, so the rest of a file still counts.
const std::map<std::string, engine::ShapeKind, std::less<>>& Shapes() {
    using S = engine::ShapeKind;
    // Load may run on a worker while another thread builds visuals. The language guarantees that a
    // local static is initialised once even then, and the map is only read afterwards.
    static const std::map<std::string, S, std::less<>> t{{"Box", S::Box},           {"Sphere", S::Sphere},
                                                         {"Disc", S::Disc},         {"Capsule", S::Capsule},
                                                         {"Cylinder", S::Cylinder}, {"Diamond", S::Diamond}};
    return t;
}

// The fallback replaces the whole colour when fewer than three numbers are given. With exactly
// three, the alpha is 1.
engine::Color ToColor(const std::vector<float>& c, engine::Color fallback = engine::Color::white()) {
    if (c.size() < 3) return fallback;
    return engine::Color{c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.0f};
}

Vec3 ToVec3(const std::vector<float>& v, Vec3 fallback) {
    return v.size() >= 3 ? Vec3{v[0], v[1], v[2]} : fallback;
}

// Logs each message under its file's name and also appends it to the caller's list, if there is
// one. The list is not owned and must outlive the reporter and its copies.
class Reporter {
  public:
    Reporter(std::string file, std::vector<SkillTableProblem>* problems)
        : file_(std::move(file)), out_(problems) {}
    void operator()(const std::string& message) const {
        engine::Debug::LogError("Skill table {}: {}", file_, message);
        if (out_) out_->push_back({file_, message});
    }

  private:
    std::string file_;
    std::vector<SkillTableProblem>* out_;
};

// Returns an empty text for a usable visual. The shape is checked only for the kind Shape, the one
// case where BuildVisual looks it up.
std::string VisualProblem(const SkillVisualDef& v) {
    if (v.name.empty()) return "a visual without a name";
    if (v.kind != "Shape" && v.kind != "Particles" && v.kind != "Beam")
        return "visual '" + v.name + "': unknown kind '" + v.kind + "'";
    if (v.kind == "Shape" && !Shapes().count(v.shape))
        return "visual '" + v.name + "': unknown shape '" + v.shape + "'";
    return {};
}

// One [field, value] pair; false when it is not one.
bool ReadValue(Node pair, SkillValue& out, std::string& error) {
    if (!pair.IsArray() || pair.Size() != 2) {
        error = "a value that is not a [field, value] pair";
        return false;
    }
    if (!pair.At(0).AsString(out.field, error)) return false;
    Node v = pair.At(1);
    switch (v.kind()) {
        case Node::Kind::String:
            out.kind = SkillValue::Kind::Text;
            return v.AsString(out.text, error);
        // Whole and fractional numbers are both kept as a double; the slot's type decides the
        // conversion later, in TableValues.
        case Node::Kind::Integer:
        case Node::Kind::Float:
            out.kind = SkillValue::Kind::Number;
            return v.AsDouble(out.number, error);
        case Node::Kind::Array: {
            // The first element decides the type of the whole list, and one element that cannot be
            // read as that type fails the pair. An empty list has no first element and counts as
            // numbers; Take allows for that.
            bool texts = v.Size() > 0 && v.At(0).kind() == Node::Kind::String;
            out.kind = texts ? SkillValue::Kind::Texts : SkillValue::Kind::Numbers;
            for (size_t i = 0; i < v.Size(); ++i) {
                if (texts) {
                    std::string s;
                    if (!v.At(i).AsString(s, error)) return false;
                    out.texts.push_back(std::move(s));
                } else {
                    double d = 0;
                    if (!v.At(i).AsDouble(d, error)) return false;
                    out.numbers.push_back(static_cast<float>(d));
                }
            }
            return true;
        }
        default:
            error = "field '" + out.field + "': a value that is no text, number or list";
            return false;
    }
}

// Each value starts fresh, so what a failed pair had already filled in is dropped with it. The
// index in the message counts from 0.
std::vector<SkillValue> ReadValues(Node list, const Reporter& report) {
    std::vector<SkillValue> out;
    for (size_t i = 0; i < list.Size(); ++i) {
        SkillValue v;
        std::string error;
        if (ReadValue(list.At(i), v, error)) {
            out.push_back(std::move(v));
        } else {
            report("value " + std::to_string(i) + ": " + error + "; skipped");
        }
    }
    return out;
}

// Returns false only when the whole file is unusable: no JSON object, or no known class. Bad
// visuals, values and kind entries are reported and left out, and the result is still true.
bool ReadFile(const std::string& path, SkillTableFile& out, const Reporter& report) {
    // A file that cannot be read is an empty text: no skill table.
    std::string text;
    engine::Assets::ReadText(path, text);
    std::string error;
    auto doc = engine::json::JsonDocument::Parse(text, &error);
    if (!doc || !doc->Root().IsObject()) {
        report("not a skill table" + (error.empty() ? "" : ": " + error));
        return false;
    }
    out.path = path;
    out.className = doc->GetString("class");
    // An empty class name is refused whatever the registry answers for it.
    if (!SkillRegistry::Has(out.className) || out.className.empty()) {
        report("no skill class '" + out.className + "'; the file is skipped");
        return false;
    }
    Node visuals = doc->Root().Member("visuals");
    engine::json::ReadOptions opts;
    opts.context = path;
    for (size_t i = 0; i < visuals.Size(); ++i) {
        SkillVisualDef v;
        engine::json::ReadNode(visuals.At(i), v, opts);
        if (std::string problem = VisualProblem(v); !problem.empty()) {
            report(problem + "; skipped");
            continue;
        }
        out.visuals.push_back(std::move(v));
    }
    out.values = ReadValues(doc->Root().Member("values"), report);
    Node kinds = doc->Root().Member("kinds");
    for (size_t i = 0; i < kinds.Size(); ++i) {
        SkillTableFile::KindValues k;
        std::string keyError;
        // The key must not be empty, so Configure with an empty kindKey applies only the class's
        // values.
        if (!kinds.At(i).Member("key").AsString(k.key, keyError) || k.key.empty()) {
            report("kind entry " + std::to_string(i) + " without a key; skipped");
            continue;
        }
        k.values = ReadValues(kinds.At(i).Member("values"), report);
        out.kinds.push_back(std::move(k));
    }
    return true;
}

void BuildVisual(GameObject& root, const SkillVisualDef& v) {
    root.name = v.name;
    if (v.kind == "Particles") {
        // Particle visuals share the builder of the projectile table's effects, which also names
        // the root after the particle definition.
        ShotTemplates::BuildEffect(root, v.particles);
        return;
    }
    if (v.kind == "Beam") {
        auto* line = root.AddComponent<engine::LineRenderer>();
        engine::Color c = ToColor(v.color);
        line->startColor = c;
        // Without an end colour the beam fades to half its starting alpha: 1 becomes 0.5 and 0.4
        // becomes 0.2.
        line->endColor = ToColor(v.endColor, c.WithAlpha(c.a * 0.5f));
        line->startWidth = v.width;
        line->endWidth = v.endWidth;
        line->useWorldSpace = true;
        root.AddComponent<LaserBeam>();
        return;
    }
    // The shape sits on a child, so its offset survives when the root is moved.
    GameObject* body = GameObject::Create("Shape", root.transform());
    body->transform()->SetLocalPosition(ToVec3(v.offset, Vec3{}));
    auto* shape = body->AddComponent<engine::ShapeRenderer>();
    // Dereferenced without a check: ReadFile has dropped visuals whose shape is not in the map.
    shape->kind = Shapes().find(v.shape)->second;
    shape->size = ToVec3(v.size, Vec3{1, 1, 1});
    shape->color = ToColor(v.color);
    shape->shadow = false;
}

// The visitor over one list of values: each slot takes the value of its field, and the values no slot
// asked for are reported afterwards.
class TableValues : public SkillEditorValues {
  public:
    // The values are held by reference and must outlive the visitor. used_ runs parallel to them,
    // one flag per entry.
    TableValues(GameObject& root, const std::vector<SkillValue>& values, Reporter report)
        : root_(root), values_(values), report_(std::move(report)), used_(values.size(), false) {}

    // The prefab must already be registered when this runs. An unknown name is reported and the
    // slot keeps its earlier value.
    void Template(std::string_view field, const engine::Prefab*& slot) override {
        if (const SkillValue* v = Take(field, SkillValue::Kind::Text)) {
            if (const engine::Prefab* p = engine::Prefabs::Get(v->text)) {
                slot = p;
            } else {
                report_(std::string(field) + ": no template '" + v->text + "'");
            }
        }
    }
    void Sound(std::string_view field, engine::AudioClipPtr& slot) override {
        if (const SkillValue* v = Take(field, SkillValue::Kind::Text))
            slot = engine::ClipLibrary::Get(v->text);
    }
    void Sounds(std::string_view field, std::vector<engine::AudioClipPtr>& slot) override {
        if (const SkillValue* v = Take(field, SkillValue::Kind::Texts)) {
            // The table's list replaces the slot's contents, so an empty list in a kind removes
            // the class's sounds.
            slot.clear();
            for (const auto& name : v->texts) slot.push_back(engine::ClipLibrary::Get(name));
        }
    }
    void Number(std::string_view field, float& slot) override {
        if (const SkillValue* v = Take(field, SkillValue::Kind::Number)) slot = static_cast<float>(v->number);
    }
    void Number(std::string_view field, int& slot) override {
        // The cast cuts off the fraction: 2.9 becomes 2.
        if (const SkillValue* v = Take(field, SkillValue::Kind::Number)) slot = static_cast<int>(v->number);
    }
    void Text(std::string_view field, std::string& slot) override {
        if (const SkillValue* v = Take(field, SkillValue::Kind::Text)) slot = v->text;
    }
    void Point(std::string_view field, engine::Ref<engine::Transform>& slot) override {
        const SkillValue* v = Take(field, SkillValue::Kind::Numbers);
        if (!v) return;
        // An empty list arrives here as numbers too, and is reported because its size is 0.
        if (v->numbers.size() != 3) {
            report_(std::string(field) + ": a point needs three numbers");
            return;
        }
        // A kind's own point moves the class's.
        if (!slot) slot = GameObject::Create(std::string(field), root_.transform())->transform();
        slot->SetLocalPosition(ToVec3(v->numbers, Vec3{}));
    }
    void Effects(std::string_view field, std::vector<engine::Ref<GameObject>>& slot,
                 float startScale) override {
        const SkillValue* v = Take(field, SkillValue::Kind::Texts);
        if (!v) return;
        // A kind's own list replaces the class's objects.
        for (const auto& old : slot) {
            // The entry is tested first, as a Ref may no longer have an object behind it.
            if (old) engine::Destroy(old.get());
        }
        slot.clear();
        for (const auto& name : v->texts) {
            const engine::Prefab* p = engine::Prefabs::Get(name);
            GameObject* effect = p ? engine::Instantiate(*p, root_.transform()) : nullptr;
            // An unknown name is left out and the others still load, so the slot can end up
            // shorter than the list.
            if (!effect) {
                report_(std::string(field) + ": no template '" + name + "'");
                continue;
            }
            // Each effect starts hidden, at the root's origin and at the scale the skill asked
            // for.
            effect->SetActive(false);
            effect->transform()->SetLocalPosition(Vec3{});
            effect->transform()->SetLocalScale(Vec3{startScale, startScale, startScale});
            slot.emplace_back(effect);
        }
    }

    // Call only after the skill's EditorValues has run with this visitor; before that, every entry
    // counts as unused.
    void ReportUnused(const std::string& className) const {
        for (size_t i = 0; i < values_.size(); ++i) {
            if (!used_[i])
                report_("'" + values_[i].field + "' is no editor value of " + className + "; left out");
        }
    }

  private:
    // Returns the first entry for the field, or null when there is none or its kind does not fit;
    // the slot then keeps its value. A second entry for the same field is never reached and shows
    // up in ReportUnused. The pointer refers into values_.
    const SkillValue* Take(std::string_view field, SkillValue::Kind kind) {
        for (size_t i = 0; i < values_.size(); ++i) {
            if (values_[i].field != field) continue;
            // Marked before the kind is checked, so a value of the wrong kind is reported once and
            // not again as unused.
            used_[i] = true;
            // An empty list reads as numbers; it serves a list of names as well.
            bool emptyList = values_[i].kind == SkillValue::Kind::Numbers && values_[i].numbers.empty() &&
                             kind == SkillValue::Kind::Texts;
            if (values_[i].kind != kind && !emptyList) {
                report_(std::string(field) + ": a value of the wrong kind");
                return nullptr;
            }
            return &values_[i];
        }
        return nullptr;
    }

    GameObject& root_;
    const std::vector<SkillValue>& values_;
    Reporter report_;
    std::vector<bool> used_;
};

// The folder last loaded and its files. loaded tells a folder that was read and gave no files from
// one not yet asked for.
struct LoadedFiles {
    std::string dir;
    bool loaded = false;
    std::vector<SkillTableFile> files;
};
LoadedFiles& Loaded() {
    static LoadedFiles t;
    return t;
}

// A load of a folder on a worker thread.
struct AheadFiles {
    std::string dir;
    std::vector<SkillTableFile> files;
};

// Empty when no preload is waiting to be collected. There is one slot, so only one folder can be
// loading ahead.
std::optional<std::future<engine::HeldResult<AheadFiles>>>& Pending() {
    static std::optional<std::future<engine::HeldResult<AheadFiles>>> pending;
    return pending;
}

}  // namespace

bool SkillTemplates::Load(std::vector<SkillTableFile>& out, const std::string& dir,
                          std::vector<SkillTableProblem>* problems) {
    namespace fs = std::filesystem;
    out.clear();
    std::error_code ec;
    std::vector<std::string> paths;
    // If the folder cannot be opened, the error overload gives an end iterator, the loop does not
    // run, and ec is checked after it.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            paths.push_back(entry.path().string());
    }
    if (ec) {
        Reporter(dir, problems)("the folder cannot be read");
        return false;
    }
    // Directory order is unspecified. Sorting makes it predictable which file wins when two define
    // the same class or visual.
    std::sort(paths.begin(), paths.end());
    std::set<std::string> classes, visuals;
    for (const auto& path : paths) {
        Reporter report(path, problems);
        SkillTableFile file;
        if (!ReadFile(path, file, report)) continue;
        // Checked before the visuals, so a skipped file does not claim any visual names.
        if (!classes.insert(file.className).second) {
            report("class '" + file.className + "' already has a file; skipped");
            continue;
        }
        // Visual names must be unique across all files, because each becomes a prefab name. If
        // a.json and b.json both define one, the visual in b.json is removed and the rest of that
        // file stays.
        std::erase_if(file.visuals, [&](const SkillVisualDef& v) {
            if (visuals.insert(v.name).second) return false;
            report("visual '" + v.name + "' is defined twice; the first stays");
            return true;
        });
        out.push_back(std::move(file));
    }
    return true;
}

void SkillTemplates::Preload(const std::string& dir) {
    LoadedFiles& loaded = Loaded();
    auto& pending = Pending();
    // A preload still waiting blocks a new one, even for another folder. A folder already in the
    // store is not read again.
    if (pending || (loaded.loaded && loaded.dir == dir)) return;
    // Without a worker, RegisterAll loads on its own thread.
    pending = engine::WorkerPool::SubmitHeld([dir] {
        // The worker fills only its own result and does not touch Loaded or Pending, so
        // RegisterAll can take the files over without a lock. It passes no problem list; the
        // messages go to the held log.
        AheadFiles ahead{dir, {}};
        Load(ahead.files, dir);
        return ahead;
    });
}

void SkillTemplates::RegisterAll(const std::string& dir) {
    LoadedFiles& loaded = Loaded();
    std::optional<engine::HeldResult<AheadFiles>> ahead;
    if (auto& pending = Pending()) {
        // Waits for the worker if it is still reading. A future gives its result only once, so the
        // slot is emptied at once, even if the result turns out not to be needed.
        ahead = pending->get();
        pending.reset();
    }
    // A second call for the same folder uses the files in memory, so changes on disk are not seen,
    // but it registers the visuals again.
    if (!loaded.loaded || loaded.dir != dir) {
        // A preload of another folder is dropped together with its messages, and the requested
        // folder is loaded here.
        if (ahead && ahead->value.dir == dir) {
            loaded.files = std::move(ahead->value.files);
            // Problems found on the worker reach the log here, on the calling thread.
            engine::Debug::Replay(ahead->log);
        } else {
            Load(loaded.files, dir);
        }
        loaded.dir = dir;
        loaded.loaded = true;
    }
    // Prefab factories outlive this call: they share the loaded files.
    auto files = std::make_shared<const std::vector<SkillTableFile>>(loaded.files);
    // These loops run over a shared copy, not the store: loading another folder replaces the
    // store's files, while factories registered earlier still point into their own copy.
    for (const auto& file : *files) {
        for (const auto& visual : file.visuals) {
            const SkillVisualDef* v = &visual;
            // Capturing files keeps v valid for as long as the factory exists.
            engine::Prefabs::Register(visual.name, [files, v](GameObject& root) { BuildVisual(root, *v); });
        }
    }
}

// The reference is to the store itself, so its contents change when RegisterAll loads another
// folder.
const std::vector<SkillTableFile>& SkillTemplates::Files() {
    return Loaded().files;
}

void SkillTemplates::Configure(GameObject& root, HeroSkill& skill, const std::string& className,
                               const std::string& kindKey, std::vector<SkillTableProblem>* problems) {
    // The conditional yields a temporary string in both cases, and binding it to the reference
    // keeps it alive to the end of the function.
    const std::string& name = className.empty() ? std::string("HeroSkill") : className;
    for (const auto& file : Files()) {
        if (file.className != name) continue;
        // The class's values go first. The same skill is then visited with the kind's values, so a
        // kind overrides only the fields it lists and the rest keep the class's.
        TableValues common(root, file.values, Reporter(file.path, problems));
        skill.EditorValues(common);
        common.ReportUnused(name);
        for (const auto& kind : file.kinds) {
            // The loop goes on after a match: if two entries share the key, both are applied and
            // the later one wins.
            if (kind.key != kindKey) continue;
            TableValues own(root, kind.values, Reporter(file.path + " kind '" + kindKey + "'", problems));
            skill.EditorValues(own);
            own.ReportUnused(name);
        }
        // Load keeps one file per class, so no later file can match.
        return;
    }
}

}  // namespace legion
