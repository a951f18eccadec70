// PvpModePanel: the PvP lobby (rank, version gate, start) and the PvP main screen's opponent, refresh,
// battle and exit, with the rank-point rules of a result.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/services/Backend.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelBase.h"
#include "game/ui/PanelRank.h"

namespace legion {

// A start spends one arena ticket, then picks opponents until one can be fielded. When no candidate
// is left, or the player exits, before any opponent of that start was taken, the ticket comes back
// once. Each pick carries a number: only the latest pick's answer and field build count, and the
// battle button waits until that build is done. From the battle start on nothing loads, and the
// result is scored with the list position of the opponent fought.
class PvpModePanel : public PanelBase {
  public:
    static inline engine::Ref<PvpModePanel> instance;  // the last one to wake

    // Lobby (this panel).
    engine::Ref<engine::Selectable> btn;  // start
    engine::Ref<engine::Text> rewardText, versionText, rankText, rankName, rank;
    engine::Ref<PanelRank> panelRank;
    // The PvP main screen.
    engine::Ref<engine::GameObject> pvpExitPanel;
    engine::Ref<engine::Text> userNameInfo, enemyNameInfo;
    engine::Ref<engine::Text> enemyName;  // on the battle screen
    engine::Ref<engine::GameObject> enemyImage;
    int refleshCount = 0;
    engine::Ref<engine::Text> refleshCountText;
    engine::Ref<engine::Selectable> releshBtn;
    engine::Ref<engine::Selectable> battleBtn;        // StartStage's button
    engine::Ref<engine::GameObject> rewardRankPanel;  // the tier-reward popup (a PopupBonusPanel)

    void Awake() override;
    void OnDestroy() override;

    void Open() override;
    void StartBtn();
    void RefreshUser();
    void StartStage();
    void OpenExitPanel();
    void CloseExitPanel();
    void ExitPvpMode();
    void GetReward();
    void CloseRewardRankPanel();
    int GetCurRankPoint(bool isWin) const;
    void MakePanelInfo(const std::vector<legion::api::LeaderboardEntry>& entries);
    void UpdateInfo(const std::string& enemyName, int curRank);
    void MakePanelInit(const void*) {}
    void AfterWin();
    void AfterLose();

    // The opponent pick's road (PanelRank, PvPEnemyDataManager).
    void OnPickSent();
    void OnOpponentAccepted(int listIdx);
    void OnOpponentLoaded();
    // No candidate is left for a pick.
    void OnNoOpponentLeft();
    // A pick's answer may still act: a start is on and its battle has not begun.
    bool AcceptsOpponents() const { return ticketSpent_ && !battleStarted_; }
    // The list position the result is scored with.
    int ScoredUserIdx() const { return scoredIdx_; }

  private:
    void InitPanel();
    void ActiveButton();
    void CalulatePoint();
    void GetRankReward(int tier);
    void OpenRewardPanel(int tier);
    void UpdateBattleBtn();
    static void SetInteractable(engine::Selectable* s, bool on);

    bool fallbackAsked_ = false;  // the single board was asked once this opening
    bool listAnswered_ = false;   // an around answer of this opening rebuilt the opponent list
    bool ticketSpent_ = false;    // a start is on (its ticket spent and not returned)
    bool opponentTaken_ = false;  // an opponent of this start was accepted
    bool pickPending_ = false;    // the latest pick has not been accepted yet
    bool battleStarted_ = false;
    int scoredIdx_ = 0;
};

}  // namespace legion
