// UnitTemplates: the one factory that turns the unit table into a registered template per unit kind.
#pragma once

#include <string>
#include <vector>

#include "content/battle/UnitTable.h"
#include "engine/core/GameObject.h"

// Every unit kind of the table becomes a prefab named by its unit key; instantiating it gives an
// inactive template (templates are copied, never placed) carrying HeroInfo, HeroAbillity, HeroItem,
// HeroBuffAbillity, HeroStateControl, HeroMoveControl, HeroSynergy and the base HeroSkill with the
// table's values, a body collider, a position template child "UnitPos" and a "Model" child with the
// body's ShapeRenderer.
// The stat block's sheet values are filled later from the unit sheet (HeroAbillity::ReadUnitRow).
class UnitTemplates {
  public:
    static constexpr const char* kDefaultPath = LEGION_ASSETS_DIR "/units.json";
    static constexpr const char* kSquadRootName = "UnitGroup";

    // Reads and validates the table. Entries with an unknown group, move type, preference, unit type or
    // shape, a duplicate key or a missing layout are logged with their key and skipped; a stat list
    // that is not eight long is logged and replaced by eight zeros. False when the file is unreadable.
    static bool Load(UnitTable& out, const std::string& path = kDefaultPath);

    // Loads the table (once per path), registers the squad-root prefab and one prefab per kind.
    // Returns the keys registered, in table order; empty when the table could not be read.
    static std::vector<std::string> RegisterAll(const std::string& path = kDefaultPath);

    // The table read by the last RegisterAll (empty before).
    static const UnitTable& Table();

    // Fills a fresh root with the template of one kind.
    static void BuildTemplate(engine::GameObject& root, const UnitTemplateDef& def, const UnitTable& table);
};
