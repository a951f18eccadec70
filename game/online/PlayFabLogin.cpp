// PlayFabLogin: sign-in, login answers and the title data.
#include "game/online/PlayFabLogin.h"

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "game/flow/GameClock.h"
#include "game/online/PlayFabLadder.h"
#include "game/online/PlayFabSaveData.h"
#include "game/online/ServiceReport.h"

namespace legion {

using engine::Debug;
using engine::ServiceError;

// The first instance to wake keeps the singleton; a later one leaves it alone. The object outlives
// a scene load, so an answer that arrives after the switch still finds its handlers here.
void PlayFabLogin::Awake() {
    if (!instance) instance = this;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
}

// Start configures the platform and signs nobody in: the sign-in waits for the button.
void PlayFabLogin::Start() {
    // 2. The platform configuration: a server auth code, the "profile" scope, its debug log.
    engine::SignInConfig config;
    // OnSignInButtonClicked hands this code to LoginWithAuthCode, so the backend login depends on
    // it being requested.
    config.requestServerAuthCode = true;
    config.forceRefreshToken = false;
    config.oauthScopes = {"profile"};
    config.debugLog = true;
    engine::Services::GetPlatformSignIn().Initialize(config);
}

void PlayFabLogin::ShowLoginPanel() {
    if (intro && intro->loginPanel) intro->loginPanel->SetActive(true);
}

// Ends the road before the backend was asked. The debug text stays as it was, unlike in
// OnLoginFailure, which handles a refusal by the backend.
void PlayFabLogin::PlatformFailed(const std::string& why) {
    ShowLoginPanel();
    Debug::Log("PlayFabLogin: the platform sign-in failed: {}", why);
}

void PlayFabLogin::OnSignInButtonClicked() {
    // 1-2. The platform authenticates the player (here: the account form and the server's check).
    if (intro && intro->loginPanel) intro->loginPanel->SetActive(false);
    // The answers come later, so the callbacks hold a Ref and test it before use: the component
    // may be gone by then.
    engine::Ref<PlayFabLogin> self(this);
    engine::Services::GetPlatformSignIn().Authenticate(
        [self](const engine::SignInAccount& account) {
            if (!self) return;
            // 4. The auth code is neither shown nor logged.
            if (self->text)
                self->text->SetText("Signed in. " + account.userName + " " + account.userId + " " +
                                    self->titleId);
            // 5. The backend login with the platform's code, creating the account on first use.
            engine::Services::GetBackend().LoginWithAuthCode(
                {self->titleId, account.serverAuthCode, true},
                [self](const api::LoginReply& r) {
                    if (self) self->OnLoginSuccess(r);
                },
                [self](const ServiceError& e) {
                    if (self) self->OnLoginFailure(e);
                });
        },
        // 3. A refusal or cancel: the login panel again.
        [self](const ServiceError& e) {
            if (self) self->PlatformFailed(Report(e));
        });
}

void PlayFabLogin::OnLoginSuccess(const api::LoginReply& result) {
    // The game's clock follows the server's from sign-in on.
    engine::Services::GetSecureClock().RequestTime(
        [](const engine::DateTime& t) { GameClock::SetServerTime(t); },
        [](const engine::ServiceError& e) {
            engine::Debug::LogWarning("PlayFabLogin: no server time; the device clock stays: {}", e.code);
        });
    // The Intro, the text and the cloud-save object are tested separately, so a missing one
    // doesn't keep the others from being served.
    if (text) text->SetText("Congratulations, you made your first successful API call!" + result.playerId);
    // The order counts: CheckFirstOpen builds its request from myPlayFabeId, so the id has to be
    // recorded before the query starts.
    if (PlayFabSaveData* cloud = PlayFabSaveData::instance) {
        cloud->isLogin = true;
        cloud->isServer = true;
        cloud->myPlayFabeId = result.playerId;
        cloud->CheckFirstOpen();
    } else {
        Debug::LogError("PlayFabLogin: no cloud-save object; the session is not recorded");
    }
    // Comes after CheckFirstOpen, so the intro already finds the query pending and can queue its
    // next step with AfterFirstOpen. It also runs without a cloud-save object; the game then goes
    // on with no session recorded.
    if (intro) intro->OnStartAfterLogin();
}

void PlayFabLogin::OnLoginFailure(const ServiceError& error) {
    ShowLoginPanel();
    if (text) text->SetText(Report(error));
    Debug::LogWarning("Something went wrong with your first API call.  :(");
    Debug::LogError("Here's some debug information:");
    Debug::LogError("{}", Report(error));
}

// Feeds the same two handlers as the normal sign-in, so the session record, the first-open query
// and the intro's next step are shared.
void PlayFabLogin::OnAdminLogin() {
#ifdef LEGION_ADMIN_LOGIN
    // The fallback is stored in the member, so later logins of this object name it too.
    if (titleId.empty()) titleId = "42";
    engine::Ref<PlayFabLogin> self(this);
    engine::Services::GetBackend().LoginWithCustomId(
        {titleId, debugCustomId, true},
        [self](const api::LoginReply& r) {
            if (self) self->OnLoginSuccess(r);
        },
        [self](const ServiceError& e) {
            if (self) self->OnLoginFailure(e);
        });
#else
    Debug::LogWarning("PlayFabLogin: the debug login is not part of this build");
#endif
}

// Without a login nothing is sent and curServerVersion keeps its last value. An answer or an error
// replaces it.
void PlayFabLogin::ClientGetTitleData() {
    engine::Backend& client = engine::Services::GetBackend();
    if (!client.IsClientLoggedIn()) return;
    engine::Ref<PlayFabLogin> self(this);
    client.GetTitleData(
        {},
        [self](const api::TitleDataReply& reply) {
            if (!self) return;
            // Cleared before the search, so an answer without "CurrentVersion" leaves "" and not
            // the version of an earlier fetch.
            self->curServerVersion.clear();
            for (const auto& [k, v] : reply.data) {
                if (k == "CurrentVersion") self->curServerVersion = v;
            }
        },
        [self](const ServiceError& e) {
            Debug::LogError("PlayFabLogin: title data: {}", Report(e));
            // A failed fetch reads the same as an absent key: the old version is dropped.
            if (self) self->curServerVersion.clear();
        });
}

// Without a login or a ladder object the score is dropped silently; nothing is queued for a later
// try.
void PlayFabLogin::SummintRank(int temp) {
    if (engine::Services::GetBackend().IsClientLoggedIn() && PlayFabLadder::instance)
        PlayFabLadder::instance->SubmitScore(temp);
}

void PlayFabLogin::SummintArenaRank(int temp) {
    if (engine::Services::GetBackend().IsClientLoggedIn() && PlayFabLadder::instance)
        PlayFabLadder::instance->SubmitArenaScore(temp);
}

// Shows a fixed text and ignores the error's details; OnLoginFailure is the handler that reports
// them.
void PlayFabLogin::OnPlayFabError(const ServiceError&) {
    if (text) text->SetText("Something went wrong with your API call.");
}

}  // namespace legion
