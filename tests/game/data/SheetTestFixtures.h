// Small sheet fixtures for the data tests: a temporary directory and a minimal set of valid sheets.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "game/data/Sheets.h"

using namespace legion;

// A fresh directory under the system temp dir, removed with everything in it at the end of the test.
class TempDir {
  public:
    // Two random numbers in the name keep tests that run at the same time out of each other's
    // files.
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("legion_sheets_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The overload with an error code does not throw when removal fails, for example on a file
        // still open; an exception leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Two copies would share one directory, and the first to go would delete it under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path() const { return path_.string(); }
    // Returns the full path, which the loader tests compare with the file named in an error.
    std::string Write(const std::string& name, const std::string& text) const {
        const auto file = path_ / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a loader opens it. Binary mode keeps line breaks as given.
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

  private:
    std::filesystem::path path_;
};

// The smallest content that meets every reader expectation, one builder per sheet.
namespace valid {

inline ArenaStageReward Arena() {
    ArenaStageReward s;
    // Designated initialisers must follow the order of the members in the row record; columns left
    // out keep their defaults.
    s.dataArray.push_back({.gradeupcount = 5, .unitcountupcount = 3});
    return s;
}
inline BossStageReward Boss() {
    BossStageReward s;
    s.dataArray.resize(2);
    return s;
}
inline Building Buildings() {
    Building s;
    s.dataArray.push_back({.buildingname = "Farm", .townidx = 0, .time = 10, .maxreward = 100});
    // Town 4 passes while 5 is rejected, and the names must differ from row to row.
    s.dataArray.push_back({.buildingname = "Mine", .townidx = 4, .time = 30, .maxreward = 50});
    return s;
}
inline CASTLE Castles() {
    CASTLE s;
    for (const char* key : {"CastleHuman", "CastleOrc", "CastleElf", "CastleUndead"})
        s.dataArray.push_back({.key = key});
    return s;
}
// Exactly one row is expected. Its lvrewardgold of 300 leaves the raise price positive, which 152
// no longer does.
inline CastleLevel Levels() {
    CastleLevel s;
    s.dataArray.push_back(
        {.starthp = 100, .lexpstart = 50, .lexpfactor = 10, .lvrewardgold = 300, .maxexp = 2000});
    return s;
}
// The 72 rows are four blocks of 18, and castleskillnum restarts at 0 in each: row 38 gets 2.
// Every row needs a name, since a node without text is a problem.
inline CastleSkill Skills() {
    CastleSkill s;
    for (int i = 0; i < 72; ++i)
        s.dataArray.push_back({.name = "CastleSkill" + std::to_string(i), .castleskillnum = i % 18});
    return s;
}
inline Collection Collections() {
    Collection s;
    // Both units must be keys in Units(), or the check of the whole set fails; unit3 stays empty,
    // which is allowed.
    s.dataArray.push_back({.name = "Vanguard",
                           .keydesc = "Defence",
                           .unit1 = "HumanKnight",
                           .unit2 = "OrcGrunt",
                           .value1 = 1.5f});
    return s;
}
inline Daily Days() {
    Daily s;
    s.dataArray.push_back({.daycount = 1, .rewardcount = 1});
    return s;
}
inline Enhance Enhances() {
    Enhance s;
    // Kinds start at 1, so row 2 holds kind 3. EnhancesS below starts at 0 instead, where row 11
    // holds kind 11.
    for (int k = 1; k <= 12; ++k) s.dataArray.push_back({.enhtype = k});
    return s;
}
inline EnhanceL EnhancesL() {
    EnhanceL s;
    // The remainder gives both grouptype values, 1 for k = 1 and 0 for k = 2, as a sheet with only
    // one of them is rejected.
    for (int k = 1; k <= 16; ++k) s.dataArray.push_back({.enhtypel = k, .grouptype = k % 2});
    return s;
}
inline EnhanceS EnhancesS() {
    EnhanceS s;
    for (int k = 0; k < 12; ++k) s.dataArray.push_back({.enhtypes = k});
    return s;
}
// Group 0: row 0 C, row 1 B, rows 2-24 C, row 25 the S kind of row 1, row 26 L.
inline Item Items() {
    Item s;
    // 27 rows is the least that fits: the B kind at row 1 needs its S kind at 1 + 24 = 25, and the
    // L kind follows.
    s.dataArray.resize(27);
    for (auto& row : s.dataArray) row.grade = 0;
    s.dataArray[1].grade = 1;
    s.dataArray[25].grade = 3;
    s.dataArray[26].grade = 4;
    return s;
}
inline Mission Missions() {
    Mission s;
    // Nine rows is also the most allowed, as a tenth is reported.
    for (int i = 0; i < 9; ++i) s.dataArray.push_back({.name = "Mission" + std::to_string(i), .value1 = 5});
    return s;
}
inline Quest Quests() {
    Quest s;
    s.dataArray.push_back({.questname = "Quest0", .count = 1});
    return s;
}
inline Shop Offers() {
    Shop s;
    // Offers are matched by their full names: "Speed Pack" in place of "Speed Package" counts as a
    // missing offer.
    for (const char* name :
         {"Wooden Chest", "Silver Chest", "Golden Chest", "Epic Chest", "Legendary Chest", "Speed Package"})
        s.dataArray.push_back({.name = name});
    return s;
}
inline SingleStageReward Single() {
    SingleStageReward s;
    s.dataArray.push_back({.gradeupcount = 7, .unitcountupcount = 10});
    return s;
}
inline Synergy Synergies() {
    Synergy s;
    // Each row holds its own index as type, 0 to 59.
    for (int i = 0; i < 60; ++i) s.dataArray.push_back({.synergytype = i});
    return s;
}
inline UNIT Units() {
    UNIT s;
    s.dataArray.push_back({.key = "HumanKnight", .range = 1.5f, .movespeed = 2.0f, .atkspeed = 1.2f});
    // A range of 0 is valid, unlike -1, but movespeed and atkspeed must not be 0.
    s.dataArray.push_back({.key = "OrcGrunt", .range = 0.0f, .movespeed = 1.6f, .atkspeed = 1.0f});
    return s;
}

// Every call builds new sheets, so a test can reset or replace a pointer without touching another
// test's set. A sheet left null here would count as not loaded.
inline SheetSet All() {
    SheetSet set;
    set.arenaStageReward = std::make_shared<const ArenaStageReward>(Arena());
    set.bossStageReward = std::make_shared<const BossStageReward>(Boss());
    set.building = std::make_shared<const Building>(Buildings());
    set.castle = std::make_shared<const CASTLE>(Castles());
    set.castleLevel = std::make_shared<const CastleLevel>(Levels());
    set.castleSkill = std::make_shared<const CastleSkill>(Skills());
    set.collection = std::make_shared<const Collection>(Collections());
    set.daily = std::make_shared<const Daily>(Days());
    set.enhance = std::make_shared<const Enhance>(Enhances());
    set.enhanceL = std::make_shared<const EnhanceL>(EnhancesL());
    set.enhanceS = std::make_shared<const EnhanceS>(EnhancesS());
    set.item = std::make_shared<const Item>(Items());
    set.mission = std::make_shared<const Mission>(Missions());
    set.quest = std::make_shared<const Quest>(Quests());
    set.shop = std::make_shared<const Shop>(Offers());
    set.singleStageReward = std::make_shared<const SingleStageReward>(Single());
    set.synergy = std::make_shared<const Synergy>(Synergies());
    // There is no builder for Test because an empty sheet already passes.
    set.test = std::make_shared<const Test>();
    set.unit = std::make_shared<const UNIT>(Units());
    return set;
}

}  // namespace valid
