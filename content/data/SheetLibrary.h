// The game's sheets, loaded once from the assets and shared by every holder.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Debug.h"
#include "game/data/SheetCheck.h"
#include "game/data/SheetLoader.h"
#include "game/data/Sheets.h"

namespace legion {

// Loads the 19 sheet files of a directory, runs the content check and keeps one shared asset per
// sheet. A holder that reads a sheet takes the pointer from Sheets(); holders of the same sheet get
// the same pointer, so they share one asset. Load errors and check problems are logged and kept for
// inspection; the sheets stay usable (bad rows skipped, missing files empty), so the game still starts.
//
// Holder wiring (set by the scene builders when the managers exist):
//   GoogleDataManager  unitData = unit, itemData = item, enhData = enhance, enhDataL = enhanceL,
//                      enhDataS = enhanceS, castleLevelData = castleLevel
//   LegionManager      castleLevel = castleLevel
//   CastleManager      castleData = castle
//   CastleSkills       castleSkillData = castleSkill (each race's skill object)
//   CollectionManager  collectionData = collection
//   MissionManager     mission = mission
//   QuestManager       quest = quest
//   RewardManager      singelStageData = singleStageReward, bossStageData = bossStageReward,
//                      castleData = castleLevel
//   SpawnManager       singelStageData = singleStageReward, arenaStageData = arenaStageReward,
//                      bossStageData = bossStageReward
//   SynergyManager     synergyData = synergy
//   TestManager        testData = test
//   TownManager        buildingData = building
//   daily-reward panel daily;  shop panel (and its purchase popup) shop
class SheetLibrary {
  public:
    // Where the shipped sheets live.
    static std::string DefaultDir() { return engine::Assets::Path("sheets"); }

    // Loads and checks the sheets of dir at once.
    explicit SheetLibrary(std::string dir = DefaultDir());
    // The same load on a worker thread: the load's log lines are held back until WriteHeldLog.
    struct HoldLog {};
    SheetLibrary(std::string dir, HoldLog);
    // Writes the held-back lines of the load, in their order, once (main thread).
    void WriteHeldLog();

    // The library of the shipped sheets, loaded on first use and kept until the program ends.
    static const SheetLibrary& Instance();
    // Starts loading the shipped sheets on a worker thread, so that a caller with other work to do
    // first finds Instance ready. The load's log lines are held back and written when Instance is
    // first called, where a load without preloading writes them. Main thread; once per program (a
    // later call, or one after Instance, does nothing).
    static void Preload();

    // One asset per sheet; never null after construction (a sheet that failed to load is empty).
    const SheetSet& Sheets() const { return sheets_; }
    const std::string& Dir() const { return dir_; }
    const std::vector<SheetLoadError>& LoadErrors() const { return loadErrors_; }
    const std::vector<SheetProblem>& Problems() const { return problems_; }
    // True when every file loaded without error and the content check found nothing.
    bool Clean() const { return loadErrors_.empty() && problems_.empty(); }

  private:
    void Load();

    std::string dir_;
    SheetSet sheets_;
    std::vector<SheetLoadError> loadErrors_;
    std::vector<SheetProblem> problems_;
    std::vector<engine::LogLine> heldLog_;
};

}  // namespace legion
