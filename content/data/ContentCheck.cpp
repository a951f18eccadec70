// ContentCheck: sheets, unit table and animator sets that a battle cannot do without.
#include "content/data/ContentCheck.h"

#include <set>

#include "content/battle/UnitTable.h"
#include "content/battle/UnitTemplates.h"
#include "content/data/SheetLibrary.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "game/data/SheetCheck.h"

namespace legion {

namespace {

// The sheets every battle reads: units' stats, the castles, the stage armies and rewards.
template <class Sheet>
void CheckSheet(const SheetLibrary& library, const std::shared_ptr<const Sheet>& sheet,
                std::vector<ContentFault>& faults) {
    // Errors are matched to this sheet by plain string equality with e.file, so the path has to
    // come from the loader's own PathOf.
    const std::string file = SheetLoader::PathOf(library.Dir(), Sheet::kName);
    bool reported = false;
    for (const SheetLoadError& e : library.LoadErrors()) {
        // Errors with a row number of 0 or more are passed over: a sheet with some bad rows still
        // counts as long as it holds other rows.
        if (e.file == file && e.row < 0) {
            faults.push_back({file, (e.column.empty() ? "" : e.column + " ") + e.message});
            reported = true;
        }
    }
    // Runs only when no error was added above, so an unreadable file is not listed a second time
    // as empty. The null test must come before the dereference.
    if (!reported && (!sheet || sheet->dataArray.empty()))
        faults.push_back({file, "holds no rows the game can read"});
}

}  // namespace

// Collects faults from all the checks instead of stopping at the first, then logs them in the
// order found; an empty result means none was found.
std::vector<ContentFault> ContentCheck::Run() {
    std::vector<ContentFault> faults;
    const SheetLibrary& library = SheetLibrary::Instance();
    const SheetSet& sheets = library.Sheets();
    CheckSheet(library, sheets.unit, faults);
    CheckSheet(library, sheets.castle, faults);
    CheckSheet(library, sheets.singleStageReward, faults);

    const std::string tablePath = UnitTemplates::DefaultPath();
    UnitTable table;
    if (!UnitTemplates::Load(table, tablePath)) {
        faults.push_back({tablePath, "is missing or is not a unit table"});
    } else if (table.units.empty()) {
        faults.push_back({tablePath, "holds no unit the game can use"});
    }
    // Holds unit keys, for matching against sheet rows below, while missingSets holds animator set
    // names.
    std::set<std::string> animated;
    std::set<std::string> missingSets;
    for (const UnitTemplateDef& u : table.units) {
        // No fault is raised for a unit without a set name, but it stays out of `animated` and so
        // cannot count as playable.
        if (u.anim.empty()) continue;
        if (engine::AnimatorController::FromAssets(u.anim)) {
            // insert().second is true only the first time, so three units sharing one missing set
            // give one fault, naming the first of them.
            animated.insert(u.key);
        } else if (missingSets.insert(u.anim).second) {
            faults.push_back(
                {engine::Assets::Path("anim/" + u.anim + ".json"),
                 "is missing or unreadable; units of this body (such as " + u.key + ") never attack"});
        }
    }

    // The units that can fight: a sheet row with a template whose animator exists.
    if (sheets.unit && !sheets.unit->dataArray.empty() && !table.units.empty()) {
        // One row that passes both tests is enough.
        bool playable = false;
        for (const UNITData& row : sheets.unit->dataArray)
            playable = playable || (animated.count(row.key) && SheetCheck::CanFight(row));
        if (!playable)
            faults.push_back({SheetLoader::PathOf(library.Dir(), UNIT::kName),
                              "no unit can fight: every unit with a template and an animator set has move "
                              "speed 0 or less, attack range below 0 or attack interval 0 or less"});
    }
    for (const ContentFault& f : faults) engine::Debug::LogError("Content: {}: {}", f.file, f.message);
    return faults;
}

}  // namespace legion
