// Skirmish: the game scene with both sides placed, the battle start and the run to the result.
#include "content/battle/Skirmish.h"

#include <algorithm>
#include <set>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/camera/Screen.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "game/battle/CharactorManager.h"
#include "game/battle/GridIndexer.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/SynergyManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/data/SheetCheck.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/CastleManager.h"
#include "game/flow/CastleSkills.h"
#include "game/flow/MeterManager.h"
#include "game/flow/SpawnManager.h"
#include "game/flow/ZRGameManager.h"

namespace legion {

namespace {

// A frame long enough for one physics step (0.02 s of game time).
constexpr double kSettleFrame = 0.05;

// A null manager counts as 0 living bodies, so a caller need not check it first. The `const_cast`
// is there only to reach `GetHeroList` from a const pointer; the loop changes nothing.
int CountLiving(const CharactorManager* chars, bool isPlayer) {
    if (!chars) return 0;
    int n = 0;
    for (const auto& body : const_cast<CharactorManager*>(chars)->GetHeroList(isPlayer)) {
        n += CharactorManager::IsLiving(body.get()) ? 1 : 0;
    }
    return n;
}

// Sits on a shipped result panel: when the battle flow opens it (before it tears the battle down) it
// records both sides' living bodies.
class ResultProbe : public engine::Behaviour {
  public:
    // Set once and not cleared here, so a result stays readable while the panel object exists,
    // even if the panel is hidden again.
    bool shown = false;
    int playerLiving = 0;
    int enemyLiving = 0;
    void OnEnable() override {
        shown = true;
        playerLiving = CountLiving(CharactorManager::instance.get(), true);
        enemyLiving = CountLiving(CharactorManager::instance.get(), false);
    }
};

// Null when the panel is unset or gone, and null when it carries no probe; the callers treat both
// as a result that has not been shown.
const ResultProbe* Probe(const engine::Ref<engine::GameObject>& panel) {
    const engine::GameObject* p = panel.get();
    return p ? p->GetComponent<ResultProbe>() : nullptr;
}

// The first `n` distinct hero kinds of the class pools, in pool order.
std::vector<std::string> HeroKinds(const LegionManager& legion, int n) {
    // With n = 3 and the pools {A, B} and {B, C, D} the result is A, B, C: the second B fails the
    // `seen` insert and D comes after the limit is reached. Fewer than n kinds come back when the
    // pools run out.
    std::vector<std::string> kinds;
    std::set<std::string> seen;
    for (const auto& pool : legion.heroRandomTypeList) {
        for (const auto& key : pool) {
            if (static_cast<int>(kinds.size()) < n && seen.insert(key).second) kinds.push_back(key);
        }
    }
    return kinds;
}

}  // namespace

// The order matters: the seed is set before the scene loads, the enemy army is made before the
// player's squads because they copy its average level and grade, and the synergies are recounted
// once both sides stand. When a manager is missing, the returned value still has its defaults,
// with `game` null.
Skirmish Skirmish::Build(engine::Engine& eng, const Setup& setup) {
    Skirmish s;
    engine::Screen::SetSize(1920, 1080);
    engine::Input::Reset();
    engine::Random::InitState(setup.seed);
    RegisterScenes(SceneSettings{setup.dataDir});
    engine::SceneManager::LoadScene(kGameScene);
    eng.Tick();
    // The scene builds the record's stage army one physics step after its start; that build must be
    // over before this battle's army replaces it.
    eng.Tick(kSettleFrame);

    SaveManager* save = SaveManager::instance;
    LegionManager* legion = LegionManager::instance;
    SpawnManager* spawn = SpawnManager::instance;
    if (!save || !legion || !spawn || !ZRGameManager::instance) {
        engine::Debug::LogError("Skirmish: the game scene lacks its managers");
        return s;
    }
    s.game = ZRGameManager::instance;
    s.meter = MeterManager::instance;
    s.castleHP = CastleHPUpdater::instance;
    s.chars = CharactorManager::instance.get();

    // More squads than a formation's ten stand only in benchmarks of battle size; the field's squad cells
    // bound them.
    GridIndexer* board = GridIndexer::instance.get();
    // With 40 cells a request for 50 squads gives 40 and a request for -3 gives 0. Without a board
    // no player squad is placed at all.
    int squads =
        !board ? 0 : std::clamp(setup.playerSquads, 0, static_cast<int>(board->canRocateGridList.size()));
    // Both values go into the save data before the enemy army is built below.
    save->severData.curStage = setup.stage;
    save->severData.unitCount = squads;
    // Boss number 0 is a valid raid, so the test is for a negative number. `Start` reads the flag
    // again to choose the game state.
    s.raid_ = setup.raidBoss >= 0;
    if (s.raid_) {
        spawn->MakeSpawnGroupRaidMode(setup.raidBoss, setup.raidLevel);
    } else {
        // Equal minimum and maximum leave the spawner a single possible count. 0 is taken as a
        // count too; a negative value keeps the spawner's own range.
        if (setup.enemySquads >= 0) spawn->minUnitCount = spawn->maxUnitCount = setup.enemySquads;
        spawn->MakeSpawnGroup(setup.stage);
    }
    // Read back from the roster, so it tells what was really placed and not what the setup asked
    // for.
    s.enemySquadsPlaced = static_cast<int>(legion->CurRocateHeroEnemy().Count());
    std::vector<std::string> kinds = HeroKinds(*legion, squads);
    // A given list replaces the pool kinds completely and is cut to the squad limit but not filled
    // up: 3 kinds with a limit of 10 give at most 3 squads.
    if (!setup.kinds.empty()) {
        kinds = setup.kinds;
        if (static_cast<int>(kinds.size()) > squads) kinds.resize(static_cast<size_t>(squads));
    }
    for (const std::string& key : kinds) {
        // A negative key means that the roster refused the kind. It then has no hero object and
        // the loop goes on with the next one.
        int heroKey = legion->AddUnit(key);
        engine::GameObject* hero = heroKey >= 0 ? legion->GetHero(heroKey) : nullptr;
        HeroInfo* info = hero ? hero->GetComponent<HeroInfo>() : nullptr;
        if (!info) continue;
        // The averages belong to the army made above. Both are raised to at least 1, so an average
        // of 0 gives level 1.
        info->unitLv = std::max(1, spawn->averLv);
        info->heroEnhGrade = std::max(1, spawn->averGrade);
        legion->GenerateUnitRandomPos(heroKey, false);
    }
    s.playerSquadsPlaced = static_cast<int>(legion->CurRocateHeroPlayer().Count());
    if (setup.castleRace >= 0) s.SetCastles(setup.castleRace, setup.castleTreeLevel);
    // Placing through the roster recounts after each squad; one recount for all, without the toasts.
    if (SynergyManager* synergy = SynergyManager::instance) synergy->AfterAdd(false);
    eng.Tick();

    s.winPanel_ = s.game->panelPlayerWin;
    s.losePanel_ = s.game->panelPlayerLose;
    // A missing panel gets no probe, and `GetResult` can then never report that outcome.
    for (engine::GameObject* panel : {s.winPanel_.get(), s.losePanel_.get()}) {
        if (panel) panel->AddComponent<ResultProbe>();
    }
    return s;
}

// The race is used as an index into the save's skill objects and into the castle keys, so it is
// checked against both lengths. When a check fails, `castleRace_` stays -1 and `Start` leaves the
// castle steps out.
void Skirmish::SetCastles(int race, int level) {
    SaveManager* save = SaveManager::instance;
    CastleManager* castles = CastleManager::instance;
    if (!save || !castles || race < 0 || race >= static_cast<int>(save->castleSkills.size()) ||
        race >= static_cast<int>(SheetCheck::kCastleKeys.size())) {
        engine::Debug::LogError("Skirmish: no castle skill object for race {}", race);
        return;
    }
    const std::string key(SheetCheck::kCastleKeys[static_cast<size_t>(race)]);
    // Raises a castle of level 0 to 1 and keeps a higher saved level as it is.
    save->castleLv[static_cast<size_t>(race)] = std::max(1, save->castleLv[static_cast<size_t>(race)]);
    castles->ChangePlayerCastle(key, false);
    std::vector<int>* tree = save->GetCastleSkillLvList(race);
    // Overwrites the player's saved tree in place, with every node at `level`. The enemy side gets
    // its own list of the same length in the call below.
    if (tree) tree->assign(CastleSkills::kNodeCount, level);
    save->castleSkills[static_cast<size_t>(race)]->InitCastleSkillEnemy(
        std::vector<int>(CastleSkills::kNodeCount, level), race);
    castleRace_ = race;
}

// Does nothing after a failed `Build`. Without a castle race `castle` stays null, so both enemy
// castle calls drop out and only the stage is started.
void Skirmish::Start() {
    if (!game) return;
    CastleSkills* castle = nullptr;
    if (castleRace_ >= 0 && SaveManager::instance)
        castle = SaveManager::instance->castleSkills[static_cast<size_t>(castleRace_)].get();
    if (castle) castle->ApplySkillEnemy(castleRace_);
    game->StartStage(raid_ ? ZRGameManager::GAME_STATE_BOSS : ZRGameManager::GAME_STATE_SINGLE);
    if (castle) castle->StartCastleEffectEnemy();
}

// The win panel is asked first, so a battle that opened both panels counts as won.
Skirmish::Result Skirmish::GetResult() const {
    const ResultProbe* win = Probe(winPanel_);
    const ResultProbe* lose = Probe(losePanel_);
    if (win && win->shown) return Result::PlayerWon;
    if (lose && lose->shown) return Result::PlayerLost;
    return Result::Undecided;
}

// The first opened panel, in the same order as in `GetResult`, answers with its recorded numbers,
// because the teardown that follows empties the live lists. Before that the bodies are counted
// afresh.
int Skirmish::Living(bool isPlayer) const {
    for (const auto* probe : {Probe(winPanel_), Probe(losePanel_)}) {
        if (probe && probe->shown) return isPlayer ? probe->playerLiving : probe->enemyLiving;
    }
    return CountLiving(chars, isPlayer);
}

// The limit is counted from the current game time, so a second call continues the battle with a
// new allowance. The result is tested before each frame: a decided battle runs 0 steps, and one
// that meets the limit stays Undecided.
long long Skirmish::Run(engine::Engine& eng, float maxGameSeconds, double frame) {
    long long steps0 = engine::Time::fixedStepCount();
    float end = engine::Time::time() + maxGameSeconds;
    while (!Decided() && engine::Time::time() < end) eng.Tick(frame);
    return engine::Time::fixedStepCount() - steps0;
}

void Skirmish::ReleaseGlobals() {
    engine::SceneManager::ClearRegistry();
    engine::Prefabs::Clear();
    engine::PlayerPrefs::Close();
    engine::Application::Reset();
}

}  // namespace legion
