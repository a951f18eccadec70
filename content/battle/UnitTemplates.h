// UnitTemplates: the one factory that turns the unit table into a registered template per unit kind.
#pragma once

#include <string>
#include <vector>

#include "content/battle/UnitTable.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"

namespace legion {

// One content problem of the unit table: the file, the unit kind ("" for the table as a whole) and
// what is wrong.
struct UnitTableProblem {
    std::string file;
    std::string kind;
    std::string message;
};

// Every unit kind of the table becomes a prefab named by its unit key; instantiating it gives an
// inactive template (templates are copied, never placed) carrying HeroInfo, HeroAbillity, HeroItem,
// HeroBuffAbillity, HeroStateControl, HeroMoveControl, HeroSynergy and its skill class (the entry's
// "skill", through SkillRegistry; the base HeroSkill when empty) with the table's values and the
// class's editor values (SkillTemplates), a body collider, a position template child "UnitPos" and a
// "Model" child with the body's ShapeRenderer. The stat block's sheet values are filled later from
// the unit sheet (HeroAbillity::ReadUnitRow).
class UnitTemplates {
  public:
    static std::string DefaultPath() { return engine::Assets::Path("units.json"); }
    static constexpr const char* kSquadRootName = "UnitGroup";

    // Reads and validates the table; each problem is logged and, when `problems` is given, appended
    // to it. Entries with an unknown group, move type, preference, unit type or shape, a duplicate key
    // or a missing layout are skipped; a stat list that is not eight long is replaced by eight zeros;
    // a skill class that no class registered is a content error and the kind fights with the base
    // HeroSkill. False when the file is unreadable.
    static bool Load(UnitTable& out, const std::string& path = DefaultPath(),
                     std::vector<UnitTableProblem>* problems = nullptr);

    // Loads the table (once per path), registers the squad-root prefab and one prefab per kind.
    // Returns the keys registered, in table order; empty when the table could not be read.
    static std::vector<std::string> RegisterAll(const std::string& path = DefaultPath());

    // The table read by the last RegisterAll (empty before).
    static const UnitTable& Table();

    // Fills a fresh root with the template of one kind.
    static void BuildTemplate(engine::GameObject& root, const UnitTemplateDef& def, const UnitTable& table);
};

}  // namespace legion
