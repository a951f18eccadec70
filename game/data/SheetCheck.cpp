// Content expectations of the sheet readers, checked once after loading.
#include "game/data/SheetCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "engine/core/Debug.h"
#include "game/data/RecordBounds.h"

namespace legion {

namespace {

// Collects the problems of one sheet, logging each as it is found.
class Findings {
  public:
    // Findings are appended to the caller's list, so one list can gather the problems of many
    // sheets. The sheet name is held as a view and the list as a reference; both must outlive this
    // object.
    Findings(std::string_view sheet, std::vector<SheetProblem>& out) : sheet_(sheet), out_(out) {}

    // A negative row stands for the sheet as a whole and is logged without a row number. The
    // message is moved into the list last, after the log has used it.
    void Add(int row, std::string message) {
        if (row < 0)
            engine::Debug::LogError("Sheet {}: {}", sheet_, message);
        else
            engine::Debug::LogError("Sheet {} row {}: {}", sheet_, row, message);
        out_.push_back({std::string(sheet_), row, std::move(message)});
    }

    // A wrong count is reported but does not stop the caller, so a check that goes on to read row
    // 0 must first test for an empty sheet.
    template <class Sheet>
    void ExactRows(const Sheet& sheet, size_t want) {
        if (sheet.dataArray.size() != want)
            Add(-1, fmt::format("has {} rows, readers expect exactly {}", sheet.dataArray.size(), want));
    }

    // Extra rows are accepted. `why` names the lookup that needs the rows and goes into the
    // message.
    template <class Sheet>
    void MinRows(const Sheet& sheet, size_t want, std::string_view why) {
        if (sheet.dataArray.size() < want)
            Add(-1, fmt::format("has {} rows, readers expect at least {} ({})", sheet.dataArray.size(), want,
                                why));
    }

    // A value that the readers divide by, or count in steps of.
    void Positive(int row, std::string_view column, int value) {
        if (value <= 0) Add(row, fmt::format("{} is {}, must be above 0", column, value));
    }

    // A price or amount that a formula reaches within the record's ranges (RecordBounds) must fit an
    // int; the formulas saturate, but a price stuck at the limit is content that cannot be meant.
    void FitsInt(int row, std::string_view what, double value) {
        // The comparison is negated so that a NaN, for which it is false, is reported too.
        // 2147483647 still passes and 2147483648 does not; fabs applies the same limit to negative
        // values.
        if (!(std::fabs(value) <= std::numeric_limits<int>::max()))
            Add(row, fmt::format("{} reaches {:.0f}, beyond an int", what, value));
    }

    // Keys that a reader looks rows up by: non-empty, and unique (a later row would shadow an earlier).
    void UniqueKey(std::set<std::string>& seen, int row, std::string_view column, const std::string& key) {
        // An empty key is not added to `seen`, so a second empty key is again reported as empty
        // and not as a repeat. The caller keeps one set per key column for the whole sheet.
        if (key.empty())
            Add(row, fmt::format("{} is empty", column));
        else if (!seen.insert(key).second)
            Add(row, fmt::format("{} \"{}\" repeats an earlier row", column, key));
    }

