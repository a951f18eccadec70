// RewardManager: reward formulas of every mode, the grant in its order, and the icon row reveal.
#include "game/flow/RewardManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "game/battle/CharactorManager.h"
#include "game/data/RecordBounds.h"
#include "game/data/SaveManager.h"
#include "game/flow/BossModeManager.h"
#include "game/flow/CastleManager.h"
#include "game/flow/RewardGrant.h"
#include "game/ui/PvpModePanel.h"

namespace legion {

using engine::Debug;
using engine::GameObject;

namespace {

// Works out what a battle or a level-up pays, keeps it as one pending record, and pays it into the
// player's save once. A setter first clears the record and marks its source, then fills the
// amounts from the sheet rows and the save's progress; the icon row shows them and GetReward pays
// them. The setters share the same fields, so a new record replaces one not yet granted.
// Experience goes out last, because a level-up it causes can fill the record again.
const SaveManager::ServerSaveData* Record() {
    return SaveManager::instance ? &SaveManager::instance->severData : nullptr;
}

// Without a save the best stage counts as 0, so the getters that compare against it still return a
// figure.
int MaxStage() {
    const auto* rec = Record();
    return rec ? rec->maxStage : 0;
}

void CountMission(MissionNumber mission) {
    if (SaveManager::instance) SaveManager::instance->AddMission(mission, 1);
}

}  // namespace

void RewardManager::Awake() {
    if (!instance) instance = this;
}

// A null result means no pay to the amount getters, while the two factor getters fall back to 1.
const SingleStageRewardData* RewardManager::SingleRow() const {
    if (singelStageData && !singelStageData->dataArray.empty()) return &singelStageData->dataArray[0];
    Debug::LogError("RewardManager: SingleStageReward row 0 is missing");
    return nullptr;
}

// Row 0 holds the boss-mode columns and row 1 the raid columns.
const BossStageRewardData* RewardManager::BossRow(size_t i) const {
    if (bossStageData && bossStageData->dataArray.size() > i) return &bossStageData->dataArray[i];
    Debug::LogError("RewardManager: BossStageReward row {} is missing", i);
    return nullptr;
}

// Clears the amounts only. The skip flags and pendingSource stay, so a pending record cleared this
// way is still accepted by GetReward and pays zeros.
void RewardManager::ClearPoint() {
    gold = gem = ruby = exp = arenaPoint = scroll = unitSlot = rankPoint = arenaTicket = chest = 0;
}

// The record is marked before any amount is known. A setter that returns early, on a loss or a
// missing row, therefore leaves an all-zero record pending: GetReward returns true for it and pays
// nothing.
void RewardManager::Reset(RewardSource source) {
    ClearPoint();
    pendingSource = source;
}

// ---- Single mode -----------------------------------------------------------------------------------

float RewardManager::GetStageRewardFactor(int stageLv) const {
    const SingleStageRewardData* row = SingleRow();
    // The gap is capped above at 2 but not below. With maxStage 10, stage 8 and all lower ones
    // give 1 - 2p, where p is the sheet column, and stage 11, just past the record, has gap -1 and
    // gives 1 + p.
    int gap = MaxStage() - stageLv;
    if (!row || gap == 0) return 1.0f;
    return 1.0f - row->clearrewardexpperlevel * static_cast<float>(std::min(gap, 2));
}

// Same rule as GetStageRewardFactor with the cap at 5, so experience keeps falling for three more
// stages behind the record than gold does.
float RewardManager::GetStageRewardFactorExp(int stageLv) const {
    const SingleStageRewardData* row = SingleRow();
    int gap = MaxStage() - stageLv;
    if (!row || gap == 0) return 1.0f;
    return 1.0f - row->clearrewardexpperlevel * static_cast<float>(std::min(gap, 5));
}

// The product is taken in 64 bits and saturated before the conversion to float, so a large stage
// number cannot overflow int.
int RewardManager::GetSingleStateRewardGold(int stageLv) const {
    const SingleStageRewardData* row = SingleRow();
    if (!row) return 0;
    // Float product, truncated: the factor is a 32-bit float and the result must match its rounding.
    float base = static_cast<float>(
        SaturatedInt(row->cleargoldstart + static_cast<int64_t>(stageLv) * row->cleargoldperlevel));
    return SaturatedTrunc(GetStageRewardFactor(stageLv) * base);
}

int RewardManager::GetSingleStateRewardRuby(int stageLv) const {
    const SingleStageRewardData* row = SingleRow();
    const auto* rec = Record();
    // Pays only for a stage beyond the record: with maxStage 6, stage 7 passes (6 < 6 is false)
    // and a replayed stage 6 stops here. The record must therefore not be raised before the setter
    // runs.
    if (!row || stageLv - 1 < MaxStage()) return 0;
    if (stageLv <= 0 || stageLv % 7 != 0) return 0;
    // A stage already reached before the last rebirth pays a third, in integer division: a column
    // value of 50 gives 16. The rubies come from the column named cleargem, the gems from
    // cleardiamond.
    bool reachedBefore = rec && rec->beforeRebirthMaxStage >= stageLv;
    return reachedBefore ? row->cleargem / 3 : row->cleargem;
}

// Same first-clear test as for the rubies, but on every 21st stage and with an eighth instead of a
// third after a rebirth. Stage 21 pays both, since 21 is also a multiple of 7.
int RewardManager::GetSingleStateRewardGem(int stageLv) const {
    const SingleStageRewardData* row = SingleRow();
    const auto* rec = Record();
    if (!row || stageLv - 1 < MaxStage()) return 0;
    if (stageLv <= 0 || stageLv % 21 != 0) return 0;
    bool reachedBefore = rec && rec->beforeRebirthMaxStage >= stageLv;
    return reachedBefore ? row->cleardiamond / 8 : row->cleardiamond;
}

// stageLv counts from 0, so the stage just fought is s + 1 in the 1-based getters and the one a
// skip jumps over is s + 2. The experience factor takes s itself, which makes it exactly 1 when s
// equals maxStage.
void RewardManager::SetSingleStageReward(int stageLv, bool isClear) {
    Reset(RewardSource::Single);
    SaveManager* save = SaveManager::instance;
    const SingleStageRewardData* row = SingleRow();
    if (!save || !row) return;
    auto& rec = save->severData;
    int s = stageLv;
    int start = row->clearrewardexpstart;
    if (isClear) {
        CountMission(MissionNumber::StageClear);
        // Three frontier wins in a row earn the skip; it holds (the counter stays at 3) until a loss.
        if (rec.curStage == rec.maxStage) {
            // A win away from the frontier turns the flags off but leaves this counter as it is;
            // only a loss sets it back to 0.
            rec.skipStage += 1;
            isSkipText = isSkip = rec.skipStage >= 3;
            if (isSkip) rec.skipStage = 3;
        } else {
            isSkipText = isSkip = false;
        }
        // A boss stage is never skipped; the note still shows.
        if ((s + 2) % 7 == 0) isSkip = false;
        gold = GetSingleStateRewardGold(s + 1);
        // Only gold and experience are added for the skipped stage. It needs no rubies or gems:
        // those fall on multiples of 7, and such a stage has just been excluded from skipping.
        if (isSkip) gold = SaturatedAdd(gold, GetSingleStateRewardGold(s + 2));
        gem = GetSingleStateRewardGem(s + 1);
        ruby = GetSingleStateRewardRuby(s + 1);
        exp = static_cast<int>(GetStageRewardFactorExp(s) * static_cast<float>(start));
        if (isSkip) exp += static_cast<int>(GetStageRewardFactorExp(s + 1) * static_cast<float>(start));
        // Replaying a stage behind the record keeps a fifth of the experience, on top of the
        // lowered factor: 80 becomes 16.
        if (s < rec.maxStage) exp = static_cast<int>(static_cast<float>(exp) * 0.2f);
        return;
    }
    rec.skipStage = 0;
    isSkipText = isSkip = false;
    // The loss share: 0.7 of the fraction of enemy bodies that are gone or dying.
    float c = 0;
    if (CharactorManager* chars = CharactorManager::instance.get()) {
        const auto& list = chars->enemyHeroList;
        int n = static_cast<int>(list.size());
        int k = 0;
        for (const auto& body : list) {
            if (!CharactorManager::IsLiving(body.get())) ++k;
        }
        // With 20 bodies of which 10 are gone, c is 0.35; with all gone it is 0.7. An empty list
        // or no battle manager leaves c at 0, and the loss then pays nothing.
        if (n > 0) c = std::max(0.7f * static_cast<float>(k) / static_cast<float>(n), 0.0f);
    }
    gold = static_cast<int>(c * static_cast<float>(GetSingleStateRewardGold(s + 1)));
    exp = static_cast<int>(0.2f * GetStageRewardFactorExp(s) * c * static_cast<float>(start));
}

// ---- Boss, raid, PvP, arena ------------------------------------------------------------------------

int RewardManager::GetBossModeRewardRuby(int bossNum, int) const {
    const BossStageRewardData* row = BossRow(0);
    return row ? SaturatedInt(row->clearrubystart + static_cast<int64_t>(bossNum) * row->clearrubyperlevel)
               : 0;
}

// Integer division raises the gems on every second boss: bosses 0 and 1 pay 1, bosses 2 and 3 pay
// 2.
int RewardManager::GetBossModeRewardGem(int bossNum, int) const {
    return bossNum / 2 + 1;
}

int RewardManager::GetBossModeRewardExp(int bossNum, int stageLv) const {
    // Boss 0 at stage 1 comes to 22 and is raised to 30; boss 1 at stage 5 pays 50; boss 3 at
    // stage 10 reaches the cap of 100.
    return std::clamp(20 * bossNum + 2 * stageLv + 20, 30, 100);
}

int RewardManager::GetRaidModeRewardRuby(int bossNum, int) const {
    const BossStageRewardData* row = BossRow(1);
    return row ? SaturatedInt(row->clearrubystart + static_cast<int64_t>(bossNum) * row->clearrubyperlevel)
               : 0;
}

int RewardManager::GetRaidModeRewardGem(int bossNum, int) const {
    const BossStageRewardData* row = BossRow(1);
    return row ? SaturatedInt(row->clearrewardgemstart +
                              static_cast<int64_t>(bossNum) * row->clearrewardgemperlevel)
               : 0;
}

int RewardManager::GetRaidModeRewardChest(int bossNum, int) const {
    return bossNum + 1;
}

void RewardManager::SetBossStageReward(int stageLv, bool isClear) {
    BossModeManager* boss = BossModeManager::instance;
    if (!boss) {
        Debug::LogWarning("RewardManager.SetBossStageReward: no boss mode manager; no reward");
        Reset(RewardSource::Boss);
        return;
    }
    SetBossStageReward(stageLv, isClear, boss->curSelect, boss->curBossIdx);
}

// A selection other than Raid or Boss leaves the record empty, as a loss does. Only a boss-mode
// win counts for the mission, and only a raid win pays chests.
void RewardManager::SetBossStageReward(int stageLv, bool isClear, BossPanelSelect select, int bossIdx) {
    Reset(RewardSource::Boss);
    if (!isClear) return;
    if (select == BossPanelSelect::Raid) {
        gem = GetRaidModeRewardGem(bossIdx, stageLv);
        ruby = GetRaidModeRewardRuby(bossIdx, stageLv);
        chest = GetRaidModeRewardChest(bossIdx, stageLv);
    } else if (select == BossPanelSelect::Boss) {
        CountMission(MissionNumber::BossClear);
        gem = GetBossModeRewardGem(bossIdx, stageLv);
        ruby = GetBossModeRewardRuby(bossIdx, stageLv);
        exp = GetBossModeRewardExp(bossIdx, stageLv);
    }
}

// A defeat still pays 10 rubies. The rank points are for display here: GetReward does not pay
// them.
void RewardManager::SetPvPStageReward(bool isClear) {
    Reset(RewardSource::PvP);
    // The PvP panel's rank-point change for the result (0 without the panel).
    rankPoint = PvpModePanel::instance ? PvpModePanel::instance->GetCurRankPoint(isClear) : 0;
    gem = GetPvPModeRewardGem(isClear);
    ruby = GetPvPModeRewardRuby(isClear);
}

void RewardManager::SetArenaStageReward(int stageLv, bool isClear) {
    Reset(RewardSource::Arena);
    if (!isClear) return;
    // Shown only: the arena run adds the same points itself.
    arenaPoint = stageLv + 8;
    CountMission(MissionNumber::ArenaClear);
}

void RewardManager::SetLevelUpReward(int curlv) {
    Reset(RewardSource::LevelUp);
    const SingleStageRewardData* row = SingleRow();
    const auto* rec = Record();
    int lvRewardGem = castleData && !castleData->dataArray.empty() ? castleData->dataArray[0].lvrewardgem : 0;
    if (!castleData || castleData->dataArray.empty())
        Debug::LogError("RewardManager: CastleLevel row 0 is missing");
    // Levels reached before the last rebirth pay less: a gem every 5 levels and a third of the rubies.
    bool repeated = rec && rec->beforeRebirthMaxLv > curlv;
    gold = row ? SaturatedInt(
                     2 * (row->cleargoldstart + static_cast<int64_t>(row->cleargoldperlevel) * (curlv + 1)))
               : 0;
    scroll = 1;
    arenaTicket = curlv != 0 && curlv % 10 == 0 ? 1 : 0;
    gem = (repeated ? curlv % 5 == 0 : curlv % 3 == 0) ? 1 : 0;
    ruby = repeated ? lvRewardGem / 3 : lvRewardGem;
}

// ---- Grant -----------------------------------------------------------------------------------------

bool RewardManager::GetReward() {
    if (pendingSource == RewardSource::None) {
        Debug::Log("RewardManager.GetReward: nothing pending");
        return false;
    }
    SaveManager* save = SaveManager::instance;
    if (!save) {
        Debug::LogWarning("RewardManager.GetReward: no player record; the reward stays pending");
        return false;
    }
    // Cleared before the grant: the experience below may fill and grant a level-up record.
    pendingSource = RewardSource::None;
    // Copied now because a level-up record filled during the grant resets exp with the other
    // amounts.
    int grantExp = exp;
    GrantCurrencies(*save, gold, gem, ruby, scroll);
    // Arena tickets are stored in the save's arenaScroll, with a saturating add so the count
    // cannot wrap.
    save->severData.arenaScroll = SaturatedAdd(save->severData.arenaScroll, arenaTicket);
    save->UseWeaponChest(-chest);
    if (CastleManager::instance) {
        // Must follow the other payments: the level-up it may cause overwrites gold, gem, ruby and
        // the rest, which would otherwise be paid from the wrong record.
        CastleManager::instance->AddExp(grantExp);
    } else if (grantExp != 0) {
        Debug::LogWarning("RewardManager.GetReward: no castle manager; {} experience not granted", grantExp);
    }
    return true;
}

// ---- Icon row --------------------------------------------------------------------------------------

void RewardManager::MakeCurrentRewardIcon(GameObject* root) {
    std::vector<RewardIconKind> shown = RewardIconRow::Earned({
        {gold, goldSprite, nullptr},
        {gem, gemSprite, nullptr},
        {ruby, rubySprite, nullptr},
        {exp, expSprite, "Exp"},
        {arenaPoint, arenaSprite, "Arena Point"},
        {scroll, scrollSprite, "Scroll"},
        {arenaTicket, arenaTicketSprite, "Arena Ticket"},
        {chest, chestTicketSprite, nullptr},
    });
    // A loss of rank points shows too.
    if (rankPoint != 0) shown.push_back({rankPoint, rankSprite, "Rank Point"});
    icons_.Show(*this, root, rewardSlot.get(), shown);
}

}  // namespace legion
