// SynergyManager: counts the tribes of the placed squads, picks each synergy's tier and pushes the values
// to the bodies and the side-wide statics; the synergy texts and the announcement of a rise.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/visual/Sprite.h"
#include "game/data/GameTypes.h"
#include "game/data/Sheets.h"

namespace legion {

class PanelSynergy;
class UnitSet;

// Lists by TRIBE hold kTribes entries, lists by SynergyType kTypes; the row tables hold one entry per
// synergy row type (kRows, SynergyType 0 .. 59). Every operation runs on the main thread.
//
// The player side counts LegionManager's curRocateHeroPlayer, the PvP opponent's side (the ...Enemy
// twins) curRocateHeroEnemy; the twins never announce and refresh no panel.
class SynergyManager : public engine::Behaviour, public engine::HookOwner {
  public:
    static constexpr int kTribes = kEnumCount<TRIBE>;       // 70
    static constexpr int kTypes = kEnumCount<SynergyType>;  // 61, None last
    static constexpr int kRows = 60;                        // synergy rows read, one per type 0 .. 59
    using Thresholds = std::array<int, 3>;                  // count1..3; -1: no further tier
    using TierValues = std::array<float, 3>;                // value1..3
    using Bodies = std::vector<engine::Ref<engine::GameObject>>;

    // The upward notifications of the lobby (scene wiring); an unset one is skipped.
    struct Hooks {
        std::function<void()> updateSelectPanel;  // PanelSelect::UpdateInfo(true) while it is shown
        LEGION_HOOKS(updateSelectPanel)
    };
    Hooks hooks;
    void ForEachHook(const engine::HookVisitor& visit) const override { hooks.ForEach(visit); }

    SynergyManager();
    // Out of line: copying the panel links needs the complete panel type.
    SynergyManager(const SynergyManager& o);
    ~SynergyManager() override;

    // ---- Scene values ------------------------------------------------------------------------
    // Effect templates and sounds of the per-unit synergy effects (HeroSynergy); a missing one is
    // skipped. knightBuffEffect and knightSound are declared for the Knight synergy and unused.
    const engine::Prefab* OrcBuffEffect = nullptr;
    const engine::Prefab* elfBuffEffect = nullptr;
    const engine::Prefab* elfBuffEffectFinal = nullptr;
    const engine::Prefab* hammerBuffEffect = nullptr;
    const engine::Prefab* hammerBuffEffectHit = nullptr;
    const engine::Prefab* hammerBuffStunHit = nullptr;
    engine::AudioClipPtr hammerSound;
    const engine::Prefab* slayerBuffEffectHit = nullptr;
    engine::AudioClipPtr slayerSound;
    const engine::Prefab* knightBuffEffect = nullptr;
    engine::AudioClipPtr knightSound;
    const engine::Prefab* UndeadBuffEffect = nullptr;
    std::shared_ptr<const Synergy> synergyData;
    // By TRIBE: the term stem of each tribe's synergy ("Name" + stem, "Desc" + stem) and its icon.
    std::vector<std::string> synergyName = std::vector<std::string>(kTribes);
    std::vector<std::shared_ptr<engine::Sprite>> synergyImage =
        std::vector<std::shared_ptr<engine::Sprite>>(kTribes);
    engine::AudioClipPtr synergySound;  // played with an announcement
    // The three synergy list panels (home, battle, arena main); an unset one is skipped.
    engine::Ref<PanelSynergy> synPanel1, synPanel2, synPanel3;

    // ---- State -------------------------------------------------------------------------------
    // The singleton; the first one to wake keeps it.
    static inline engine::Ref<SynergyManager> instance;

    std::vector<int> unitTypeCount = std::vector<int>(kTribes, 0);  // distinct placed kinds per tribe
    std::vector<float> synergyValue;   // by type: the current value, 0 without a tier
    std::vector<float> synergyActive;  // by type: the values before the last recount
    std::vector<Thresholds> synergyCount = std::vector<Thresholds>(kRows, Thresholds{-1, -1, -1});
    std::vector<TierValues> synergyValueData = std::vector<TierValues>(kRows, TierValues{});
    std::vector<int> unitTypeCountEnemy = std::vector<int>(kTribes, 0);
    std::vector<float> synergyValueEnemy;
    std::vector<float> synergyActiveEnemy;
    std::vector<Thresholds> synergyCountEnemy = std::vector<Thresholds>(kRows, Thresholds{-1, -1, -1});
    std::vector<TierValues> synergyValueDataEnemy = std::vector<TierValues>(kRows, TierValues{});
    std::unordered_map<std::string, bool> unitDic, unitDicEnemy;  // kinds counted in this count
    bool isUpdateMsg = true;  // false: the next announcement pass only sets it back
    bool updateFlag = true;   // announcements allowed (the board rebuild clears it while it runs)
    // The board rebuild's filing of each squad writes every filed body, not the squad's alone (the
    // plain path, kept to compare the lobby states against).
    bool rebuildWritesEveryBody = false;
    bool isInitDicEnemy = false, isInitDic = false;
    // By TRIBE: the placed bodies filed under each of their tribes.
    std::array<Bodies, kTribes> dicTribeUnit{}, dicTribeUnitEnemy{};
    // Tribe to synergy type for tribes 0 .. 59; tribes 60 .. 69 have no entry and read as None.
    std::array<SynergyType, kRows> dicTribe{}, dicTribeEnemy{};