  private:
    std::string_view sheet_;
    std::vector<SheetProblem>& out_;
};

// Row k - 1 (or row k when firstKind is 0) must describe kind k.
template <class Sheet, class Field>
void KindsByRow(Findings& f, const Sheet& sheet, Field field, int firstKind, std::string_view column) {
    // With firstKind 1, row 0 must hold kind 1 and row 4 kind 5. The loop covers the whole sheet,
    // including rows past the minimum that the caller asked for.
    for (size_t i = 0; i < sheet.dataArray.size(); ++i) {
        const int want = static_cast<int>(i) + firstKind;
        const int kind = sheet.dataArray[i].*field;
        if (kind != want)
            f.Add(static_cast<int>(i), fmt::format("{} is {}, this row serves kind {}", column, kind, want));
    }
}

}  // namespace

// The price formula is followed to the highest level a record may hold, because a sheet that looks
// fine at low levels can still pass the int range there.
void SheetCheck::Check(const ArenaStageReward& sheet, std::vector<SheetProblem>& problems) {
    Findings f(ArenaStageReward::kName, problems);
    f.ExactRows(sheet, 1);
    // ExactRows only reports, so an empty sheet has to end here before row 0 is read.
    if (sheet.dataArray.empty()) return;
    const auto& row = sheet.dataArray[0];
    f.Positive(0, "gradeupcount", row.gradeupcount);
    f.Positive(0, "unitcountupcount", row.unitcountupcount);
    // The highest level lies kMaxLevel - 1 steps above the start: 100 with 5 per level makes 110
    // at level 3. The cast keeps the product from overflowing an int before FitsInt can judge it.
    const double c =
        row.clearpointstart + static_cast<double>(row.clearpointperlevel) * (RecordBounds::kMaxLevel - 1);
    f.FitsInt(0, "the arena level-up price at the highest level", c * row.levelupcostfactor);
}

void SheetCheck::Check(const BossStageReward& sheet, std::vector<SheetProblem>& problems) {
    Findings f(BossStageReward::kName, problems);
    f.ExactRows(sheet, 2);  // row 0 boss mode, row 1 raid
}

// Rows may stand in any order, as the name is the key that has to be unique. A wrong town index
// does not end the row's checks, so one row can yield several problems.
void SheetCheck::Check(const Building& sheet, std::vector<SheetProblem>& problems) {
    Findings f(Building::kName, problems);
    std::set<std::string> names;
    for (size_t i = 0; i < sheet.dataArray.size(); ++i) {
        const auto& row = sheet.dataArray[i];
        const int r = static_cast<int>(i);
        f.UniqueKey(names, r, "buildingname", row.buildingname);
        if (row.townidx < 0 || row.townidx >= kTownCount)
            f.Add(r, fmt::format("townidx is {}, towns are 0 to {}", row.townidx, kTownCount - 1));
        f.Positive(r, "time", row.time);            // the production period
        f.Positive(r, "maxreward", row.maxreward);  // the chunk size of the value
    }
}

void SheetCheck::Check(const CASTLE& sheet, std::vector<SheetProblem>& problems) {
    Findings f(CASTLE::kName, problems);
    std::set<std::string> keys;
    for (size_t i = 0; i < sheet.dataArray.size(); ++i)
        f.UniqueKey(keys, static_cast<int>(i), "key", sheet.dataArray[i].key);
    // Required keys are searched in the set gathered above, so their order in the sheet is free
    // and additional castles are accepted. A missing key belongs to no row and is reported for the
    // sheet.
    for (auto key : kCastleKeys)
        if (!keys.count(std::string(key))) f.Add(-1, fmt::format("no row with key \"{}\"", key));
}

void SheetCheck::Check(const CastleLevel& sheet, std::vector<SheetProblem>& problems) {
    Findings f(CastleLevel::kName, problems);
    f.ExactRows(sheet, 1);
    if (sheet.dataArray.empty()) return;
    const auto& row = sheet.dataArray[0];
    // The experience needed per level, min(maxexp, lexpstart + lexpfactor x (lv - 1)), must stay
    // positive at every level, or a grant would level up without end.
    f.Positive(0, "lexpstart", row.lexpstart);
    f.Positive(0, "maxexp", row.maxexp);
    // 0 is allowed and makes the need the same at each level; a negative factor would let it fall
    // to 0 or below as the level rises.
    if (row.lexpfactor < 0) f.Add(0, fmt::format("lexpfactor is {}, must not be negative", row.lexpfactor));
    // Held as a double so that the products below are worked out in floating point and cannot wrap
    // before FitsInt sees them.
    const double maxLv = RecordBounds::kMaxLevel;
    f.FitsInt(0, "the castle hit points at the highest level", row.starthp + row.perlevel * (maxLv - 1));
    f.FitsInt(0, "the experience need at the highest level", row.lexpstart + row.lexpfactor * (maxLv - 1));
    f.FitsInt(0, "the castle raise price at the highest level", maxLv * (row.lvrewardgold / 3 - 50));
    // The raise price is the level times (lvrewardgold / 3 - 50). At 300 that is 50 per level, so
    // 500 at level 10; at 150 it is already 0.
    if (row.lvrewardgold < kMinLvRewardGold)
        f.Add(0, fmt::format(
                     "lvrewardgold is {}, must be at least {} so that the castle raise price is positive",
                     row.lvrewardgold, kMinLvRewardGold));
}

void SheetCheck::Check(const CastleSkill& sheet, std::vector<SheetProblem>& problems) {
    Findings f(CastleSkill::kName, problems);
    const size_t nodes = kCastleSkillNodes * kCastleRaces;
    f.MinRows(sheet, nodes, "node + 18 x race");
    // Rows past the node range are not looked at, and the smaller of the two counts keeps a short
    // sheet, already reported above, from being read past its end.
    for (size_t i = 0; i < std::min(nodes, sheet.dataArray.size()); ++i)
        if (sheet.dataArray[i].name.empty())
            f.Add(static_cast<int>(i), "name (the node's text term) is empty");
    // Elf nodes 1 and 2 shorten the moon periods and node 6 the tick length by their value in
    // percent: at 100 or more a moon (or a tick) would come every frame.
    for (int node : {1, 2, 6}) {
        const size_t i = static_cast<size_t>(node + kCastleSkillNodes * kElfRace);
        // A row that does not exist was already covered by the row count problem, so the node is
        // passed over.
        if (i >= sheet.dataArray.size()) continue;
        const auto& row = sheet.dataArray[i];
        // The value at a level is valuestart plus value for each level after the first: a start of
        // 5 with 10 per level gives 45 at level 5. The highest level is the one tested, as a
        // positive step peaks there.
        const float top = row.valuestart + row.value * static_cast<float>(kCastleSkillMaxLv - 1);
        if (top >= 100)
            f.Add(static_cast<int>(i), fmt::format("Elf node {} reaches {} at level {}, must stay below 100",
                                                   node, top, kCastleSkillMaxLv));
    }
}

// The text must match one of kCollectionKeys exactly, so a difference in case or a stray space is
// reported as well.
void SheetCheck::Check(const Collection& sheet, std::vector<SheetProblem>& problems) {
    Findings f(Collection::kName, problems);
    for (size_t i = 0; i < sheet.dataArray.size(); ++i) {
        const auto& key = sheet.dataArray[i].keydesc;
        if (std::find(kCollectionKeys.begin(), kCollectionKeys.end(), key) == kCollectionKeys.end())
            f.Add(static_cast<int>(i),
                  fmt::format("keydesc \"{}\" is no stat key; the bonus would reach no unit", key));
    }
}

// Kept apart from the sheet's own check because it needs two sheets, and Run calls it only when
// both are loaded. An empty unit field is an unused place and is accepted; a filled one must match
// a UNIT key exactly.
void SheetCheck::CheckUnitKeys(const Collection& sheet, const UNIT& units,
                               std::vector<SheetProblem>& problems) {
    Findings f(Collection::kName, problems);
    std::set<std::string> keys;
    for (const auto& row : units.dataArray) keys.insert(row.key);
    for (size_t i = 0; i < sheet.dataArray.size(); ++i) {
        const auto& row = sheet.dataArray[i];
        for (const std::string* unit : {&row.unit1, &row.unit2, &row.unit3})
            if (!unit->empty() && !keys.count(*unit))
                f.Add(static_cast<int>(i), fmt::format("unit \"{}\" is no UNIT key", *unit));
    }
}

void SheetCheck::Check(const Daily& sheet, std::vector<SheetProblem>& problems) {
    Findings f(Daily::kName, problems);
    f.MinRows(sheet, 1, "the next claim reads a row of the cycle");
}

// The kind column repeats what the row position already says. Readers go by position, so a row
// inserted or sorted elsewhere would silently serve another enchant; comparing the two reveals it.
void SheetCheck::Check(const Enhance& sheet, std::vector<SheetProblem>& problems) {
    Findings f(Enhance::kName, problems);
    f.MinRows(sheet, kEnhanceRolled, "row k - 1 of every rolled enchant k");
    KindsByRow(f, sheet, &EnhanceData::enhtype, 1, "enhtype");
}

void SheetCheck::Check(const EnhanceL& sheet, std::vector<SheetProblem>& problems) {
    Findings f(EnhanceL::kName, problems);
    f.MinRows(sheet, kEnhanceLRolled, "row k - 1 of every rolled second enchant k");
    KindsByRow(f, sheet, &EnhanceLData::enhtypel, 1, "enhtypel");
    // The roll redraws until the row's grouptype fits the item, so both must occur among the rolled rows.
    bool group[2] = {false, false};
    for (size_t i = 0; i < sheet.dataArray.size(); ++i) {
        // The range test has to come first because g then indexes `group`. A wrong grouptype is
        // reported in any row, but only the rolled rows count towards the two groups, so a group
        // found further down does not help the roll.
        const int g = sheet.dataArray[i].grouptype;
        if (g != 0 && g != 1)
            f.Add(static_cast<int>(i), fmt::format("grouptype is {}, must be 0 or 1", g));
        else if (i < static_cast<size_t>(kEnhanceLRolled))
            group[g] = true;
    }
    for (int g = 0; g < 2; ++g)
        if (!group[g])
            f.Add(-1, fmt::format("no rolled row (rows 0 to {}) has grouptype {}", kEnhanceLRolled - 1, g));
}

// Unlike the two sheets above, kinds start at 0 here, so row 3 serves kind 3. Rows from
// kEnhanceSRows on are not compared.
void SheetCheck::Check(const EnhanceS& sheet, std::vector<SheetProblem>& problems) {
    Findings f(EnhanceS::kName, problems);
    f.MinRows(sheet, kEnhanceSRows, "row k of every own enchant k from 0 to 11");
    for (size_t i = 0; i < std::min(sheet.dataArray.size(), static_cast<size_t>(kEnhanceSRows)); ++i)
        if (sheet.dataArray[i].enhtypes != static_cast<int>(i))
            f.Add(static_cast<int>(i),
                  fmt::format("enhtypes is {}, this row serves kind {}", sheet.dataArray[i].enhtypes, i));
}

// The loop checks single rows and gathers which grades occur, in total and per group; the checks
// after it need the complete sets, so they cannot move into the loop.
void SheetCheck::Check(const Item& sheet, std::vector<SheetProblem>& problems) {
    Findings f(Item::kName, problems);
    const auto& rows = sheet.dataArray;
    std::map<int, std::set<int>> gradesOfGroup;
    std::set<int> grades;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const int r = static_cast<int>(i);
        // A row with an unknown grade is left out of both sets, so it cannot stand in for a grade
        // that rolls or merges need.
        if (row.grade < 0 || row.grade >= kEnumCount<ItemGrade>) {
            f.Add(r, fmt::format("grade is {}, not an item grade (0 to 4)", row.grade));
            continue;
        }
        grades.insert(row.grade);
        gradesOfGroup[row.group].insert(row.grade);
        // An A item is rolled from a B row and merges into the S row 24 further on, in its own group.
        if (row.grade != ToInt(ItemGrade::B)) continue;
        // With the step of 24, a B row at index 10 needs its S row at index 34. Inserting or
        // deleting a row between the two breaks the pair, which the grade and group comparison
        // below is there to notice.
        const size_t s = i + kItemGradeStep;
        if (s >= rows.size())
            f.Add(r, fmt::format("B kind without its S kind: row {} does not exist", s));
        else if (rows[s].grade != ToInt(ItemGrade::S) || rows[s].group != row.group)
            f.Add(r, fmt::format("B kind of group {}: row {} (grade {}, group {}) must be its S kind",
                                 row.group, s, rows[s].grade, rows[s].group));
    }
    // Rolls draw from the C, B (also for A) and S rows; they must not be empty.
    for (ItemGrade g : {ItemGrade::C, ItemGrade::B, ItemGrade::S})
        if (!grades.count(ToInt(g)))
            f.Add(-1, fmt::format("no row of grade {}, which rolls draw from", ToInt(g)));
    // Merges: C turns into a random B of its group, S into a random L of its group.
    for (const auto& [group, have] : gradesOfGroup) {
        // The rule depends on what the group holds: one without C rows needs no B row for this
        // merge, and one without S rows needs no L row.
        if (have.count(ToInt(ItemGrade::C)) && !have.count(ToInt(ItemGrade::B)))
            f.Add(-1, fmt::format("group {} has C rows but no B row for their merge", group));
        if (have.count(ToInt(ItemGrade::S)) && !have.count(ToInt(ItemGrade::L)))
            f.Add(-1, fmt::format("group {} has S rows but no L row for their merge", group));
    }
}

