// PanelRank: tabs, rows, the chat rank and the profile read.
#include "game/ui/PanelRank.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/services/Services.h"
#include "engine/tween/Tweens.h"
#include "game/data/SaveManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/online/PlayFabLadder.h"
#include "game/online/PlayFabSaveData.h"
#include "game/online/PvPEnemyDataManager.h"
#include "game/ui/ListRows.h"
#include "game/ui/PvpModePanel.h"
#include "game/ui/UserInfoPanel.h"

namespace legion {

using engine::Debug;
using listrows::ChildAt;
using listrows::ComponentOf;

namespace {

// Runs the ranking tabs and also finds PvP opponents. Choosing a tab submits the player's value,
// and the ladder's answers are drawn by DisplayLeaderboard into whichever tab is current. For PvP,
// AfterGetRankAround stores the candidates, LoadRandomUserDataInList picks an untried one,
// LoadUserDataCustom reads its record, and TakeOpponent accepts it or goes on to PickAgain. Each
// pick raises pickNumber_, and an answer carrying an older number is ignored.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)].get() : nullptr;
}
}  // namespace

void PanelRank::Awake() {
    instance = this;
    curTap = 0;
}

// On tab 0 the value counts stages from zero: 0 gives "1-1", 20 gives "1-21", 21 gives "2-1" and
// 45 gives "3-4".
std::string PanelRank::ValueText(int tab, int value) {
    if (tab == 0) return std::to_string(value / 21 + 1) + "-" + std::to_string(value % 21 + 1);
    return std::to_string(value);
}

void PanelRank::ClearList(int tab) {
    if (engine::GameObject* list = At(listRect, tab)) listrows::Clear(list->transform());
}

void PanelRank::Open() {
    ClearList(curTap);
    PanelBase::Open();
    // Reopening returns to the tab last chosen and submits its value again.
    Click_Tap(curTap);
}

void PanelRank::Click_Tap(int num) {
    // 1-2. The tab's list anew, its objects shown and the caption coloured.
    curTap = num;
    ClearList(num);
    for (int k = 0; k < int(scrollRect.size()); ++k) {
        bool on = k == num;
        // Each array is looked up through At, so one that is shorter than scrollRect or has an
        // empty entry is skipped.
        if (auto* s = At(scrollRect, k)) s->SetActive(on);
        if (auto* b = At(buttonList, k)) b->SetActive(on);
        if (auto* m = At(menuList, k)) m->SetActive(on);
        if (auto* t = At(textTap, k)) t->color = on ? colorFocus : colorDefault;
    }
    // 3. The own value goes up; its success fills the list around the player.
    SaveManager* save = SaveManager::instance;
    PlayFabLadder* ladder = PlayFabLadder::instance;
    // Without a save or a ladder nothing is submitted, and the list stays empty after the clear
    // above.
    if (save && ladder) {
        const auto& d = save->severData;
        if (num == 0) ladder->SubmitScore(d.ladderStage);
        if (num == 1) ladder->SubmitArenaScore(d.ladderStageArena);
        if (num == 2) ladder->SubmitPvpScore2(d.pvpRankPoint2);
    }
    // 4. The marker moves to the tab.
    engine::GameObject* target = At(menuTransform, num);
    if (focus && target) {
        // Ends a slide left from an earlier tap, so only one tween moves the marker.
        engine::Tweens::Kill(focus->transform());
        engine::Tweens::MoveY(focus->transform(), target->transform()->position().y, kFocusSeconds)
            ->SetEase(engine::Ease::InOutCubic);
    }
}

void PanelRank::DisplayTopRankSingle() {
    // Cleared before the request, so the old rows do not stay on screen while the answer is
    // awaited.
    ClearList(curTap);
    if (PlayFabLadder::instance) PlayFabLadder::instance->RequestLeaderboard(PlayFabLadder::kSingle);
}
void PanelRank::DisplayTopRankArena() {
    ClearList(curTap);
    if (PlayFabLadder::instance) PlayFabLadder::instance->RequestLeaderboard(PlayFabLadder::kArena);
}
void PanelRank::DisplayTopRankPvp() {
    ClearList(curTap);
    if (PlayFabLadder::instance) PlayFabLadder::instance->RequestLeaderboard(PlayFabLadder::kPvp2);
}

// Reads the tab at the time of the call, so after a quick switch it asks for the tab now shown.
void PanelRank::OnDisplayUpdate() {
    if (curTap == 0) DisplayMyRankSingle();
    if (curTap == 1) DisplayMyRankArena();
    if (curTap == 2) DisplayMyRankPvp();
}

