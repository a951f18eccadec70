// PanelRank: the ranking screen: three tabs of leaderboard rows (single, arena, PvP), the player's chat
// rank, other players' profiles, and the PvP opponent list.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/services/Backend.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/data/SaveManager.h"
#include "game/ui/PanelBase.h"

namespace legion {

class UserInfoPanel;

// Choosing a tab uploads the player's own value for it; the upload's success reloads the ten entries
// around the player (Part of the ladder). Every answer is drawn into the tab current when it arrives.
// Rows are copies of rankSlot: child 0 the rank, 2 the name (escaped: it is another player's text),
// 3 emptied, 4 the value; the row's own image takes mySprite or otherSprite; its button opens the
// player's profile.
class PanelRank : public PanelBase {
  public:
    static constexpr float kFocusSeconds = 0.2f;
    static inline engine::Ref<PanelRank> instance;  // the last one to wake

    std::vector<engine::Ref<engine::GameObject>> scrollRect;  // the tabs' scroll views
    std::vector<engine::Ref<engine::GameObject>> listRect, buttonList, menuList;
    std::vector<engine::Ref<engine::Text>> textTap;
    engine::Ref<engine::GameObject> focus;
    std::vector<engine::Ref<engine::GameObject>> menuTransform;
    engine::Color colorDefault = engine::Color::white(), colorFocus = engine::Color::white();
    int curTap = 0;
    engine::Ref<engine::GameObject> rankSlot;
    std::shared_ptr<engine::Sprite> mySprite, otherSprite;
    // The PvP opponent list: the other players of the last around answer.
    std::vector<std::string> userPvpIdList, userPvpNameList;
    std::vector<bool> isAlready;
    int curUserIdx = 0;
    engine::Ref<UserInfoPanel> userInfoPanel;

    void Awake() override;

    void Open() override;
    void Click_Tap(int num);
    void DisplayTopRankSingle();
    void DisplayTopRankArena();
    void DisplayTopRankPvp();
    void OnDisplayUpdate();
    void DisplayMyRankSingle();
    void DisplayMyRankArena();
    void DisplayMyRankPvp();
    // Fills the current tab's list; only lists around the player set the chat rank.
    void DisplayLeaderboard(const std::vector<legion::api::LeaderboardEntry>& entries, bool aroundPlayer);
    // Reads that player's public record and opens the profile with it (logged in only).
    void GetUserDataCustom(const std::string& userId);
    void GetPvPAroundUserList();
    void SetDisplayName(const std::string& displayName);
    void LoadPvpUserList() {}
    void AfterGetRankAround(const std::vector<legion::api::LeaderboardEntry>& entries);
    // Picks an untried opponent uniformly and reads it; false when none is left. A failed or unusable
    // read picks again. Only the latest pick's answer acts.
    bool LoadRandomUserDataInList();
    void LoadUserDataCustom(const std::string& userId);
    // Answers of earlier picks act no more.
    void CancelPick() { ++pickNumber_; }

    // The value column: chapter-stage on tab 0 (21 stages a chapter, from 1-1), the number otherwise.
    static std::string ValueText(int tab, int value);

  private:
    void ClearList(int tab);
    // A pick's answer: the opponent fielded, or another pick.
    void TakeOpponent(int pick, const std::string& userId, std::optional<SaveManager::ServerSaveData> record);
    void PickAgain(int pick);
    int pickNumber_ = 0;
};

}  // namespace legion