// A row's index is also its counter's index, so a row past the last counter would have nothing to
// count with. Fewer rows than counters are accepted.
void SheetCheck::Check(const Mission& sheet, std::vector<SheetProblem>& problems) {
    Findings f(Mission::kName, problems);
    if (sheet.dataArray.size() > static_cast<size_t>(kMissionCounters))
        f.Add(-1, fmt::format("has {} rows, there are only {} mission counters", sheet.dataArray.size(),
                              kMissionCounters));
    for (size_t i = 0; i < sheet.dataArray.size(); ++i)
        f.Positive(static_cast<int>(i), "value1", sheet.dataArray[i].value1);
}

void SheetCheck::Check(const Quest& sheet, std::vector<SheetProblem>& problems) {
    Findings f(Quest::kName, problems);
    for (size_t i = 0; i < sheet.dataArray.size(); ++i)
        f.Positive(static_cast<int>(i), "count", sheet.dataArray[i].count);
}

// Offers are looked up by name, as SaveManager::AlphaTesterReward does through its shopRow hook,
// where a missing row leaves the goods out of the reward. A renamed offer therefore shows up here
// as missing.
void SheetCheck::Check(const Shop& sheet, std::vector<SheetProblem>& problems) {
    Findings f(Shop::kName, problems);
    std::set<std::string> names;
    for (size_t i = 0; i < sheet.dataArray.size(); ++i)
        f.UniqueKey(names, static_cast<int>(i), "name", sheet.dataArray[i].name);
    for (auto name : kShopNames)
        if (!names.count(std::string(name))) f.Add(-1, fmt::format("no offer named \"{}\"", name));
}