void PanelRank::DisplayMyRankSingle() {
    ClearList(curTap);
    if (PlayFabLadder::instance) PlayFabLadder::instance->GetLeaderBoardMyRange(PlayFabLadder::kSingle);
}
void PanelRank::DisplayMyRankArena() {
    ClearList(curTap);
    if (PlayFabLadder::instance) PlayFabLadder::instance->GetLeaderBoardMyRange(PlayFabLadder::kArena);
}
void PanelRank::DisplayMyRankPvp() {
    ClearList(curTap);
    if (PlayFabLadder::instance) PlayFabLadder::instance->GetLeaderBoardMyRange(PlayFabLadder::kPvp2);
}

void PanelRank::DisplayLeaderboard(const std::vector<api::LeaderboardEntry>& entries, bool aroundPlayer) {
    engine::GameObject* list = At(listRect, curTap);
    // Cleared here too, although the requests already did it: two answers arriving for one tab
    // would otherwise stack their rows.
    ClearList(curTap);
    if (!list || !rankSlot) {
        Debug::LogWarning("PanelRank: no list or row template for tab {}", curTap);
        return;
    }
    const std::string me =
        PlayFabSaveData::instance ? PlayFabSaveData::instance->myPlayFabeId : std::string();
    engine::Ref<PanelRank> self(this);
    for (const auto& e : entries) {
        Debug::Log("{} {}", e.playerId, e.value);
        engine::GameObject* row = engine::Instantiate(*rankSlot, list->transform());
        row->SetActive(true);
        row->transform()->SetLocalScale({1, 1, 1});
        engine::Transform* t = row->transform();
        // Positions count from zero, so position 0 is shown as rank 1.
        if (auto* rank = ComponentOf<engine::Text>(ChildAt(t, 0)))
            rank->SetText(std::to_string(e.position + 1));
        // A player without a display name is listed by id.
        if (auto* name = ComponentOf<engine::Text>(ChildAt(t, 2)))
            name->SetText(engine::EscapeRichText(e.displayName ? *e.displayName : e.playerId));
        if (auto* blank = ComponentOf<engine::Text>(ChildAt(t, 3))) blank->SetText("");
        if (auto* value = ComponentOf<engine::Text>(ChildAt(t, 4)))
            value->SetText(ValueText(curTap, e.value));
        // While the own id is unknown no row counts as the player's, and the chat rank stays
        // untouched.
        bool own = !me.empty() && e.playerId == me;
        if (auto* bg = row->GetComponent<engine::Image>()) bg->sprite = own ? mySprite : otherSprite;
        if (own && aroundPlayer) {
            if (SaveManager* save = SaveManager::instance) save->severData.chatLadder = e.position + 1;
        }
        // A copy is needed because e refers into the caller's list, which may be gone when the
        // button is clicked.
        std::string id = e.playerId;
        listrows::Rebind(row->GetComponent<engine::Button>(), [self, id] {
            if (self) self->GetUserDataCustom(id);
        });
    }
}

void PanelRank::GetUserDataCustom(const std::string& userId) {
    PlayFabSaveData* cloud = PlayFabSaveData::instance;
    // Does nothing unless the player is logged in and the server flag is set.
    if (!cloud || !cloud->isLogin || !cloud->isServer) return;
    engine::Ref<PanelRank> self(this);
    cloud->ReadPublicRecord(userId,
                            [self](std::optional<SaveManager::ServerSaveData> record) {
                                // The answer may arrive after this panel is gone, so both the
                                // record and the panel are tested.
                                if (!record || !self) return;
                                // The panel linked to this screen is preferred; the shared
                                // instance is the fallback.
                                UserInfoPanel* panel = self->userInfoPanel ? self->userInfoPanel.get()
                                                                           : UserInfoPanel::instance.get();
                                if (!panel) {
                                    Debug::LogWarning("PanelRank: no profile panel");
                                    return;
                                }
                                // The data must be in place before the panel opens.
                                panel->curData = std::move(record);
                                panel->OpenPanel();
                            },
                            {});
}

void PanelRank::GetPvPAroundUserList() {
    if (PlayFabLadder::instance)
        PlayFabLadder::instance->MakeListLeaderBoardAroundRange(PlayFabLadder::kPvp2);
}

void PanelRank::SetDisplayName(const std::string& displayName) {
    engine::Backend& client = engine::Services::GetBackend();
    // Both callbacks are empty, so the caller learns neither success nor failure.
    if (client.IsClientLoggedIn()) client.UpdateDisplayName({displayName}, {}, {});
}

