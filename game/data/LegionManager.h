// LegionManager: the unit database, the hero rosters, the draw pools, the portraits and the board placement.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/visual/RenderTexture.h"
#include "game/battle/Unit.h"
#include "game/data/GameTypes.h"
#include "game/data/RecordBounds.h"
#include "game/data/SaveRecords.h"
#include "game/data/Sheets.h"

namespace legion {

class HeroInfo;
class UnitSet;
class GridSlot;

// Outcome of a draw that adds a hero; `None` when no draw took place.
enum class UnitGetType : int { New = 0, Upgrade = 1, Add = 2, None = 3 };

// The roster's half is in LegionManager.cpp, the draw pools in LegionManagerPools.cpp and the board
// placement in LegionManagerPlacement.cpp. Every operation runs on the main thread.
//
// Hero keys: normal-roster heroes take the record's curHeroNum, arena heroes `curHeroNumArena`; both
// only grow and stay below kSummonKeyBase. A summon takes the battle flow's counter N (1000 at each
// battle start) and is registered under kSummonKeyBase + N + 1 with unitIdx kSummonKeyBase + N, so a
// summon never takes the board entry of a hero however many heroes were bought.
//
// The placed squads and the placement lists live on the board (GridIndexer), which the battle code
// shares; the accessors below read them there.
class LegionManager : public engine::Behaviour, public engine::HookOwner {
  public:
    using HeroMap = engine::Dictionary<int, engine::Ref<engine::GameObject>>;

    static constexpr int kRacePoolCount = 5;
    static constexpr int kClassPoolCount = 6;
    static constexpr int kGradePoolCount = 4;
    static constexpr int kStateCount = 8;
    // First key of the summons of a battle; hero keys are refused from here on.
    static constexpr int kSummonKeyBase = 1 << 30;
    // Highest grade a PvP opponent's hero may bring; higher ones are clamped. The bound of the
    // player's own heroes: another player's record is held to the same ranges.
    static constexpr int kMaxOpponentGrade = RecordBounds::kMaxGrade;

    // The singleton; the first one to wake keeps it.
    static inline engine::Ref<LegionManager> instance;
    // The outcome of the last draw that added a hero (read by the shop and reveal panels).
    static UnitGetType unitget;

    // Collaborators of later subsystems (lobby panels). The scene wires them; an unset one does nothing.
    // The synergy engine (SynergyManager::instance) and the quests (QuestManager::instance) are called
    // directly, when they exist.
    struct Hooks {
        std::function<void(int heroKey)> heroChanged;     // roster panel: slot and selection
        std::function<void(int heroKey)> heroRemoved;     // roster panel: a sold hero
        std::function<void(UnitSet* squad)> selectPanel;  // selected-unit panel; nullptr closes
        LEGION_HOOKS(heroChanged, heroRemoved, selectPanel)
    };
    Hooks hooks;
    void ForEachHook(const engine::HookVisitor& visit) const override { hooks.ForEach(visit); }

    // ---- Scene values ------------------------------------------------------------------------
    std::vector<float> stateValueList;                       // value of one stat point per stat kind
    std::vector<engine::Ref<engine::GameObject>> heroInfos;  // one template per unit kind
    engine::Ref<engine::GameObject> heroParent;
    std::shared_ptr<const CastleLevel> castleLevel;
    std::shared_ptr<const SingleStageReward> singleStageReward;  // level-up prices, row 0
    std::shared_ptr<const ArenaStageReward> arenaStageReward;    // arena level-up prices, row 0
    engine::AudioClipPtr lvUpSound;
    engine::AudioClipPtr addSlotSound;
    engine::Ref<engine::GameObject> renderTextPos;
    std::vector<engine::Ref<engine::GameObject>> renderTextPosList;
    std::vector<std::shared_ptr<engine::RenderTexture>> renderTextures;
    engine::Ref<engine::GameObject> cameraRender;
    std::vector<engine::Ref<engine::GameObject>> cameraRenderList;
    engine::Ref<engine::GameObject> unitCameraList;
    engine::Ref<engine::GameObject> playerHeros, enemyHeros;
    engine::Ref<engine::Text> playerRocateText;
    int maxUnitCount = 10;

