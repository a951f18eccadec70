// SpawnManager: the enemy armies of every mode: their size, level and grade, and their squads on fixed cells.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "game/battle/Unit.h"
#include "game/data/LegionManager.h"
#include "game/data/Sheets.h"

namespace legion {

// Ref members need complete types: components are copied through their copy constructors.

// Every build replaces the enemy army on the board. The figures (MakeSpawn*Lavel/Level) only
// compute unitCount, averLv and averGrade; the group builders place the squads through
// AddSpawnUnit on the cells of rocateList, one list per board row (the kind's `slotnum`).
class SpawnManager : public engine::Behaviour {
  public:
    static constexpr int kRowCount = 5;
    // A row takes a drawn squad only while it holds fewer than this many.
    static constexpr int kMaxSquadsPerRow = 6;
    // Boss armies by boss number: race list index and boss copies; raid armies take one copy.
    static constexpr int kBossRace[6] = {0, 3, 2, 0, 3, 2};
    static constexpr int kBossCopies[6] = {3, 1, 5, 2, 1, 1};
    static constexpr int kRaidRace[3] = {0, 3, 2};

    // Enemy cell indices per board row, in placing order (filled when the object wakes).
    std::vector<std::vector<int>> rocateList;
    std::vector<int> rowCount = std::vector<int>(kRowCount, 0);
    // The singleton; the first one to wake keeps it.
    static inline engine::Ref<SpawnManager> instance;
    std::vector<Unit> spawnList;
    int averLv = 1;
    int remainLv = 0;
    int averGrade = 1;
    int remainGrade = 0;
    int unitCount = 0;
    int minUnitCount = 2;
    int maxUnitCount = 12;
    int midBossStageCount = 7;
    int lastBossStageCount = 21;
    int minUnitCountArena = 2;
    int maxUnitCountArena = 20;
    int midBossStageCountArena = 3;
    int lastBossStageCountArena = 5;
    std::shared_ptr<const SingleStageReward> singelStageData;
    std::shared_ptr<const ArenaStageReward> arenaStageData;
    std::shared_ptr<const BossStageReward> bossStageData;
    int bossModeCount = 0;
    // Scene values: the four race lists of drawn enemies and the four single-mode boss lists.
    std::vector<std::string> enemyUnitKeyOrc, enemyUnitKeyElf, enemyUnitKeyLegion, enemyUnitKeyHuman;
    std::vector<std::string> enemyUnitKeyBossOrc, enemyUnitKeyBossElf, enemyUnitKeyBossLegion,
        enemyUnitKeyBossHuman;
    // [Orc, Elf, Legion, Human], built from the lists above when the object wakes (BuildLists).
    std::vector<std::vector<std::string>> enemyUnitKey;
    std::vector<std::string> curEnemyUnitKey;
    std::vector<std::vector<std::string>> enemyUnitKeyBoss;
    std::vector<std::string> curenemyUnitKeyBoss;
    std::vector<std::string> enemyBossModeKey;
    std::vector<std::string> enemyRaidModeKey;
    engine::Ref<engine::Button> startBtn;
    // Collaborators (scene values); an unset one falls back to the class's singleton.
    engine::Ref<LegionManager> legionManager;

    // The single-mode stage whose army stands on the board; -1 after any other build or none.
    int builtSingleStage = -1;

    void Awake() override;

    // Fills rocateList and the two list-of-lists from the race lists (again after a change).
    void BuildLists();

    // Army figures only.
    void MakeSpawnLavel(int stage);
    void MakeSpawnArenaLavel(int stage);
    void MakeSpawnBossLevel(int bossNum, int stage);
    void MakeSpawnRaidLevel(int bossNum, int stage);

    // Army builds. stage is 0-based for single and arena, the boss's level for boss and raid.
    void MakeSpawnGroup(int stage);
    void MakeSpawnGroupArena(int stage);
    void MakeSpawnGroupBossMode(int bossNum, int stage);
    void MakeSpawnGroupRaidMode(int bossNum, int stage);

    // Places one enemy squad of averLv and averGrade on the next cell of its kind's row; false
    // (logged) for a kind without a template or a row without a free cell.
    bool AddSpawnUnit(const std::string& unitKey, int unitIdx);

    void LoadSpawnGroup(int) {}
    void SpawnStart() {}

  private:
    LegionManager* Legion() const;
    // Empties rowCount and spawnList and takes the enemy squads off the board.
    void ClearArmy();
    // Draws `count` squads from curEnemyUnitKey with squad indices from firstIdx; stops (logged)
    // when no kind of the list can still be placed.
    void DrawSquads(int firstIdx, int count);
    // The row a kind's squads stand in; -1 when the kind has no template.
    int RowOf(const std::string& unitKey) const;
    void ResetCastles();
    void BindStart(std::function<void()> onClick);
    void StartBossStage();
    // The level of a block-structured army: 1 + K + per-block level gains spread over the squads.
    static int BlockLevel(int stage, int blockSize, int perRound, int squads);
    // x of the boss and raid levels: bossidxreward x (bossNum + 1) x (perround x (stage - 1 + bossNum)).
    static int BossLevelBase(const BossStageRewardData& row, int bossNum, int stage);
    void SetRace(int raceIdx);
};

}  // namespace legion
