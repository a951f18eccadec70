// IntroScene: the first scene: the intro canvas, its event system and the cloud-save object that outlives it.
#include "content/scenes/IntroScene.h"

#include "content/ui/AccountPopupLayout.h"
#include "content/ui/IntroLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/AccountSignIn.h"
#include "engine/services/Services.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/online/PlayFabLogin.h"
#include "game/online/PlayFabSaveData.h"

namespace legion {

void BuildIntroScene(engine::Scene&) {
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // The cloud-save object registers here and survives the switch to the game scene.
    if (!PlayFabSaveData::instance) {
        engine::GameObject* cloud = engine::GameObject::Create("PlayFabSaveData");
        cloud->AddComponent<PlayFabSaveData>();
        engine::SceneManager::DontDestroyOnLoad(cloud);
    }
    Intro* intro = BuildIntroCanvas();
    // The sign-in road, when a backend is there to sign in to.
    if (!PlayFabLogin::instance) {
        engine::GameObject* login = engine::GameObject::Create("PlayFabLogin");
        login->AddComponent<PlayFabLogin>();
    }
    PlayFabLogin* login = PlayFabLogin::instance.get();
    login->intro = intro;
    // The account form is the game server's platform sign-in; without that sign-in (no backend)
    // the button stays hidden and the guest road is the only one.
    auto* accounts = dynamic_cast<engine::AccountSignIn*>(&engine::Services::GetPlatformSignIn());
    if (!accounts) return;
    AccountPopup* form = BuildAccountPopup(intro->transform());
    engine::Ref<AccountPopup> formRef(form);
    accounts->SetCredentialsSource([formRef](auto give, auto cancel) {
        if (!formRef) {
            cancel();
            return;
        }
        formRef->Ask(
            [give](const AccountPopup::Credentials& c) {
                give({c.name, c.password, c.create});
            },
            [cancel] { cancel(); });
    });
    engine::Transform* panel = intro->loginPanel ? intro->loginPanel->transform() : nullptr;
    engine::Transform* button = panel ? panel->Find("SignInBtn") : nullptr;
    if (!button) return;
    button->gameObject()->SetActive(true);
    if (engine::Transform* note = panel->Find("Note")) note->gameObject()->SetActive(false);
    auto* b = button->gameObject()->GetComponent<engine::Button>();
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([] {
        if (PlayFabLogin::instance) PlayFabLogin::instance->OnSignInButtonClicked();
    });
}

}  // namespace legion
