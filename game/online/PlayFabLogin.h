// PlayFabLogin: the sign-in road of the intro: the account form, the backend login, the session record,
// the first-open query, and the title data version that gates PvP.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/Backend.h"
#include "engine/services/ServiceError.h"
#include "engine/ui/Text.h"
#include "game/ui/Intro.h"

namespace legion {

// The platform sign-in (Services::GetPlatformSignIn) is the game server's own accounts: the account
// form asks for a name and password, the server checks them and hands out a short-lived single-use
// auth code, and the backend login trades it for a session. Neither the password nor the code is
// shown or logged.
class PlayFabLogin : public engine::Behaviour {
  public:
    static inline engine::Ref<PlayFabLogin> instance;  // the first one to wake

    std::string curServerVersion;    // "CurrentVersion" of the title data; "" when absent or failed
    engine::Ref<Intro> intro;        // the intro screen (empty after the scene switch)
    engine::Ref<engine::Text> text;  // optional debug text
    // Settings: the title id logins name, and the debug custom id of OnAdminLogin.
    std::string titleId = "legion";
    std::string debugCustomId = "legion-debug-login-01";

    void Awake() override;
    void Start() override;

    // Hides the login panel and asks the platform to authenticate; its answer logs in.
    void OnSignInButtonClicked();
    void OnLoginSuccess(const legion::api::LoginReply& result);
    void OnLoginFailure(const engine::ServiceError& error);
    // The debug login with the custom id; a build made with LEGION_ADMIN_LOGIN only (the server also
    // refuses it without its development flag).
    void OnAdminLogin();
    void ClientGetTitleData();
    void SummintRank(int temp);
    void SummintArenaRank(int temp);
    void OnPlayFabError(const engine::ServiceError& error);

  private:
    // The platform's refusal or cancel: the login panel again, one log line.
    void PlatformFailed(const std::string& why);
    void ShowLoginPanel();
};

}  // namespace legion
