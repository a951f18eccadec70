// SpawnManager: army figures, the squad draws and placement, and the builds of the four armies.
#include "game/flow/SpawnManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/ui/Selectable.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/UnitSet.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/BossModeManager.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/StageManager.h"
#include "game/online/AdManager.h"

namespace legion {

using engine::Debug;
using engine::GameObject;

namespace {

// Builds the enemy army for single, arena, boss and raid battles. Each build first derives squad
// count, level, grade and race from a stage number, then clears the old army, places its bosses if
// it has any, and draws random squads from the race's list. Placing goes through AddSpawnUnit,
// which takes the next free cell of the kind's row, builds the units and registers them with the
// legion manager. The figures must be set before placing because AddSpawnUnit reads them from
// members, and clearing must precede it because rowCount decides the cell.
constexpr int kBlockSingle = 21;
// Arena levels gain a block step every 5 stages; unlike the single-mode block, this one has no say
// in the race.
constexpr int kBlockArena = 5;
// Draws of one squad before the builder gives up; reached only when the random source repeats
// itself, because a draw starts only while some kind of the list still fits.
constexpr int kMaxDrawsPerSquad = 100000;

// The returned pointer looks into the sheet's own array, so it is valid only while the sheet
// lives. On null the callers build with no squads.
template <class Sheet>
const typename Sheet::RowType* Row(const std::shared_ptr<const Sheet>& sheet, size_t i, const char* what) {
    if (!sheet || sheet->dataArray.size() <= i) {
        Debug::LogError("SpawnManager: {} row {} is missing", what, i);
        return nullptr;
    }
    return &sheet->dataArray[i];
}

// stage / divisor with a sheet divisor that may be 0 (logged): no steps then.
int Steps(int stage, int divisor, const char* column) {
    if (divisor > 0) return stage / divisor;
    Debug::LogWarning("SpawnManager: sheet column {} is {}; taken as no steps", column, divisor);
    return 0;
}

// One squad is added per perCount stages until maxCount. With perCount 10, minCount 3 and maxCount
// 8, stage 25 gives 5, stage 50 gives 8 and stage 51 takes the last return, also 8. The product is
// widened so it cannot overflow int.
int UnitCountOf(int stage, int perCount, int minCount, int maxCount) {
    // The condition guards the quotient: with perCount 0 only stage 0 takes the first branch.
    if (static_cast<long long>(perCount) * (maxCount - minCount) >= stage)
        return minCount + (perCount > 0 ? stage / perCount : 0);
    return maxCount;
}

}  // namespace

void SpawnManager::Awake() {
    if (!instance) instance = this;
    BuildLists();
}

void SpawnManager::BuildLists() {
    // Grid cells by row, each row in fill order: the first squad of row 0 stands on cell 31, the
    // second on 25. The outer index is the slotnum that RowOf returns and the inner one is
    // rowCount, so reordering a row changes where armies stand.
    rocateList = {{31, 25, 37, 28, 34, 22, 40},
                  {98, 89, 86, 101, 92, 95},
                  {157, 160, 154, 151, 163, 166, 148},
                  {212, 227, 215, 224, 218, 221},
                  {283, 277, 289, 280, 286, 274, 292}};
    // The order here is the race index that SetRace takes: 0 Orc, 1 Elf, 2 Legion, 3 Human. Both
    // tables must keep the same order. They hold copies, so a later change to a source list shows
    // only after BuildLists runs again.
    enemyUnitKey = {enemyUnitKeyOrc, enemyUnitKeyElf, enemyUnitKeyLegion, enemyUnitKeyHuman};
    enemyUnitKeyBoss = {enemyUnitKeyBossOrc, enemyUnitKeyBossElf, enemyUnitKeyBossLegion,
                        enemyUnitKeyBossHuman};
}

LegionManager* SpawnManager::Legion() const {
    return legionManager ? legionManager.get() : LegionManager::instance.get();
}

void SpawnManager::SetRace(int raceIdx) {
    // A negative index becomes a huge size_t and fails the range checks below, so it yields empty
    // lists just as a too large one does.
    size_t i = static_cast<size_t>(raceIdx);
    curEnemyUnitKey = i < enemyUnitKey.size() ? enemyUnitKey[i] : std::vector<std::string>{};
    curenemyUnitKeyBoss = i < enemyUnitKeyBoss.size() ? enemyUnitKeyBoss[i] : std::vector<std::string>{};
}

// Level of every squad at a stage. Each finished block adds 1 plus its share of levels, and the
// gain per stage grows by 2 with each block. For stage 45, blockSize 21, perRound 2 and 5 squads:
// two blocks give 1 + 2, then 42 / 5 = 8 and 84 / 5 = 16, and the 3 stages left give 18 / 5 = 3,
// in total 30.
int SpawnManager::BlockLevel(int stage, int blockSize, int perRound, int squads) {
    if (squads <= 0) return 1;
    int blocks = stage / blockSize;
    // Each term is divided on its own, as the level gain of a block is spread over the squads.
    int lv = 1 + blocks;
    for (int k = 0; k < blocks; ++k) lv += (blockSize * (perRound + 2 * k)) / squads;
    lv += ((stage % blockSize) * (perRound + 2 * blocks)) / squads;
    return lv;
}

// Boss 0 at stage 1 gives 0, which is why the callers add 1 before multiplying. With bossidxreward
// 0.5, perroundlvupcount 2, boss 1 and stage 3 it gives 0.5 x 2 x 6 = 6; boss mode makes that
// level 7 x 5 = 35 and the raid 7 x 7 = 49.
int SpawnManager::BossLevelBase(const BossStageRewardData& row, int bossNum, int stage) {
    float x = row.bossidxreward * static_cast<float>(bossNum + 1) *
              static_cast<float>(row.perroundlvupcount * (stage - 1 + bossNum));
    return static_cast<int>(x);
}

// ---- Figures ---------------------------------------------------------------------------------------

void SpawnManager::MakeSpawnLavel(int stage) {
    stage = std::max(stage, 0);
    const SingleStageRewardData* row = Row(singelStageData, 0, "SingleStageReward");
    if (!row) {
        unitCount = 0;
        averLv = averGrade = 1;
        return;
    }
    // Must be set before averLv and the remainders, which divide by it.
    unitCount = UnitCountOf(stage, row->unitcountupcount, minUnitCount, maxUnitCount);
    averLv = BlockLevel(stage, kBlockSingle, row->perroundlvupcount, unitCount);
    averGrade = Steps(stage, row->gradeupcount, "gradeupcount") + 1;
    remainLv = unitCount > 0 ? (stage * row->perroundlvupcount) % unitCount : 0;
    remainGrade = unitCount > 0 ? Steps(stage, row->gradeupcount, "gradeupcount") % unitCount : 0;
    // The race changes every 21 stages and repeats after 84: stages 0 to 20 use race 0, 21 to 41
    // race 1, and 84 starts again at race 0.
    SetRace((stage / kBlockSingle) % 4);
}

void SpawnManager::MakeSpawnArenaLavel(int stage) {
    stage = std::max(stage, 0);
    const ArenaStageRewardData* row = Row(arenaStageData, 0, "ArenaStageReward");
    if (!row) {
        unitCount = 0;
        averLv = averGrade = 1;
        return;
    }
    unitCount = UnitCountOf(stage, row->unitcountupcount, minUnitCountArena, maxUnitCountArena);
    averLv = BlockLevel(stage, kBlockArena, row->perroundlvupcount, unitCount);
    // From stage 26 on the grade grows by a further 5 % per stage. Stage 45 has f = 2, so with
    // gradeupcount 10 its grade is 2 x (4 + 1) = 10.
    float f = stage >= 26 ? 1.0f + 0.05f * static_cast<float>(stage - 25) : 1.0f;
    averGrade = static_cast<int>(f * static_cast<float>(Steps(stage, row->gradeupcount, "gradeupcount") + 1));
    remainLv = unitCount > 0 ? (stage * row->perroundlvupcount) % unitCount : 0;
    remainGrade = unitCount > 0 ? Steps(stage, row->gradeupcount, "gradeupcount") % unitCount : 0;
    // The upper bound is exclusive, so this draws one of the races 0 to 3; building the same arena
    // stage twice can give different races.
    SetRace(engine::Random::Range(0, 4));
}

void SpawnManager::MakeSpawnBossLevel(int bossNum, int stage) {
    const BossStageRewardData* row = Row(bossStageData, 0, "BossStageReward");
    if (!row) {
        unitCount = 0;
        averLv = averGrade = 1;
        return;
    }
    unitCount = std::min(stage + 2, row->maxunitcount);
    averLv = (BossLevelBase(*row, bossNum, stage) + 1) * (2 * stage - 1);
    // The step between grades grows by one per stage: for boss 0, stages 1 to 5 give 1, 2, 4, 7
    // and 11. A higher boss number is added on top.
    averGrade = stage <= 1 ? bossNum + 1 : bossNum + 2 * stage - 2 + (stage - 2) * (stage - 3) / 2;
    remainLv = remainGrade = 0;
    bool known = bossNum >= 0 && bossNum < 6;
    SetRace(known ? kBossRace[bossNum] : 0);
    if (known) bossModeCount = kBossCopies[bossNum];
    // Has to come after SetRace, which has just put the race's own boss list here. The ordinary
    // squads still come from the race.
    curenemyUnitKeyBoss = enemyBossModeKey;
}

void SpawnManager::MakeSpawnRaidLevel(int bossNum, int stage) {
    const BossStageRewardData* row = Row(bossStageData, 1, "BossStageReward");
    if (!row) {
        unitCount = 0;
        averLv = averGrade = 1;
        return;
    }
    unitCount = std::min(stage + 8, row->maxunitcount);
    averLv = (BossLevelBase(*row, bossNum, stage) + 1) * (3 * stage - 2);
    // For boss 0, stages 1 and 2 both give 1, then stages 3, 4 and 5 give 11, 26 and 46. The boss
    // number weighs more with each stage: 6 per boss at stage 3, 11 at stage 4.
    averGrade = stage <= 2 ? bossNum + 1
                           : (stage - 3) * (5 * bossNum + 15) + 6 * bossNum + 11 +
                                 5 * ((stage - 3) * (stage - 4) / 2);
    remainLv = remainGrade = 0;
    bool known = bossNum >= 0 && bossNum < 3;
    SetRace(known ? kRaidRace[bossNum] : 0);
    if (known) bossModeCount = 1;
    curenemyUnitKeyBoss = enemyRaidModeKey;
}

// ---- Builds ----------------------------------------------------------------------------------------

void SpawnManager::ClearArmy() {
    // Also gives rowCount its size, which DrawSquads and AddSpawnUnit rely on when they index it
    // by row.
    rowCount.assign(kRowCount, 0);
    spawnList.clear();
    if (LegionManager* legion = Legion()) legion->ClearEnemyLegionData();
}

void SpawnManager::ResetCastles() {
    if (CastleHPUpdater::instance) CastleHPUpdater::instance->InitGame();
}

void SpawnManager::BindStart(std::function<void()> onClick) {
    if (!startBtn) return;
    // The button serves several modes, so the previous build's handler is removed first; otherwise
    // one press would start both battles.
    startBtn->onClick.RemoveAllListeners();
    startBtn->onClick.AddListener(std::move(onClick));
}

void SpawnManager::MakeSpawnGroup(int stage) {
    MakeSpawnLavel(stage);
    ClearArmy();
    // Bosses stand only on the frontier stage: the 7th and 14th stage of a block bring one, the
    // 21st two.
    int bosses = 0;
    SaveManager* save = SaveManager::instance;
    if (save && save->severData.curStage == save->severData.maxStage) {
        // stage counts from 0 and s from 1, so stage 6 is the block's 7th.
        int s = stage + 1;
        auto placeBoss = [this, &bosses](size_t entry) {
            if (entry < curenemyUnitKeyBoss.size()) {
                AddSpawnUnit(curenemyUnitKeyBoss[entry], bosses);
            } else {
                Debug::LogWarning("SpawnManager: boss list has no entry {}", entry);
            }
            // Counted even when the list lacks the entry, so the squads that follow still start at
            // the index after the intended bosses.
            ++bosses;
        };
        // Tested before the multiple of 7, since 21 is one too. That leaves entry 0 for s = 7 and
        // 28, and entry 1 for s = 14 and 35.
        if (s % 21 == 0) {
            placeBoss(0);
            placeBoss(1);
        } else if (s % 7 == 0) {
            placeBoss(static_cast<size_t>((s / 7 - 1) % 3));
        }
    }
    // Bosses went in first, so they take the front cells of their rows and the low unit indices;
    // the squads are numbered on from there.
    DrawSquads(bosses, unitCount);
    ResetCastles();
    BindStart([] {
        if (StageManager::instance) StageManager::instance->StartStage();
    });
    builtSingleStage = stage;
    if (AdManager::instance) AdManager::instance->CalulateResetReward();
}

void SpawnManager::MakeSpawnGroupArena(int stage) {
    MakeSpawnArenaLavel(stage);
    ClearArmy();
    DrawSquads(0, unitCount);
    ResetCastles();
    // -1 marks that the army now standing belongs to no single-mode stage.
    builtSingleStage = -1;
}

void SpawnManager::MakeSpawnGroupBossMode(int bossNum, int stage) {
    MakeSpawnBossLevel(bossNum, stage);
    ClearArmy();
    size_t entry = static_cast<size_t>(bossNum);
    // The sign is tested on bossNum itself because the cast has already turned a negative number
    // into a large one.
    if (bossNum >= 0 && entry < curenemyUnitKeyBoss.size()) {
        for (int i = 0; i < bossModeCount; ++i) AddSpawnUnit(curenemyUnitKeyBoss[entry], i);
    } else {
        Debug::LogWarning("SpawnManager: no boss {} in the boss list", bossNum);
    }
    // Squad numbers start after the boss copies, so the two groups do not share an index.
    DrawSquads(bossModeCount, unitCount);
    ResetCastles();
    BindStart([this] { StartBossStage(); });
    builtSingleStage = -1;
}

void SpawnManager::MakeSpawnGroupRaidMode(int bossNum, int stage) {
    MakeSpawnRaidLevel(bossNum, stage);
    ClearArmy();
    size_t entry = static_cast<size_t>(bossNum);
    if (bossNum >= 0 && entry < curenemyUnitKeyBoss.size()) {
        for (int i = 0; i < bossModeCount; ++i) AddSpawnUnit(curenemyUnitKeyBoss[entry], i);
    } else {
        Debug::LogWarning("SpawnManager: no raid boss {} in the raid list", bossNum);
    }
    DrawSquads(bossModeCount, unitCount);
    ResetCastles();
    BindStart([this] { StartBossStage(); });
    builtSingleStage = -1;
}

void SpawnManager::StartBossStage() {
    if (BossModeManager::instance) {
        BossModeManager::instance->StartStage();
    } else {
        Debug::LogWarning("SpawnManager: no boss mode manager to start the boss battle");
    }
}

// ---- Squads ----------------------------------------------------------------------------------------

int SpawnManager::RowOf(const std::string& unitKey) const {
    LegionManager* legion = Legion();
    const engine::Ref<GameObject>* t = legion ? legion->unitDB.Find(unitKey) : nullptr;
    if (!t || !*t) return -1;
    auto* abil = (*t)->GetComponent<HeroAbillity>();
    return abil ? abil->slotnum : 0;
}

void SpawnManager::DrawSquads(int firstIdx, int count) {
    for (int i = 0; i < count; ++i) {
        // A kind fits when it has a template and its row holds fewer than kMaxSquadsPerRow squads.
        auto fits = [this](const std::string& key) {
            int r = RowOf(key);
            return r >= 0 && r < kRowCount && rowCount[static_cast<size_t>(r)] < kMaxSquadsPerRow;
        };
        // Asked again for each squad, because every placement can fill a row. Without it the draw
        // below would spin through all its attempts once no kind fits.
        if (std::none_of(curEnemyUnitKey.begin(), curEnemyUnitKey.end(), fits)) {
            Debug::LogWarning("SpawnManager: the race list cannot supply squad {} of {}; the army keeps {}",
                              i + 1, count, i);
            return;
        }
        int n = static_cast<int>(curEnemyUnitKey.size());
        bool placed = false;
        for (int draw = 0; draw < kMaxDrawsPerSquad && !placed; ++draw) {
            const std::string& key = curEnemyUnitKey[static_cast<size_t>(engine::Random::Range(0, n))];
            // An unfit kind is drawn again rather than replaced by a neighbour, so the fitting
            // entries keep equal chances; a key listed twice is twice as likely.
            if (!fits(key)) continue;
            placed = true;
            AddSpawnUnit(key, firstIdx + i);
        }
        if (!placed) {
            Debug::LogWarning("SpawnManager: no fitting kind after {} draws; the army keeps {} squads",
                              kMaxDrawsPerSquad, i);
            return;
        }
    }
}

// Places one squad at the current averLv and averGrade. It returns false without a template, a
// free cell or a UnitSet on the built root, and spawnList gains an entry only on success.
bool SpawnManager::AddSpawnUnit(const std::string& unitKey, int unitIdx) {
    LegionManager* legion = Legion();
    const engine::Ref<GameObject>* t = legion ? legion->unitDB.Find(unitKey) : nullptr;
    GameObject* tmpl = t ? t->get() : nullptr;
    auto* info = tmpl ? tmpl->GetComponent<HeroInfo>() : nullptr;
    if (!info) {
        Debug::LogWarning("SpawnManager.AddSpawnUnit: no template for '{}'", unitKey);
        return false;
    }
    int r = RowOf(unitKey);
    // DrawSquads does not offer a kind with such a row, so the fallback serves kinds added
    // directly, such as bosses.
    if (r < 0 || r >= kRowCount) {
        Debug::LogWarning("SpawnManager.AddSpawnUnit: '{}' has row {}; row 0 is used", unitKey, r);
        r = 0;
    }
    auto& row = rowCount[static_cast<size_t>(r)];
    const auto& cells = rocateList[static_cast<size_t>(r)];
    // The rows differ in length, 7 cells in some and 6 in others, so the limit is read from the
    // list itself.
    if (row >= static_cast<int>(cells.size())) {
        Debug::LogWarning("SpawnManager.AddSpawnUnit: row {} is full; '{}' is not placed", r, unitKey);
        return false;
    }
    int cell = cells[static_cast<size_t>(row)];
    row += 1;
    // Written to the template's own HeroInfo, before the units are generated from it. The template
    // keeps these values until the next squad of that kind is placed.
    info->unitLv = averLv;
    info->heroEnhGrade = averGrade;
    Unit unit;
    unit.unitKey = unitKey;
    unit.lv = averLv;
    unit.grade = averGrade;
    unit.gridIdx = cell;
    unit.unitKeynum = -1;
    GameObject* root = info->GenerateUnits(unit, *tmpl, false);
    auto* set = root ? root->GetComponent<UnitSet>() : nullptr;
    if (!set) return false;
    // legion needs no null check here: the template was found through it.
    if (legion->enemyHeros) root->transform()->SetParent(legion->enemyHeros->transform(), true);
    set->unitIdx = unitIdx;
    // unitIdx is the key of this table, so two squads of one army with the same index would leave
    // only the later one registered.
    legion->CurRocateHeroEnemy()[unitIdx] = root;
    spawnList.push_back(unit);
    return true;
}

}  // namespace legion
