// PvpModePanel: opening, the version gate, start, refresh, battle, exit, the ticket's return and the
// rank points of a result.
#include "game/ui/PvpModePanel.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/services/Device.h"
#include "engine/services/Services.h"
#include "engine/text/Localization.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/CastleManager.h"
#include "game/flow/RewardManager.h"
#include "game/flow/StageManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/online/PlayFabLadder.h"
#include "game/online/PlayFabLogin.h"
#include "game/online/PlayFabSaveData.h"
#include "game/online/PvPEnemyDataManager.h"
#include "game/ui/CtrHome.h"
#include "game/ui/PanelRank.h"
#include "game/ui/PopupBonusPanel.h"
#include "game/ui/UIMessage.h"

namespace legion {

using engine::Debug;

namespace {
// Takes one PvP attempt from the lobby to its scored result. Opening asks for the server version
// and a leaderboard, and the start button stays shut until both allow it. StartBtn spends a ticket
// and asks panelRank for an opponent; the pick then reports back through the On... methods, whose
// flags decide when the battle button opens. AfterWin and AfterLose change the points, pay a newly
// reached tier, then save and submit. The save record is shared with the rest of the game and may
// be absent, so methods fetch it anew and test it.
SaveManager::ServerSaveData* Record() {
    return SaveManager::instance ? &SaveManager::instance->severData : nullptr;
}
PvPEnemyDataManager* Enemy() {
    return PvPEnemyDataManager::instance.get();
}
void SetText(engine::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}
}  // namespace

void PvpModePanel::SetInteractable(engine::Selectable* s, bool on) {
    if (s) s->SetInteractable(on);
}

void PvpModePanel::Awake() {
    instance = this;
}

void PvpModePanel::OnDestroy() {
    // A panel that woke later has already replaced the link, so destroying an older one must not
    // clear it.
    if (instance.get() == this) instance = nullptr;
}

// ---- Lobby -------------------------------------------------------------------------------------------

void PvpModePanel::Open() {
    PanelBase::Open();
    fallbackAsked_ = false;
    listAnswered_ = false;
    // The title-data answer and MakePanelInfo both end in ActiveButton, so the answers may come in
    // either order and the later one opens the button.
    SetInteractable(btn.get(), false);
    if (versionText) versionText->gameObject()->SetActive(false);
    const SaveManager::ServerSaveData* d = Record();
    SetText(rewardText.get(), "x" + std::to_string(d ? d->arenaScroll : 0));
    engine::Backend& backend = engine::Services::GetBackend();
    if (backend.IsClientLoggedIn()) {
        // The answer arrives later, so the callback holds a Ref and tests it before it touches the
        // panel.
        engine::Ref<PvpModePanel> self(this);
        backend.GetTitleData(
            {},
            [self](const api::TitleDataReply& reply) {
                if (PlayFabLogin* login = PlayFabLogin::instance) {
                    // Cleared first, so that a reply without "CurrentVersion" does not leave the
                    // version of an earlier answer in force.
                    login->curServerVersion.clear();
                    for (const auto& [k, v] : reply.data) {
                        if (k == "CurrentVersion") login->curServerVersion = v;
                    }
                }
                if (self) self->ActiveButton();
            },
            [](const engine::ServiceError& e) { Debug::LogWarning("PvpModePanel: title data: {}", e.code); });
    }
    InitPanel();
}

void PvpModePanel::InitPanel() {
    const SaveManager::ServerSaveData* d = Record();
    if (PlayFabLadder* ladder = PlayFabLadder::instance) ladder->SubmitPvpScore2(d ? d->pvpRankPoint2 : 0);
    // The empty name wipes the opponent left over from an earlier attempt.
    UpdateInfo("", 0);
    if (PlayFabLadder* ladder = PlayFabLadder::instance)
        ladder->MakeListLeaderBoardAroundRange(PlayFabLadder::kPvp2);
}

void PvpModePanel::MakePanelInfo(const std::vector<api::LeaderboardEntry>& entries) {
    if (!panelRank || panelRank->userPvpIdList.empty()) {
        SetInteractable(btn.get(), false);
        // Nobody near the player on the PvP board: once per opening, the single board instead.
        if (!fallbackAsked_) {
            fallbackAsked_ = true;
            if (PlayFabLadder* ladder = PlayFabLadder::instance)
                ladder->MakeListLeaderBoardAroundRange(PlayFabLadder::kSingle);
        }
        return;
    }
    listAnswered_ = true;
    const std::string me =
        PlayFabSaveData::instance ? PlayFabSaveData::instance->myPlayFabeId : std::string();
    for (const auto& e : entries) {
        // Only the player's own entry fills the three texts; if the board does not hold it, they
        // keep what they showed before.
        if (e.playerId != me) continue;
        SetText(rankName.get(), engine::EscapeRichText(e.displayName.value_or(e.playerId)));
        SetText(rankText.get(), "Rank Point\n" + std::to_string(e.value));
        // Positions count from zero, so position 0 is shown as rank 1.
        SetText(rank.get(), "Rank\n" + std::to_string(e.position + 1));
    }
    ActiveButton();
}

void PvpModePanel::ActiveButton() {
    // Hidden first because this runs again with each answer, and a mismatch found earlier may be
    // settled by now.
    if (versionText) versionText->gameObject()->SetActive(false);
    const std::string server =
        PlayFabLogin::instance ? PlayFabLogin::instance->curServerVersion : std::string();
    const std::string app = engine::Device::AppVersion();
    // The versions are compared as plain text: "1.2" and "1.2.0" count as different and keep the
    // start shut.
    if (server == app) {
        const SaveManager::ServerSaveData* d = Record();
        // Only a list of this opening: an older one may hold nobody left to try.
        bool listed = listAnswered_ && panelRank && !panelRank->userPvpIdList.empty();
        SetInteractable(btn.get(), d && d->arenaScroll > 0 && listed);
        return;
    }
    if (versionText) {
        versionText->SetText(
            engine::Format::Apply(engine::Localization::Get("RankVersionDesc"), app, server));
        versionText->gameObject()->SetActive(true);
    }
    SetInteractable(btn.get(), false);
}

// ---- Start, refresh, battle, exit --------------------------------------------------------------------

void PvpModePanel::StartBtn() {
    SaveManager::ServerSaveData* d = Record();
    ZRGameManager* flow = ZRGameManager::instance;
    // Tested before anything changes, so a start that cannot go ahead costs no ticket and leaves
    // the lobby open.
    if (!d || !panelRank || !flow) {
        Debug::LogError("PvpModePanel: no record, opponent list or battle flow; no PvP start");
        return;
    }
    // 1-3. Leave the lobby, PvP mode, the ticket.
    PanelBase::Close();
    flow->SetCurMode(ZRGameManager::GAME_STATE_PVP);
    d->arenaScroll -= 1;
    // These flags must be set before the pick: AcceptsOpponents reads them, and resetting
    // pickPending_ afterwards would wipe a mark set by OnPickSent during the pick.
    ticketSpent_ = true;
    opponentTaken_ = false;
    battleStarted_ = false;
    pickPending_ = false;
    // 4. The first pick.
    bool picked = panelRank->LoadRandomUserDataInList();
    // 5-7. One refresh, the PvP main screen, the player's squads.
    refleshCount = 1;
    SetText(refleshCountText.get(), "x1");
    SetInteractable(releshBtn.get(), true);
    if (CtrHome* home = PanelBase::CurrentHome()) home->SetPvPModeMain();
    if (LegionManager* legion = LegionManager::instance) legion->ClearAndUpdateCurRocateHero();
    UpdateBattleBtn();
    // Handled last because it can leave PvP mode again. Done before SetPvPModeMain, the PvP screen
    // would open on top of the home screen it had just restored. With 3 tickets, a start without
    // any candidate goes to 2 here and back to 3 in ExitPvpMode.
    if (!picked) OnNoOpponentLeft();
}

void PvpModePanel::RefreshUser() {
    if (!AcceptsOpponents() || refleshCount <= 0 || !panelRank) return;
    // The refresh is used up even when no other candidate is found. StartBtn grants one, so the
    // first press takes the count to 0 and shuts the button.
    refleshCount -= 1;
    SetText(refleshCountText.get(), "x" + std::to_string(refleshCount));
    if (refleshCount <= 0) SetInteractable(releshBtn.get(), false);
    if (!panelRank->LoadRandomUserDataInList()) OnNoOpponentLeft();
}

void PvpModePanel::OnPickSent() {
    // Shuts the battle button even if an earlier opponent is fully loaded, so no battle starts
    // against one who is about to be replaced.
    pickPending_ = true;
    UpdateBattleBtn();
}

void PvpModePanel::OnOpponentAccepted(int listIdx) {
    pickPending_ = false;
    // From here the ticket is no longer returned. The scoring position changes only on acceptance,
    // so a pick that was sent but not accepted leaves the earlier position in place.
    opponentTaken_ = true;
    scoredIdx_ = listIdx;
    UpdateBattleBtn();
}

void PvpModePanel::OnOpponentLoaded() {
    UpdateBattleBtn();
}

void PvpModePanel::OnNoOpponentLeft() {
    pickPending_ = false;
    // Without any opponent the attempt ends and ExitPvpMode returns the ticket. After a failed
    // refresh the opponent already taken stays, and clearing pickPending_ lets the battle button
    // open again.
    if (ticketSpent_ && !opponentTaken_) {
        Debug::LogWarning("PvpModePanel: no opponent could be loaded; the ticket is returned");
        ExitPvpMode();
        return;
    }
    Debug::Log("PvpModePanel: no other opponent left; the current one stays");
    UpdateBattleBtn();
}

void PvpModePanel::UpdateBattleBtn() {
    PvPEnemyDataManager* enemy = Enemy();
    bool ready = AcceptsOpponents() && opponentTaken_ && !pickPending_ && enemy && enemy->IsLoaded();
    SetInteractable(battleBtn.get(), ready);
}

void PvpModePanel::StartStage() {
    PvPEnemyDataManager* enemy = Enemy();
    // The same conditions as in UpdateBattleBtn, tested again so that a call is refused whatever
    // state the button is in. Change both together.
    if (!AcceptsOpponents() || !opponentTaken_ || pickPending_ || !enemy || !enemy->IsLoaded()) {
        Debug::LogWarning("PvpModePanel: no opponent is loaded; the battle does not start");
        return;
    }
    // Makes AcceptsOpponents false, so refreshes are refused from here on and the opponent cannot
    // change under the battle.
    battleStarted_ = true;
    enemy->CancelLoad();
    SetInteractable(battleBtn.get(), false);
    SetInteractable(releshBtn.get(), false);
    // UpdateInfo has already escaped this text, so it is copied as it stands.
    if (enemyName && enemyNameInfo) enemyName->SetText(enemyNameInfo->text);
    if (ZRGameManager* flow = ZRGameManager::instance) flow->StartStage(ZRGameManager::GAME_STATE_PVP);
}

void PvpModePanel::OpenExitPanel() {
    if (pvpExitPanel) pvpExitPanel->SetActive(true);
}

void PvpModePanel::CloseExitPanel() {
    if (pvpExitPanel) pvpExitPanel->SetActive(false);
}

void PvpModePanel::ExitPvpMode() {
    // A start that never had an opponent returns its ticket, once.
    if (ticketSpent_ && !opponentTaken_) {
        if (SaveManager::ServerSaveData* d = Record()) d->arenaScroll += 1;
        UIMessage::DisplayMessage(engine::Localization::Get("PvpTicketBack"), nullptr, false);
    }
    // Cleared after the test above, so a second exit finds no ticket to return.
    ticketSpent_ = false;
    pickPending_ = false;
    if (panelRank) panelRank->CancelPick();
    if (PvPEnemyDataManager* enemy = Enemy()) enemy->CancelLoad();
    CloseExitPanel();
    SetText(enemyName.get(), "");
    if (ZRGameManager* flow = ZRGameManager::instance) flow->SetCurMode(ZRGameManager::GAME_STATE_SINGLE);
    if (CastleManager* castles = CastleManager::instance) castles->Init();
    if (LegionManager* legion = LegionManager::instance) legion->ClearAndUpdateCurRocateHero();
    if (StageManager* stage = StageManager::instance) stage->InitStage();
    if (CtrHome* home = PanelBase::CurrentHome()) home->SetHome();
}

void PvpModePanel::GetReward() {
    if (RewardManager* reward = RewardManager::instance) reward->GetReward();
}

void PvpModePanel::CloseRewardRankPanel() {
    if (rewardRankPanel) rewardRankPanel->SetActive(false);
}

void PvpModePanel::UpdateInfo(const std::string& enemyNameText, int curRank) {
    const SaveManager::ServerSaveData* d = Record();
    // Names are players' own texts: shown literally.
    SetText(userNameInfo.get(), engine::EscapeRichText(d ? d->userName : std::string()));
    SetText(enemyNameInfo.get(), engine::EscapeRichText(enemyNameText));
    PvPEnemyDataManager* enemy = Enemy();
    PvPEnemyDataManager::PutBadge(enemyImage.get(), enemy ? enemy->GetCurPvpImage(curRank) : nullptr, 1.5f,
                                  {0, 50, 0});
}

// ---- Rank points ---------------------------------------------------------------------------------------

int PvpModePanel::GetCurRankPoint(bool isWin) const {
    const SaveManager::ServerSaveData* d = Record();
    int streak = d ? d->winContiPoint : 0;
    // Changes nothing, and matches AfterWin only when called before it, since AfterWin raises the
    // streak. With streak 0 and list position 4 a win gives 1 - 4 + 15 = 12; with streak 2 or more
    // it gives 3 - 4 + 15 = 14. A loss there gives -7.
    if (isWin) return std::min(streak + 1, 3) - scoredIdx_ + 15;
    return -(scoredIdx_ + 3);
}

void PvpModePanel::AfterWin() {
    SaveManager::ServerSaveData* d = Record();
    if (!d) return;
    // The streak goes up before it is added, so the first win after a loss already counts 1, and
    // from the third on it stays at 3.
    d->winContiPoint = std::min(d->winContiPoint + 1, 3);
    d->pvpRankPoint2 += d->winContiPoint - scoredIdx_ + 15;
    // Runs before the save, so that a tier reward goes out in the same save as the points that
    // earned it.
    CalulatePoint();
    SaveManager::instance->SaveServer(true);
    if (PlayFabLadder* ladder = PlayFabLadder::instance) ladder->SubmitPvpScore2(d->pvpRankPoint2);
}

void PvpModePanel::AfterLose() {
    SaveManager::ServerSaveData* d = Record();
    if (!d) return;
    d->winContiPoint = 0;
    // Points stop at zero: with 5 points and list position 4, 5 - 4 - 3 = -2 becomes 0.
    d->pvpRankPoint2 = std::max(0, d->pvpRankPoint2 - scoredIdx_ - 3);
    CalulatePoint();
    SaveManager::instance->SaveServer(true);
    if (PlayFabLadder* ladder = PlayFabLadder::instance) ladder->SubmitPvpScore2(d->pvpRankPoint2);
}

void PvpModePanel::CalulatePoint() {
    SaveManager::ServerSaveData* d = Record();
    if (!d) return;
    int tier = PvPEnemyDataManager::TierOf(d->pvpRankPoint2);
    // Compared with the best tier ever reached, not the last one, so falling from tier 2 to 1 and
    // climbing back pays nothing more.
    if (tier <= d->pvpTopRankPoint) return;
    d->pvpTopRankPoint = tier;
    GetRankReward(tier);
    OpenRewardPanel(tier);
}

void PvpModePanel::GetRankReward(int tier) {
    PvPEnemyDataManager* enemy = Enemy();
    SaveManager* save = SaveManager::instance;
    // Only the length of rewardRuby is tested, so the other three reward lists must be at least as
    // long.
    if (!enemy || !save || size_t(tier) >= enemy->rewardRuby.size()) return;
    size_t j = size_t(tier);
    // The Use calls take an amount to spend, so a reward is passed negated; tickets are added to
    // the record directly.
    save->UseGem(-enemy->rewardGem[j]);
    save->UseWeaponChest(-enemy->rewardChest[j]);
    save->UseRuby(-enemy->rewardRuby[j]);
    save->severData.arenaScroll += enemy->rewardArenaTicket[j];
}

void PvpModePanel::OpenRewardPanel(int tier) {
    PvPEnemyDataManager* enemy = Enemy();
    if (!enemy || size_t(tier) >= enemy->rewardRuby.size()) return;
    auto* popup = rewardRankPanel ? rewardRankPanel->GetComponent<PopupBonusPanel>() : nullptr;
    // The reward has been granted by now, so a missing popup loses only the display.
    if (!popup) {
        Debug::LogError("PvpModePanel: no tier-reward popup for tier {}", tier);
        return;
    }
    size_t j = size_t(tier);
    // The names cross over here: diamondCount takes the gems and gemCount takes the rubies.
    // Pairing them by name would show the two amounts swapped.
    popup->diamondCount = enemy->rewardGem[j];
    popup->chestCount = enemy->rewardChest[j];
    popup->gemCount = enemy->rewardRuby[j];
    popup->ticketCount = enemy->rewardArenaTicket[j];
    popup->OpenPvpRank(tier);
}

}  // namespace legion
