// PlayFabLadder: statistics updates and leaderboard reads over the backend client.
#include "game/online/PlayFabLadder.h"

#include "engine/core/Debug.h"
#include "engine/services/Device.h"
#include "engine/services/Services.h"
#include "game/online/PlayFabLogin.h"
#include "game/online/PlayFabSaveData.h"
#include "game/online/ServiceReport.h"
#include "game/ui/PanelRank.h"
#include "game/ui/PvpModePanel.h"

namespace legion {

using engine::Debug;
using engine::ServiceError;

// Sends the player's scores to the backend's statistics and passes leaderboard replies to the
// ranking screen, and in one case to the PvP panel as well. The submit methods choose a statistic
// name and go through Submit, whose success makes the screen reload. The reads differ in whether
// they need a login, whether they center on the player and which panel method gets the entries.
// Replies come through callbacks that hold a Ref to the ladder and test it before use, as the
// ladder or its panel may be gone by then. The last ladder to wake becomes the shared instance.
void PlayFabLadder::Awake() {
    instance = this;
}

bool PlayFabLadder::LoggedIn() {
    return engine::Services::GetBackend().IsClientLoggedIn();
}

// Static and free of ladder state, so it can serve as the failure handler of each request here and
// still report after the ladder is destroyed.
void PlayFabLadder::FailureCallback(const ServiceError& error) {
    Debug::LogWarning("Something went wrong with your API call. Here's some debug information:");
    Debug::LogError("{}", Report(error));
}

void PlayFabLadder::Submit(const char* statistic, int value) {
    if (!LoggedIn()) return;
    // The callback keeps this Ref instead of a bare this pointer, so it can test whether the
    // ladder still exists when the answer arrives.
    engine::Ref<PlayFabLadder> self(this);
    engine::Services::GetBackend().UpdateStatistics(
        {{{statistic, value}}},
        [self](const api::EmptyReply&) {
            // The ranking screen reloads its tab whether it is open or not.
            if (self && self->rankPanel) self->rankPanel->OnDisplayUpdate();
            Debug::Log("Successfully submitted high score");
        },
        FailureCallback);
}

void PlayFabLadder::SubmitScore(int playerScore) {
    Submit(kSingle, playerScore);
}
void PlayFabLadder::SubmitArenaScore(int playerScore) {
    Submit(kArena, playerScore);
}

void PlayFabLadder::SubmitPvpScore2(int playerScore) {
    if (!LoggedIn()) return;
    std::string server = PlayFabLogin::instance ? PlayFabLogin::instance->curServerVersion : std::string();
    // The score is dropped unless the two version strings are exactly equal: "1.2" against "1.3"
    // sends nothing. The check belongs to this method alone.
    if (server != engine::Device::AppVersion()) return;
    Submit(kPvp2, playerScore);
}

// Writes the same statistic as SubmitPvpScore2 but without the version check, so it also goes out
// when the versions differ.
void PlayFabLadder::SubmitPvpScoreInit2(int playerScore) {
    Submit(kPvp2, playerScore);
}
void PlayFabLadder::SubmitPvpScoreInit(int playerScore) {
    Submit(kPvp, playerScore);
}
void PlayFabLadder::SubmitPvpScore(int playerScore) {
    Submit(kPvp, playerScore);
}

// Asks for up to kMaxEntries starting at position 0. The false passed to DisplayLeaderboard marks
// a top list; the reads around the player pass true.
void PlayFabLadder::RequestLeaderboard(const std::string& ladderMode) {
    engine::Ref<PlayFabLadder> self(this);
    engine::Services::GetBackend().GetLeaderboard(
        {ladderMode, 0, kMaxEntries},
        [self](const api::LeaderboardReply& r) {
            if (self && self->rankPanel) self->rankPanel->DisplayLeaderboard(r.entries, false);
        },
        FailureCallback);
}

void PlayFabLadder::GetLeaderBoardMyRange(const std::string& ladderMode) {
    if (!LoggedIn()) return;
    // The id is read when the request is made, so a later change of player does not alter a
    // request already sent.
    std::string me = PlayFabSaveData::instance ? PlayFabSaveData::instance->myPlayFabeId : std::string();
    engine::Ref<PlayFabLadder> self(this);
    engine::Services::GetBackend().GetLeaderboardAround(
        {ladderMode, me, kMaxEntries},
        [self](const api::LeaderboardReply& r) {
            if (self && self->rankPanel) self->rankPanel->DisplayLeaderboard(r.entries, true);
            Debug::Log("Leaderboard version: {}", r.version);
            for (const auto& e : r.entries) Debug::Log("{} {}", e.playerId, e.value);
        },
        FailureCallback);
}

// Feeds the screen the same way as GetLeaderBoardMyRange; only the logging differs, as the
// leaderboard version is not written here.
void PlayFabLadder::GetLeaderBoardForRankingMode(const std::string& ladderMode) {
    if (!LoggedIn()) return;
    std::string me = PlayFabSaveData::instance ? PlayFabSaveData::instance->myPlayFabeId : std::string();
    engine::Ref<PlayFabLadder> self(this);
    engine::Services::GetBackend().GetLeaderboardAround(
        {ladderMode, me, kMaxEntries},
        [self](const api::LeaderboardReply& r) {
            if (self && self->rankPanel) self->rankPanel->DisplayLeaderboard(r.entries, true);
            for (const auto& e : r.entries) Debug::Log("{} {}", e.playerId, e.value);
        },
        FailureCallback);
}

void PlayFabLadder::MakeListLeaderBoardAroundRange(const std::string& ladderMode) {
    if (!LoggedIn()) return;
    std::string me = PlayFabSaveData::instance ? PlayFabSaveData::instance->myPlayFabeId : std::string();
    engine::Ref<PlayFabLadder> self(this);
    engine::Services::GetBackend().GetLeaderboardAround(
        {ladderMode, me, kMaxEntries},
        [self](const api::LeaderboardReply& r) {
            // Leaving here skips the PvP panel too, although that panel does not belong to the
            // ladder.
            if (!self) return;
            if (self->rankPanel) self->rankPanel->AfterGetRankAround(r.entries);
            // Looked up when the reply arrives, so what counts is whether the panel exists then,
            // not when the request was sent.
            if (PvpModePanel* pvp = PvpModePanel::instance) pvp->MakePanelInfo(r.entries);
        },
        FailureCallback);
}

// Makes no request: it shows entries the caller already holds, as a top list.
void PlayFabLadder::DisplayLeaderboard(const std::vector<api::LeaderboardEntry>& top) {
    if (rankPanel) rankPanel->DisplayLeaderboard(top, false);
}

}  // namespace legion