    void Awake() override;

    // ---- The tier rule and lookups --------------------------------------------------------------
    // The tier a count reaches with thresholds k (-1 none): 0 when k0 >= 0, c >= k0 and (c < k1 or
    // k1 = -1); else 1 when k1 > 0, c >= k1 and (c < k2 or k2 = -1); else 2 when k2 > 0 and c >= k2;
    // else -1. The one rule of the engine, the texts and the panels.
    static int ReachedTier(int count, const Thresholds& k);
    // The synergy type of a tribe on the player side (None for tribes 60 .. 69, for a tribe without
    // a row and before the row tables exist).
    SynergyType TypeOf(TRIBE tribe) const;
    // The thresholds of a type; all -1 for None.
    Thresholds CountsOf(SynergyType type) const;
    // The current player-side value of a type (0 for None).
    float ValueOf(SynergyType type) const;
    // The player-side tier a tribe reaches now (-1 for none).
    int TierOf(TRIBE tribe) const;
    // Term stem and icon of a tribe; "" and none out of range.
    std::string NameOf(TRIBE tribe) const;
    std::shared_ptr<engine::Sprite> ImageOf(TRIBE tribe) const;

    // ---- Player side ---------------------------------------------------------------------------
    // A new empty synergyActive (start-up).
    void Init();
    // Keeps the values as synergyActive, zeroes the values and counts, and builds the row tables
    // once per run (from synergyData; types beyond its rows stay without a synergy).
    void ClearSynergy();
    // CountSynergy, the tier values, then UpdateItems of the three panels.
    void CheckSynergy();
    // Distinct placed kinds per tribe (a kind placed twice counts once; a kind naming a tribe twice
    // adds 2; empty tribe fields count to None).
    void CountSynergy();
    // Writes the values into the filed bodies (own values) or the side statics (Oger, Orc, Shield,
    // Buffer); with updateSynergy, announces each synergy that rose since ClearSynergy (a toast and the
    // announcement panel), unless announcements are off or the pass is the one AfterAdd(false)
    // silences, both of which end the call there; then the selected-unit panel refresh.
    // With onlySquad, the values go to that squad's bodies alone (the others hold them already).
    void ApplyTribe(bool updateSynergy, engine::GameObject* onlySquad = nullptr);
    // Files the squad's bodies under its three tribes, then ApplyTribe(updateSynergy).
    void AddTribe(UnitSet* unit, bool updateSynergy);
    // Files every placed squad's bodies afresh, then ApplyTribe(true).
    void MakeTribeTable();
    // isUpdateMsg = isUpdate, then ClearSynergy, CheckSynergy, ApplyTribe(true).
    void AfterAdd(bool isUpdate);
    // "(" + each threshold above 0, white for the reached tier and half transparent otherwise, "/ "
    // before a further threshold, + ")".
    std::string GetSynergyText(TRIBE tribe) const;
    // The text of "Desc" + stem formatted with the tier values in the same form (a value below 1 as
    // value x 100 + "%"); nullopt when the term has no text.
    std::optional<std::string> GetSynergyDesc(TRIBE tribe) const;

    // ---- The PvP opponent's side -----------------------------------------------------------------
    void ClearSynergyEnemy();
    void CheckSynergyEnemy();
    void CountSynergyEnemy();
    // Builds dicTribeUnitEnemy from the opponent's placed squads, then ApplyTribeEnemy(false).
    void MakeTribeTableEnemy();
    // Step 1 of ApplyTribe on the opponent's lists and statics; never announces.
    void ApplyTribeEnemy(bool updateSynergy);

  private:
    // One side's lists, so that both sides run the same code.
    struct Side {
        std::vector<int>& unitTypeCount;
        std::vector<float>& synergyValue;
        std::vector<float>& synergyActive;
        std::vector<Thresholds>& synergyCount;
        std::vector<TierValues>& synergyValueData;
        std::unordered_map<std::string, bool>& unitDic;
        bool& isInitDic;
        std::array<Bodies, kTribes>& dicTribeUnit;
        std::array<SynergyType, kRows>& dicTribe;
        bool isPlayer;
    };
    Side Player();
    Side Enemy();
    void Clear(Side side);
    void Count(Side side);
    void Check(Side side);
    void FileSquad(Side side, engine::GameObject* squadRoot);
    void MakeTable(Side side);
    void ApplyValues(Side side, engine::GameObject* onlySquad = nullptr);
    // Announces each synergy that rose since ClearSynergy, once (ApplyTribe step 2); false when the
    // pass stops early (announcements off, or the one pass AfterAdd(false) silences).
    bool Announce();
    static SynergyType TypeIn(const std::array<SynergyType, kRows>& table, bool built, TRIBE tribe);
    // The coloured "(a/ b/ c)" list of the tier entries, with the reached tier bright.
    std::string TierList(TRIBE tribe, const std::function<std::string(int tier)>& entry) const;
};

}  // namespace legion