// Replaces the whole candidate list. The three vectors share one index and must grow together; the
// player's own entry is left out of all of them.
void PanelRank::AfterGetRankAround(const std::vector<api::LeaderboardEntry>& entries) {
    userPvpIdList.clear();
    userPvpNameList.clear();
    isAlready.clear();
    const std::string me =
        PlayFabSaveData::instance ? PlayFabSaveData::instance->myPlayFabeId : std::string();
    for (const auto& e : entries) {
        if (e.playerId == me) continue;
        userPvpIdList.push_back(e.playerId);
        // A missing name is stored as empty text rather than skipped, which keeps the indexes
        // aligned.
        userPvpNameList.push_back(e.displayName.value_or(""));
        isAlready.push_back(false);
    }
}

bool PanelRank::LoadRandomUserDataInList() {
    // Raised even when nobody is left, so answers still under way lose their effect in either
    // case.
    ++pickNumber_;
    // Drawing from the untried indexes alone needs no retries. With isAlready {true, false, false}
    // the open list is {1, 2}, and drawing its entry 0 chooses opponent 1.
    std::vector<size_t> open;
    for (size_t i = 0; i < isAlready.size() && i < userPvpIdList.size(); ++i) {
        if (!isAlready[i]) open.push_back(i);
    }
    if (open.empty()) {
        Debug::Log("PanelRank: every listed opponent was tried");
        return false;
    }
    size_t chosen = open[size_t(engine::Random::Range(0, int(open.size())))];
    // Marked before the read starts, so a failed read cannot choose the same opponent again and
    // the chain of retries comes to an end.
    isAlready[chosen] = true;
    curUserIdx = int(chosen);
    LoadUserDataCustom(userPvpIdList[chosen]);
    return true;
}

void PanelRank::LoadUserDataCustom(const std::string& userId) {
    if (ZRGameManager* flow = ZRGameManager::instance) flow->isPvPMode = true;
    PlayFabSaveData* cloud = PlayFabSaveData::instance;
    if (!cloud || !cloud->isLogin || !cloud->isServer) return;
    // The panel hears of the pick before the read is issued, and so ahead of its answer.
    if (PvpModePanel* panel = PvpModePanel::instance) panel->OnPickSent();
    engine::Ref<PanelRank> self(this);
    // The number is copied into the callbacks because pickNumber_ may have moved on by the time
    // they run.
    int pick = pickNumber_;
    cloud->ReadPublicRecord(
        userId,
        [self, pick, userId](std::optional<SaveManager::ServerSaveData> record) {
            if (self) self->TakeOpponent(pick, userId, std::move(record));
        },
        [self, pick](const engine::ServiceError& e) {
            Debug::LogWarning("Got error retrieving user data: {} {}", e.code, e.message);
            if (self) self->PickAgain(pick);
        });
}

void PanelRank::TakeOpponent(int pick, const std::string& userId,
                             std::optional<SaveManager::ServerSaveData> record) {
    PvpModePanel* panel = PvpModePanel::instance;
    // An answer for pick 3 is dropped once pickNumber_ is 4. Without a PvP panel the number alone
    // decides.
    if (pick != pickNumber_ || (panel && !panel->AcceptsOpponents())) {
        Debug::Log("PanelRank: the answer for {} came after a newer pick or the battle start; dropped",
                   userId);
        return;
    }
    if (!record) {
        PickAgain(pick);
        return;
    }
    PvPEnemyDataManager* enemy = PvPEnemyDataManager::instance;
    // A record that cannot be loaded as an enemy is treated like a missing one: the next candidate
    // is tried.
    if (!enemy || !enemy->LoadEnemyData(*record, userId)) {
        PickAgain(pick);
        return;
    }
    // Only an accepted opponent reaches the profile panel; it is filled here but not opened.
    if (userInfoPanel) userInfoPanel->curData = *record;
    // The number test above ensures that no newer pick has overwritten curUserIdx.
    if (panel) panel->OnOpponentAccepted(curUserIdx);
}

void PanelRank::PickAgain(int pick) {
    PvpModePanel* panel = PvpModePanel::instance;
    // Tested again here because the read's error callback comes straight to this method without
    // passing TakeOpponent.
    if (pick != pickNumber_ || (panel && !panel->AcceptsOpponents())) return;
    // Another pick starts a new read under a new number; the panel is told only when the
    // candidates have run out.
    if (!LoadRandomUserDataInList() && panel) panel->OnNoOpponentLeft();
}

}  // namespace legion