    // ---- State -------------------------------------------------------------------------------
    std::vector<std::vector<Unit>> testLegionData;
    engine::Dictionary<std::string, engine::Ref<engine::GameObject>> unitDB;
    HeroMap unitDBKeyHeroInfo;
    HeroMap unitDBKeyHeroInfoArena;
    HeroMap dicHeroTreeObject, dicHeroTreeObjectArena;
    float curAverLv = 0, curAverGrade = 0;
    std::vector<std::vector<std::string>> heroRandomList =
        std::vector<std::vector<std::string>>(kRacePoolCount);
    std::vector<std::vector<std::string>> heroRandomTypeList =
        std::vector<std::vector<std::string>>(kClassPoolCount);
    std::vector<std::vector<std::string>> heroRandomGrade =
        std::vector<std::vector<std::string>>(kGradePoolCount);
    engine::Dictionary<std::string, std::vector<engine::Ref<engine::GameObject>>> totalUnitDic;
    float unitLevelUpFactor = 0, unitGradeUpFactor = 0;
    bool bInit = false;
    engine::Dictionary<int, int> randomPercent;
    // The arena run's key counter; the arena run resets it when it empties the arena roster.
    int curHeroNumArena = 0;
    // The PvP opponent's castle number, set by the opponent loader; its summons take that race.
    int enemyCastleIdx = 0;

    void Awake() override;

    // ---- Start-up, persistence and queries ---------------------------------------------------
    // Once per bInit: factors from castle-level row 0, empty maps, the templates registered by key.
    void Init();
    // Fills the templates from the unit sheet and builds the draw pools (once per run of the app).
    void ReadUnitData(const UNIT& sheet);
    // Copies the template stats into every normal-roster hero and sets its critical to 20.
    void InitUnitData();
    // Rebuilds the normal roster from SaveManager's heroSaveDB (Init first when bInit is clear).
    void LoadTotalDic();
    // Writes the normal roster into SaveManager's heroSaveDB, an empty roster included (so that a
    // hero sold last stays sold); false, with nothing written, before the first load or without a
    // SaveManager. Saved heroes of kinds without a template are kept and written back unchanged.
    bool SaveTotalDic();
    // Adds one saved hero to the normal roster as LoadTotalDic does; false when it was not taken
    // into the roster (a second hero of its kind, a taken key). A kind without a template is kept
    // aside for the next save and counts as taken.
    bool AddHero(const HeroSaveStruct& hero);
    HeroMap& UnitDBKeyHero();
    // The HeroInfo of the owned normal-roster hero of a kind; nullptr when not owned.
    HeroInfo* GetHeroInfoFromUnitKey(const std::string& unitKey) const;
    bool AddTotalDic(engine::GameObject* hero, const std::string& unitKey);
    // The hero object of a key in the current roster; nullptr when absent.
    engine::GameObject* GetHero(int heroKey);
    // Saved heroes whose kind has no template (kept for the next save).
    const std::vector<HeroSaveStruct>& HeldHeroRecords() const { return heldHeroRecords_; }

    // ---- Acquiring heroes --------------------------------------------------------------------
    // A new level-1, grade-1 hero; its key, which stays used up when the kind was owned. -1 (logged)
    // for a kind without a template, without a SaveManager or when the keys are exhausted.
    int AddUnit(const std::string& unitKey);
    // An arena hero, or a free grade for the arena hero of that kind (then -1).
    int AddUnitArenaMode(const std::string& unitKey);
    int GetArenaKey(const std::string& unitKey) const;
    // Copies the template's sheet-derived stats into the hero and recomputes its health.
    void UpdateHeroState(engine::GameObject* hero);

    // ---- Draw pools --------------------------------------------------------------------------
    void AddRandomUnitSeed(const std::string& unitKey, const UNITData& row);
    static std::vector<std::string>& ShuffleList(std::vector<std::string>& list);
    // The shop purchase draw from race pool `pool`; the hero key, or -1 (logged) for an unknown or
    // empty pool. Draws continue the shared generator's sequence.
    int GetRandomHeroBuy(int pool);
    // A draw from class pool `pool` among kinds of rarity `grade` (else grade - 1); -1 when none.
    int GetRandomHeroType(int pool, int grade);
    // A random key of grade pool `grade`; "" (logged) for an unknown or empty pool.
    std::string GetRandomHeroIdxArena(int grade);
    // The shown odds of a rarity in percent; 0 (logged) for a grade without an entry.
    float GetHeroRandomPercent(int grade) const;
    // Copy count of a kind of rarity g in the race pools: 3 x (4 - g)^2.
    static int PoolCopies(int grade) { return 3 * (4 - grade) * (4 - grade); }

