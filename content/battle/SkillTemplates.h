// SkillTemplates: the skill classes' editor values and visuals (assets/skills/*.json), set on the skill of
// each unit template.
#pragma once

#include <string>
#include <vector>

#include "content/battle/ShotTemplates.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"

namespace legion {

class HeroSkill;

// One visual a skill file defines: a shape (auras, spheres, hammers), a particle effect, or a beam
// (a LaserBeam with a line that narrows from `width` at its holder to `endWidth`).
struct SkillVisualDef {
    std::string name;
    std::string kind = "Shape";  // Shape, Particles, Beam
    std::string shape = "Sphere";
    std::vector<float> size{1, 1, 1};
    std::vector<float> color{1, 1, 1, 1};
    std::vector<float> endColor;         // beams: the far end's colour (default: the colour, fainter)
    std::vector<float> offset{0, 0, 0};  // where the drawing sits under the visual's root
    float width = 0.5f;
    float endWidth = 0.1f;
    EffectDef particles;
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("kind", kind);
        v("shape", shape);
        v("size", size);
        v("color", color);
        v("endColor", endColor);
        v("offset", offset);
        v("width", width);
        v("endWidth", endWidth);
        v("particles", particles);
    }
};

// One editor value: the field's name and a text, a number, a list of texts or a list of numbers.
struct SkillValue {
    enum class Kind { Text, Number, Texts, Numbers };
    std::string field;
    Kind kind = Kind::Text;
    std::string text;
    double number = 0;
    std::vector<std::string> texts;
    std::vector<float> numbers;
};

// One skill file: the class it serves, its visuals, the values of every kind with the class and the
// values that differ for one kind.
struct SkillTableFile {
    std::string path;
    std::string className;
    std::vector<SkillVisualDef> visuals;
    std::vector<SkillValue> values;
    struct KindValues {
        std::string key;
        std::vector<SkillValue> values;
    };
    std::vector<KindValues> kinds;
};

struct SkillTableProblem {
    std::string file;
    std::string message;
};

// A file is {"class": name, "visuals": [...], "values": [[field, value], ...], "kinds": [{"key": unit key,
// "values": [...]}]}. A value is a template or sound name (text), a number, a list of names (sound lists,
// effect objects) or a point [x, y, z] under the body. Each field is the skill's own field name.
class SkillTemplates {
  public:
    static std::string DefaultDir() { return engine::Assets::Path("skills"); }

    // Reads every *.json of the folder in name order. A file that is not JSON, names no registered class
    // or a class another file already serves is skipped; a bad visual or value is skipped alone. Each
    // problem is logged with its file and, when `problems` is given, appended. False when the folder
    // cannot be read.
    static bool Load(std::vector<SkillTableFile>& out, const std::string& dir = DefaultDir(),
                     std::vector<SkillTableProblem>* problems = nullptr);
    // Loads the folder (once per folder) and registers every visual as a prefab by its name.
    static void RegisterAll(const std::string& dir = DefaultDir());
    // Starts loading the folder on a worker thread; the next RegisterAll of the folder takes it, and
    // its log lines are written there (main thread; nothing when the folder is loaded already).
    static void Preload(const std::string& dir = DefaultDir());
    // Sets the editor values of the skill on a unit template being built: the class's values, then the
    // kind's own. A value for a field the class does not have, of the wrong kind or naming an unknown
    // template is logged (and appended) and left out; effect objects and points become children of
    // `root`. Nothing for a class without a file.
    static void Configure(engine::GameObject& root, HeroSkill& skill, const std::string& className,
                          const std::string& kindKey, std::vector<SkillTableProblem>* problems = nullptr);
    // The files read by the last RegisterAll.
    static const std::vector<SkillTableFile>& Files();
};

}  // namespace legion
