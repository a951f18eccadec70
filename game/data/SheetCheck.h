// The check at load that the sheets hold the rows their readers take on trust.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Sheets.h"

namespace legion {

// One content problem: the sheet, the row (-1 for the sheet as a whole) and what is wrong.
struct SheetProblem {
    std::string sheet;
    int row = -1;
    std::string message;
};

// Readers index sheets by position and divide by sheet values without checking (fixed rows, kind
// numbers as row indices, chunk sizes as divisors). This check states those expectations once, at
// load, so that bad content is named instead of misbehaving later. It changes nothing: each problem
// is logged as an error and returned.
class SheetCheck {
  public:
    // Checks every loaded sheet of the set; a sheet that is not loaded (null) is a problem itself.
    static std::vector<SheetProblem> Run(const SheetSet& sheets);

    // The checks of one sheet, appending to problems (and logging each).
    static void Check(const ArenaStageReward& sheet, std::vector<SheetProblem>& problems);
    static void Check(const BossStageReward& sheet, std::vector<SheetProblem>& problems);
    static void Check(const Building& sheet, std::vector<SheetProblem>& problems);
    static void Check(const CASTLE& sheet, std::vector<SheetProblem>& problems);
    static void Check(const CastleLevel& sheet, std::vector<SheetProblem>& problems);
    static void Check(const CastleSkill& sheet, std::vector<SheetProblem>& problems);
    static void Check(const Daily& sheet, std::vector<SheetProblem>& problems);
    static void Check(const Enhance& sheet, std::vector<SheetProblem>& problems);
    static void Check(const EnhanceL& sheet, std::vector<SheetProblem>& problems);
    static void Check(const EnhanceS& sheet, std::vector<SheetProblem>& problems);
    static void Check(const Item& sheet, std::vector<SheetProblem>& problems);
    static void Check(const Mission& sheet, std::vector<SheetProblem>& problems);
    static void Check(const Quest& sheet, std::vector<SheetProblem>& problems);
    static void Check(const Shop& sheet, std::vector<SheetProblem>& problems);
    static void Check(const SingleStageReward& sheet, std::vector<SheetProblem>& problems);
    static void Check(const Synergy& sheet, std::vector<SheetProblem>& problems);
    static void Check(const UNIT& sheet, std::vector<SheetProblem>& problems);
    // A unit row whose units walk (move speed above 0), and also reach and hit (attack range 0 or
    // more, attack interval above 0): a battle of units that cannot never ends.
    static bool CanMove(const UNITData& row);
    static bool CanFight(const UNITData& row);
    // Across sheets: the collection panel shows the template of every unit a Collection row names,
    // so each named unit must be a UNIT key (an empty name means no hero).
    static void CheckUnitKeys(const Collection& sheet, const UNIT& units,
                              std::vector<SheetProblem>& problems);
    // Collection rows name unit kinds (checked against UNIT below) and stat keys.
    static void Check(const Collection& sheet, std::vector<SheetProblem>& problems);
    // Test rows are only walked whole; any rows will do.
    static void Check(const Test&, std::vector<SheetProblem>&) {}

    // Rows the readers rely on (kept here so that tests and content share one statement of them).
    static constexpr int kCastleSkillNodes = 18;
    static constexpr int kCastleRaces = 4;
    static constexpr int kCastleSkillMaxLv = 5;
    static constexpr int kElfRace = 2;
    static constexpr int kItemGradeStep = 24;   // an A item's S kind lies this many rows after its B row
    static constexpr int kMissionCounters = 9;  // MissionNumber AD .. BossClear
    static constexpr int kTownCount = 5;
    static constexpr int kSynergyRows = 60;       // SynergyType 0 .. 59 (None has no row)
    static constexpr int kEnhanceRolled = 11;     // enchants 1 .. 11 are rolled on items
    static constexpr int kEnhanceLRolled = 15;    // second enchants 1 .. 15 are rolled on items
    static constexpr int kEnhanceSRows = 12;      // own enchants 0 .. 11
    static constexpr int kMinLvRewardGold = 153;  // castle raise price L x (lvrewardgold / 3 - 50) > 0
    static constexpr std::array<std::string_view, 4> kCastleKeys = {"CastleHuman", "CastleOrc", "CastleElf",
                                                                    "CastleUndead"};
    // Offers that the record's compensation looks up by name.
    static constexpr std::array<std::string_view, 6> kShopNames = {
        "Wooden Chest", "Silver Chest", "Golden Chest", "Epic Chest", "Legendary Chest", "Speed Package"};
    // The collection bonus keys that the unit stat model asks for.
    static constexpr std::array<std::string_view, 17> kCollectionKeys = {
        "AttackDamage", "AttackSpeed", "Blood",      "Critical",  "Critical2",   "CriticalDamage",
        "Defence",      "Health",      "Health2",    "HealthGen", "Intelligent", "MoveSpeed",
        "Penet",        "Resistance",  "SkillPower", "SkillTime", "Strength"};
};

}  // namespace legion