    // ---- Improving, selling and resetting (heroes of the current roster) ----------------------
    // 1 (Upgrade) when the points completed a grade, 2 (Add) otherwise; 3 (None) for an unknown key.
    int AddGradePoint(int heroKey, int count);
    int LevelUpHero(int heroKey);
    int GetLevelUpCost(int heroKey);
    int GetArenaLvUpCost(int heroKey);
    int GradeUpHero(int heroKey);
    int GetGradeUpCost(int heroKey);
    int GetSellCost(int heroKey);
    void RemoveHero(int heroKey);
    void ResetHero();
    void SellHero(int heroKey) { (void)heroKey; }
    int GetSellPrice(int heroKey) {
        (void)heroKey;
        return 100;
    }

    // ---- Portraits ---------------------------------------------------------------------------
    void UpdateHeroCamera(const std::string& unitKey);
    void UpdateHeroCameraList(int index, const std::string& unitKey);
    void SetCameraList(bool flag);
    void ClearCamara();
    // Replaces `holder`'s children by a still model of the kind and points `camera` at it (its
    // "CameraPos" child, or a default pose); an empty key only clears the holder.
    void ShowPortraitModel(engine::GameObject* holder, engine::GameObject* camera,
                           const std::string& unitKey);

    // ---- Board placement ---------------------------------------------------------------------
    // Placed squads of each side and the placement lists, as held by the board; without a board
    // these are empty.
    HeroMap& CurRocateHeroPlayer();
    HeroMap& CurRocateHeroEnemy();
    const std::vector<int>& CanRocateGridList() const;

    void GenerateUnit(int heroKey, int cell);
    UnitSet* GenerateUnitRandomPos(int heroKey, bool isArenaMode);
    // Summons a squad of heroInfo's kind during a battle, on a random free field cell or, with
    // curGrid, next to it; nullptr when no cell is free.
    UnitSet* GenerateSpawnUnitRandomPos(HeroInfo& heroInfo, GridSlot* curGrid, bool isPlayer);
    bool IsHeroRocated(int heroKey);
    int RemoveCurRocateHero(int heroKey);
    void ClearAndUpdateCurRocateHero();
    void ClearPlayerLegionData();
    void ClearEnemyLegionData();
    // Builds a PvP opponent's squads from its saved heroes and formation (hero keys and cells at the
    // same positions). The record is another player's: bad entries are logged and skipped or clamped.
    void LoadEnemyLegionData(const std::vector<HeroSaveStruct>& heroStructList,
                             const std::vector<int>& heroStructListValue,
                             const std::vector<int>& curHeroListKey);
    void LoadPlayerLegionData(int tempidx);
    void UpdateUnitInfos(UnitSet* newGroup);
    void UpdateRocateUnitText();
    // The placement count text: "<term> <placed> / <slots>", with " (Max)" at the slot limit.
    static std::string RocateUnitText(const std::string& term, int placed, int unitCount, int maxUnitCount);
    bool CanRocate();
    void AddSlotCount();
    void ActiveGridSlotRender(bool flag, SLOTTYPE slottype);

    // Stat points from a stateList text: the "target" list, eight long, no negative entries. An
    // empty text gives eight zeros; a text that does not parse gives eight zeros and is logged.
    // What had to change in the text is told in *damage when given ("" when nothing).
    static std::vector<int> ParseStateList(const std::string& stateList, const std::string& context,
                                           std::string* damage = nullptr);
    static std::string StateListJson(const std::vector<int>& state);

  private:
    engine::GameObject* Template(const std::string& unitKey) const;
    engine::GameObject* CopyTemplate(const std::string& unitKey, engine::Transform* parent);
    // The template-stat copy of UpdateHeroState without the health; false when a stat block is missing.
    bool CopyTemplateStats(engine::GameObject* hero);
    void RePlace(int heroKey);
    void RefreshPanel(int heroKey);
    void DestroyRosterObjects(HeroMap& map);
    // Takes a key from counter; -1 (logged) when the keys would reach the summon range.
    static int TakeHeroKey(int& counter, const HeroMap& roster);
    int DrawAndAdd(const std::string& unitKey);
    void RegisterSquad(UnitSet* set, int key, bool isPlayer);
    void StartSpawnedBodies(engine::GameObject* root, bool isPlayer);
    // Keeps a saved hero that cannot be placed, to be saved again as it was.
    void HoldHero(const HeroSaveStruct& saved);

    bool rosterLoaded_ = false;
    std::vector<HeroSaveStruct> heldHeroRecords_;
    std::unordered_set<int> heldHeroKeys_;
    HeroMap noBoardPlayer_, noBoardEnemy_;
    int spawnCountNoFlow_ = 1000;  // the summon counter while no battle flow manager exists
};

}  // namespace legion
