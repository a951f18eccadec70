// RewardManager: the pending reward record of a battle result or level-up, its formulas, its grant and its
// icon row.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/visual/Sprite.h"
#include "game/data/Sheets.h"
#include "game/flow/RewardIcons.h"

namespace legion {

// What the boss panel selected: a boss-mode or a raid battle (Infi is never selected).
enum class BossPanelSelect : int { Boss = 0, Raid = 1, Infi = 2 };

// A setter fills the record and marks it pending; GetReward grants a pending record once and
// leaves the amounts in place (the panels keep showing them). So a second press of a result
// panel's button, or a second end signal's follow-up, grants nothing more.
class RewardManager : public engine::Behaviour {
  public:
    // Which setter filled the pending record; None once it has been granted.
    enum class RewardSource : int { None, Single, Boss, PvP, Arena, LevelUp };

    std::shared_ptr<const SingleStageReward> singelStageData;
    std::shared_ptr<const BossStageReward> bossStageData;
    std::shared_ptr<const CastleLevel> castleData;
    // The singleton; the first one to wake keeps it.
    static inline engine::Ref<RewardManager> instance;
    // The pending reward record.
    int gold = 0, gem = 0, ruby = 0, exp = 0, arenaPoint = 0, scroll = 0, unitSlot = 0, rankPoint = 0,
        arenaTicket = 0, chest = 0;
    bool isSkipText = false;
    bool isSkip = false;
    engine::AudioClipPtr buildingSound;
    std::shared_ptr<engine::Sprite> steelSprite, goldSprite, gemSprite, rubySprite, expSprite, arenaSprite,
        scrollSprite, arenaTicketSprite, chestTicketSprite, rankSprite;
    // One reward icon: child 0 an image, child 1 the amount text, child 2 a label text.
    engine::Ref<engine::GameObject> rewardSlot;
    RewardSource pendingSource = RewardSource::None;

    void Awake() override;

    // Record setters (every amount is reset first).
    void SetSingleStageReward(int stageLv, bool isClear);
    void SetBossStageReward(int stageLv, bool isClear);
    void SetBossStageReward(int stageLv, bool isClear, BossPanelSelect select, int bossIdx);
    void SetPvPStageReward(bool isClear);
    void SetArenaStageReward(int stageLv, bool isClear);
    void SetLevelUpReward(int curlv);
    // Grants the pending record: gold, gems, rubies, scrolls, arena tickets, weapon chests, then the
    // experience (which may level up and grant a level-up record in turn). False, granting nothing,
    // when no record is pending.
    bool GetReward();
    // Shows the record as icons under `root` and reveals them one by one (RewardIconRow).
    void MakeCurrentRewardIcon(engine::GameObject* root);
    void ClearPoint();

    // Getters (no state change). t is a 1-based stage number for the three currencies, as the
    // single-mode setter passes them; the factors compare t with the record's maxStage.
    int GetSingleStateRewardGold(int stageLv) const;
    int GetSingleStateRewardRuby(int stageLv) const;
    int GetSingleStateRewardGem(int stageLv) const;
    float GetStageRewardFactor(int stageLv) const;
    float GetStageRewardFactorExp(int stageLv) const;
    int GetBossModeRewardRuby(int bossNum, int stageLv) const;
    int GetBossModeRewardGem(int bossNum, int stageLv) const;
    int GetBossModeRewardExp(int bossNum, int stageLv) const;
    int GetRaidModeRewardRuby(int bossNum, int stageLv) const;
    int GetRaidModeRewardGem(int bossNum, int stageLv) const;
    int GetRaidModeRewardChest(int bossNum, int stageLv) const;
    int GetPvPModeRewardRuby(bool isWin) const { return isWin ? 30 : 10; }
    int GetPvPModeRewardGem(bool isWin) const { return isWin ? 3 : 0; }

  private:
    const SingleStageRewardData* SingleRow() const;
    const BossStageRewardData* BossRow(size_t i) const;
    void Reset(RewardSource source);

    RewardIconRow icons_;
};

}  // namespace legion
