// PracticeOpponents: twenty authored legions from the first PvP tiers, written as the game saves them.
#include "server/core/PracticeOpponents.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/core/Names.h"

namespace legion::server {

namespace {

using nlohmann::json;

// One row of the table below. RecordText turns it into a save record, and SeedPracticeOpponents
// also submits pvpPoints and singleStage as statistics.
struct Practice {
    const char* name;
    const char* castle;
    int pvpPoints;
    int singleStage;
    int level;
    std::vector<const char*> heroes;  // the first three stand in formation 0; the rest fill it up
};

// The order matters: a row's position gives the player id, the heroes' enhancement grade and the
// number of open tree nodes. New rows belong at the end. One inserted in the middle shifts the ids
// after it, and a database seeded earlier would skip the new row because its id is taken. Each row
// needs at least three heroes, since the formation refers to heroes 0, 1 and 2.
const Practice kPractice[] = {
    {"Bramblecrown",
     "CastleHuman",
     12,
     8,
     3,
     {"UnitHumanShieldman", "UnitHumanSpearman", "UnitHumanArcher", "UnitElfArcher"}},
    {"Ashgrove",
     "CastleElf",
     25,
     10,
     3,
     {"UnitElfArcher", "UnitElfFireMage", "UnitHumanShieldman", "UnitOrcGrunt", "UnitUndeadGhoul"}},
    {"Tessaly",
     "CastleOrc",
     38,
     12,
     4,
     {"UnitOrcGrunt", "UnitOrcThrower", "UnitHumanSpearman", "UnitElfArcher"}},
    {"Korvath",
     "CastleUndead",
     51,
     14,
     4,
     {"UnitUndeadGhoul", "UnitUndeadSkullArcher", "UnitOrcGrunt", "UnitHumanArcher", "UnitDarkElfHexer"}},
    {"Mireille",
     "CastleHuman",
     66,
     16,
     5,
     {"UnitHumanSpearman", "UnitHumanArcher", "UnitHumanMage", "UnitElfFlameArcher", "UnitHumanShieldman"}},
    {"Dunmarrow",
     "CastleOrc",
     80,
     18,
     5,
     {"UnitOrcThrower", "UnitOrcGrunt", "UnitOrcShaman", "UnitOgerBrute", "UnitUndeadGhoul",
      "UnitHumanArcher"}},
    {"Selvine",
     "CastleElf",
     97,
     20,
     6,
     {"UnitElfFlameArcher", "UnitElfSentinel", "UnitElfFireMage", "UnitElfArcher", "UnitHumanShieldman"}},
    {"Grimhollow",
     "CastleUndead",
     118,
     23,
     6,
     {"UnitUndeadSkullArcher", "UnitUndeadDreadGuard", "UnitUndeadGhoul", "UnitDarkElfHexer",
      "UnitOrcThrower", "UnitHumanSpearman"}},
    {"Oakenshade",
     "CastleElf",
     140,
     25,
     7,
     {"UnitElfDruid", "UnitElfArcher", "UnitElfBladeDancer", "UnitHumanShieldman", "UnitElfFireMage",
      "UnitOrcGrunt"}},
    {"Varnholt",
     "CastleHuman",
     163,
     28,
     7,
     {"UnitHumanKnight", "UnitHumanArcher", "UnitHumanMage", "UnitHumanSpearman", "UnitHumanShieldman",
      "UnitElfArcher", "UnitUndeadGhoul"}},
    {"Rukhara",
     "CastleOrc",
     188,
     30,
     8,
     {"UnitOrcWolfRider", "UnitOrcThrower", "UnitOrcShaman", "UnitOrcGrunt", "UnitOgerShaman",
      "UnitHumanArcher"}},
    {"Nightfen",
     "CastleUndead",
     214,
     33,
     8,
     {"UnitUndeadDarkRanger", "UnitUndeadNec", "UnitUndeadGhoul", "UnitUndeadSkullArcher",
      "UnitDarkElfShadow", "UnitOrcGrunt", "UnitElfArcher"}},
    {"Calloway",
     "CastleHuman",
     241,
     36,
     9,
     {"UnitHumanCrusader", "UnitHumanMage", "UnitHumanArcher", "UnitHumanKnight", "UnitHumanSpearman",
      "UnitHumanShieldman", "UnitElfFireMage"}},
    {"Thistlewind",
     "CastleElf",
     270,
     39,
     9,
     {"UnitElfSentinel", "UnitElfDruid", "UnitElfFlameArcher", "UnitElfBladeDancer", "UnitElfArcher",
      "UnitHumanShieldman", "UnitOrcThrower"}},
    {"Brakka",
     "CastleOrc",
     302,
     42,
     10,
     {"UnitOrcWarlock", "UnitOrcWolfRider", "UnitOgerBrute", "UnitOrcThrower", "UnitOrcGrunt",
      "UnitOrcShaman", "UnitUndeadGhoul", "UnitHumanArcher"}},
    {"Morrowgast",
     "CastleUndead",
     335,
     45,
     10,
     {"UnitUndeadKnight", "UnitUndeadNec", "UnitUndeadDreadGuard", "UnitUndeadDarkRanger",
      "UnitUndeadSkullArcher", "UnitUndeadGhoul", "UnitDarkElfHexer"}},
    {"Elowen",
     "CastleElf",
     371,
     48,
     11,
     {"UnitElfBladeDancer", "UnitElfDruid", "UnitElfSentinel", "UnitElfFireMage", "UnitElfFlameArcher",
      "UnitElfArcher", "UnitHumanMage", "UnitHumanShieldman"}},
    {"Hadrekk",
     "CastleHuman",
     410,
     52,
     12,
     {"UnitHumanKnight", "UnitHumanCrusader", "UnitHumanMage", "UnitHumanArcher", "UnitHumanSpearman",
      "UnitHumanShieldman", "UnitElfSentinel", "UnitOrcThrower"}},
    {"Skarvonne",
     "CastleOrc",
     452,
     56,
     12,
     {"UnitOrcWyvern", "UnitOrcWarlock", "UnitOrcWolfRider", "UnitOgerShaman", "UnitOgerBrute",
      "UnitOrcThrower", "UnitOrcGrunt", "UnitOrcShaman", "UnitUndeadGhoul"}},
    {"Veyra Duskmoor",
     "CastleUndead",
     498,
     60,
     13,
     {"UnitUndeadKnight", "UnitUndeadDarkRanger", "UnitUndeadNec", "UnitDarkElfShadow",
      "UnitUndeadDreadGuard", "UnitUndeadSkullArcher", "UnitUndeadGhoul", "UnitDarkElfHexer",
      "UnitElfArcher"}},
};

// Cells of the board's placeable area where the saved squads of formation 0 stand.
constexpr int kCells[] = {227, 277, 212};
// Length of the castle skill array written into each record.
constexpr int kTreeNodes = 18;

// Returns text, not a JSON object: the list [0,1,2] becomes the string {"target":[0,1,2]}. The
// record stores its lists as such strings, so a reader has to parse each of them a second time.
std::string Target(json list) {
    return json{{"target", std::move(list)}}.dump();
}

// Builds the whole save as one JSON text. Strings nest inside it: each hero's stateList is already
// serialised when the hero list is serialised, and that list is a string inside the record.
// Calling Target at a different level would change how many times a reader must parse.
std::string RecordText(const Practice& p, int index) {
    json heroes = json::array();
    for (size_t k = 0; k < p.heroes.size(); ++k) {
        heroes.push_back({{"unitKey", p.heroes[k]},
                          {"unitLv", p.level + int(k % 3)},
                          {"heroKeyNum", int(k)},
                          {"heroEnhGrade", 1 + index / 8},
                          {"remainGradePoint", 0},
                          {"heroWeapon0", -1},
                          {"heroWeapon1", -1},
                          {"heroWeapon2", -1},
                          {"stateList", Target(json::array({0, 0, 0, 0, 0, 0, 0, 0}))}});
    }
    // Two parallel lists describe the formation: entry k of cells is where hero k stands. Hero 0
    // gets cell 227, hero 1 gets 277 and hero 2 gets 212, so both lists must keep the same length
    // and order.
    json cells = json::array(), keys = json::array();
    for (int k = 0; k < 3; ++k) {
        cells.push_back(kCells[k]);
        keys.push_back(k);
    }
    json tree = json::array();
    // Opens nodes from the front, one more for every four rows. Index 0 opens 1 node and index 19
    // opens 1 + 4 = 5, and the remaining nodes are 0.
    for (int n = 0; n < kTreeNodes; ++n) tree.push_back(n < 1 + index / 4 ? 1 : 0);
    // Copied into a std::string because == between two const char* would compare addresses instead
    // of text.
    const std::string castle = p.castle;
    // Only the tree of the row's own castle is written, under a field name that depends on the
    // castle. Any castle not listed falls through to the human tree, so a new castle type needs
    // its own case here.
    const char* treeKey = castle == "CastleOrc"      ? "castleSkillTreeOrcArray"
                          : castle == "CastleElf"    ? "castleSkillTreeElfArray"
                          : castle == "CastleUndead" ? "castleSkillTreeUndeadArray"
                                                     : "castleSkillTreeHumanArray";
    json record = {{"userName", p.name},
                   {"isNameSet", true},
                   {"userLv", p.level},
                   {"curCastle", p.castle},
                   {"pvpRankPoint2", p.pvpPoints},
                   {"ladderStage", p.singleStage},
                   {"curHeroStruct", Target(heroes)},
                   {"curItemStruct", Target(json::array())},
                   {"unitRocatelistKey0", Target(cells)},
                   {"unitRocatelistValue0", Target(keys)},
                   {treeKey, Target(tree)}};
    return record.dump();
}

}  // namespace

// Can be run again on a seeded database: players that exist are left untouched, and the return
// value counts only those created by this call. For the same reason, editing a row doesn't change
// a player already stored under its id.
int SeedPracticeOpponents(Storage& storage, int64_t nowMs) {
    int added = 0;
    for (int i = 0; i < int(std::size(kPractice)); ++i) {
        const Practice& p = kPractice[i];
        char id[16];
        // Ids run from PRACTICE01 to PRACTICE20. Eight letters, two digits and the NUL take 11 of
        // the 16 bytes.
        std::snprintf(id, sizeof id, "PRACTICE%02d", i + 1);
        if (storage.PlayerExists(id)) continue;
        // id + 8 skips the letters of PRACTICE and leaves the digits, so the third argument for
        // the first row is "practice-01". The offset must change with the prefix. When creation is
        // refused, the row is skipped and not counted.
        if (!storage.CreatePlayer(id, std::nullopt, std::string("practice-") + (id + 8), nowMs)) continue;
        // The key has to come from NameKey, which gives "veyra duskmoor" for the last row, so that
        // names differing only in case count as the same. IsValidName isn't called here, so names
        // in the table must keep to its rules themselves.
        storage.SetDisplayName(id, p.name, NameKey(p.name));
        // Only receives the version that UpdatePlayerData reports; nothing here reads it
        // afterwards.
        int64_t version = 0;
        storage.UpdatePlayerData(id, 0, {{"general_savedata", RecordText(p, i)}}, "Public", nowMs, 16,
                                 &version);
        // The two statistics repeat the pvpRankPoint2 and ladderStage values of the saved record.
        // Both come from the same row, so the statistics agree with the save.
        storage.SubmitStatistic("PvP_Mode_2", id, p.pvpPoints);
        storage.SubmitStatistic("Single_Publish", id, p.singleStage);
        ++added;
    }
    return added;
}

}  // namespace legion::server