void SheetCheck::Check(const SingleStageReward& sheet, std::vector<SheetProblem>& problems) {
    Findings f(SingleStageReward::kName, problems);
    f.ExactRows(sheet, 1);
    if (sheet.dataArray.empty()) return;
    const auto& row = sheet.dataArray[0];
    f.Positive(0, "gradeupcount", row.gradeupcount);
    f.Positive(0, "unitcountupcount", row.unitcountupcount);
    // Taken as doubles so that the sums below are not worked out in int. With a start of 100, 10
    // per level and a highest level of 50, the price would be 600 and the reward 2 x (100 + 510) =
    // 1220.
    const double start = row.cleargoldstart, per = row.cleargoldperlevel;
    f.FitsInt(0, "the hero level-up price at the highest level", start + per * RecordBounds::kMaxLevel);
    f.FitsInt(0, "the stage gold at the highest stage", start + per * (RecordBounds::kMaxStage + 2));
    f.FitsInt(0, "the level-up reward gold at the highest level",
              2 * (start + per * (RecordBounds::kMaxLevel + 1)));
}

// The row index is the synergy type, starting at 0. Rows from kSynergyRows on are not compared,
// and a short sheet is read only as far as it goes.
void SheetCheck::Check(const Synergy& sheet, std::vector<SheetProblem>& problems) {
    Findings f(Synergy::kName, problems);
    f.MinRows(sheet, kSynergyRows, "row i of every synergy type i");
    for (size_t i = 0; i < std::min(sheet.dataArray.size(), static_cast<size_t>(kSynergyRows)); ++i)
        if (sheet.dataArray[i].synergytype != static_cast<int>(i))
            f.Add(static_cast<int>(i), fmt::format("synergytype is {}, this row serves type {}",
                                                   sheet.dataArray[i].synergytype, i));
}

