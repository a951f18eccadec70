// PlayFabLadder: the leaderboard client: the player's values up to the three statistics, and the top and
// around-the-player reads handed to the ranking screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/services/Backend.h"

namespace legion {

class PanelRank;

class PlayFabLadder : public engine::Behaviour {
  public:
    static constexpr const char* kSingle = "Single_Publish";
    static constexpr const char* kArena = "Arena_Publish";
    static constexpr const char* kPvp2 = "PvP_Mode_2";
    static constexpr const char* kPvp = "PvP_Publish";
    static constexpr int kMaxEntries = 10;

    static inline engine::Ref<PlayFabLadder> instance;  // set by every ladder that wakes

    engine::Ref<PanelRank> rankPanel;

    void Awake() override;

    // Submits: nothing when not logged in; the PvP one also needs the title data version to be the
    // app's. A success reloads the ranking screen's current tab around the player.
    void SubmitScore(int playerScore);
    void SubmitArenaScore(int playerScore);
    void SubmitPvpScore2(int playerScore);
    void SubmitPvpScoreInit2(int playerScore);
    void SubmitPvpScoreInit(int playerScore);
    void SubmitPvpScore(int playerScore);

    // Reads: the top ten (sent logged in or not; the backend refuses a guest) or the ten around the
    // player (logged in only).
    void RequestLeaderboard(const std::string& ladderMode);
    void RequestLastLeaderboard(const std::string& ladderMode) { RequestLeaderboard(ladderMode); }
    void GetLeaderBoardMyRange(const std::string& ladderMode);
    void GetLeaderBoardForRankingMode(const std::string& ladderMode);
    void MakeListLeaderBoardAroundRange(const std::string& ladderMode);
    void DisplayLeaderboard(const std::vector<legion::api::LeaderboardEntry>& top);

  private:
    void Submit(const char* statistic, int value);
    static bool LoggedIn();
    static void FailureCallback(const engine::ServiceError& error);
};

}  // namespace legion