void SheetCheck::Check(const UNIT& sheet, std::vector<SheetProblem>& problems) {
    Findings f(UNIT::kName, problems);
    std::set<std::string> keys;
    for (size_t i = 0; i < sheet.dataArray.size(); ++i) {
        const UNITData& row = sheet.dataArray[i];
        const int r = static_cast<int>(i);
        f.UniqueKey(keys, r, "key", row.key);
        // Uses the same test as CanMove, so the report and that answer cannot drift apart.
        if (!CanMove(row))
            f.Add(r, fmt::format("movespeed is {}, must be above 0: the unit never walks", row.movespeed));
        // A range of 0 passes. The negated comparison reports a NaN, and isfinite adds infinity.
        if (!(row.range >= 0) || !std::isfinite(row.range))
            f.Add(r, fmt::format("range is {}, must be 0 or more: no target is ever in reach", row.range));
        if (!(row.atkspeed > 0) || !std::isfinite(row.atkspeed))
            f.Add(r, fmt::format("atkspeed (the attack interval) is {}, must be above 0", row.atkspeed));
    }
}

// A NaN fails the first comparison and infinity the second test, so true means a finite speed
// above 0.
bool SheetCheck::CanMove(const UNITData& row) {
    return row.movespeed > 0 && std::isfinite(row.movespeed);
}

// Applies the movement, range and attack interval conditions of the UNIT check to a single row,
// without logging. The two must be changed together, or a row could pass one and fail the other.
bool SheetCheck::CanFight(const UNITData& row) {
    return CanMove(row) && row.range >= 0 && std::isfinite(row.range) && row.atkspeed > 0 &&
           std::isfinite(row.atkspeed);
}

// Walks through the loaded sheets and picks the matching Check by the sheet's type, so a sheet
// type added to the set needs its own overload to compile. Problems are gathered and not thrown;
// an empty result means that none of these checks found anything.
std::vector<SheetProblem> SheetCheck::Run(const SheetSet& sheets) {
    std::vector<SheetProblem> problems;
    sheets.ForEach([&](const auto& ptr) {
        using Sheet = SheetOf<decltype(ptr)>;
        if (!ptr) {
            // A sheet that is not loaded gives one problem, and the walk goes on with the next
            // sheet.
            Findings(Sheet::kName, problems).Add(-1, "not loaded");
            return;
        }
        Check(*ptr, problems);
    });
    // Either pointer may be null here, which the walk above has already reported.
    if (sheets.collection && sheets.unit) CheckUnitKeys(*sheets.collection, *sheets.unit, problems);
    return problems;
}

}  // namespace legion
