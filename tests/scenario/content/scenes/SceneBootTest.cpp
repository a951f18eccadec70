// Boot: the intro as a new player taps through it, the switch to "Demo_Platform", the lobby that
// opens there, and the first-start name popup and give-up confirmation through their layouts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/data/SaveManager.h"
#include "game/flow/StartModeManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/online/PlayFabSaveData.h"
#include "game/ui/CtrHome.h"
#include "game/ui/NamePopup.h"
#include "game/ui/PlayManager.h"
#include "game/ui/PopupManager.h"
#include "tests/engine/TempDirTest.h"

using namespace legion;

namespace {

using engine::GameObject;

// A fresh engine on a 1920x1080 screen booted into the intro, with an empty data dir.
class SceneBootTest : public engine::testing::TempDirTest {
  protected:
    // The base class runs first because RegisterScenes takes dir_. The engine exists before the
    // intro is loaded, and the one Tick gives each test an intro that has already run a frame.
    void SetUp() override {
        TempDirTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        engine::Input::Reset();
        eng = std::make_unique<engine::Engine>();
        RegisterScenes(SceneSettings{dir_});
        ASSERT_TRUE(engine::SceneManager::LoadScene(kIntroScene));
        eng->Tick();
    }
    // The engine is destroyed first, while the scene registry, prefabs and prefs it ran with are
    // still in place. The prefs are closed before the base class finishes with the data dir.
    void TearDown() override {
        eng.reset();
        engine::SceneManager::ClearRegistry();
        engine::Prefabs::Clear();
        engine::PlayerPrefs::Close();
        engine::Application::Reset();
        TempDirTest::TearDown();
    }
    std::string Scene() const { return engine::SceneManager::GetActiveScene()->name(); }
    // A null object gives false instead of reaching the event system, so a failed Find shows up as
    // a failed assertion on the tap.
    bool Tap(const GameObject* go) { return go && engine::EventSystem::current->InjectClickOn(go); }
    // Taps the guest button and runs frames until the game scene is up and has run its first frame.
    void EnterGame() {
        ASSERT_TRUE(Tap(GameObject::Find("GuestBtn")));
        // The switch may take several frames: the loop stops at the first one that shows the game
        // scene and gives up after 120, which the next assertion then reports.
        for (int i = 0; i < 120 && Scene() != kGameScene; ++i) eng->Tick();
        ASSERT_EQ(Scene(), kGameScene);
        eng->Tick();
    }

    // Held by pointer so that TearDown can end the engine before it clears the registries.
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(SceneBootTest, TheIntroShowsTheVersionAndOnlyTheGuestButton) {
    EXPECT_EQ(Scene(), kIntroScene);
    GameObject* ver = GameObject::Find("Version");
    ASSERT_NE(ver, nullptr);
    // The two literals are joined at compile time, so LEGION_VERSION has to be a string literal:
    // "1.2" would give "Version.1.2".
    EXPECT_EQ(ver->GetComponent<engine::Text>()->text, "Version." LEGION_VERSION);
    EXPECT_NE(GameObject::Find("GuestBtn"), nullptr);
    EXPECT_EQ(GameObject::Find("SignInBtn"), nullptr) << "the sign-in button is hidden";
    EXPECT_EQ(GameObject::Find("CirclePanel"), nullptr) << "the circle waits for the tap";
}

TEST_F(SceneBootTest, TheGuestRoadLoadsTheGameSceneWithTheLobbyOnTheHomePanel) {
    EnterGame();
    EXPECT_NE(PlayFabSaveData::instance, nullptr) << "the cloud-save object outlives the intro";
    // Together with the check above, this shows that the intro's canvas went with its scene while
    // the cloud-save object stayed.
    EXPECT_EQ(GameObject::Find("IntroCanvas"), nullptr);
    // The cast gives null for any other controller, so the assertion below also checks which type
    // is current.
    auto* home = dynamic_cast<CtrHome*>(PlayManager::Instance()->CurrentCtr.get());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(CtrBase::instance, home);
    EXPECT_EQ(home->panelNum, 0);
    EXPECT_TRUE(home->panelBase[0]->gameObject()->activeSelf());
    // Starts at 1 because panel 0 is the open one; a failure prints the index of the panel that is
    // wrongly active.
    for (int i = 1; i < CtrHome::kPanelCount; ++i)
        EXPECT_FALSE(home->panelBase[i]->gameObject()->activeSelf()) << i;
    StatusBar* bar = home->statusBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->statusGold->activeSelf());
    EXPECT_FALSE(bar->statusStone->activeSelf());
    ASSERT_NE(SaveManager::instance, nullptr);
    EXPECT_NE(ZRGameManager::instance, nullptr);
    engine::Transform* panel = home->panelBase[0]->transform();
    // The path is searched from the home panel, since the battle panel has a StageFrame/StageText
    // of its own.
    EXPECT_EQ(panel->Find("StageFrame/StageText")->gameObject()->GetComponent<engine::Text>()->text,
              "Stage 1");
    // Only the listener count is read; pressing the button would leave the lobby state under test.
    EXPECT_GT(panel->Find("StartBtn")->gameObject()->GetComponent<engine::Button>()->onClick.listenerCount(),
              0)
        << "the army build binds the start button";
}

TEST_F(SceneBootTest, ANewPlayerNamesThemselvesThroughThePopup) {
    EnterGame();
    NamePopup* popup = NamePopup::instance;
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->gameObject()->activeInHierarchy()) << "a record without a name opens the popup";
    // InjectText names no target, so the field is tapped first to receive the typing.
    ASSERT_TRUE(Tap(popup->inputField->gameObject()));
    // Emptied first so that the length limit applies to the typed name alone.
    popup->inputField->SetText("");
    // 29 characters are typed and the field keeps the first 16, "Commander Ysolde", which is also
    // the name saved on confirm.
    engine::EventSystem::current->InjectText("Commander Ysolde of the North");
    EXPECT_EQ(popup->inputField->text(), "Commander Ysolde");
    ASSERT_TRUE(Tap(GameObject::Find("ConfirmBtn")));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(SaveManager::instance->severData.userName, "Commander Ysolde");
    EXPECT_TRUE(SaveManager::instance->severData.isNameSet);
    GameObject* castleChoice = StartModeManager::instance->townSelectPopup;
    EXPECT_TRUE(castleChoice && castleChoice->activeSelf()) << "the castle choice follows, beneath";
}

TEST_F(SceneBootTest, TheGiveUpConfirmationClosesThroughItsLayout) {
    EnterGame();
    // With an empty data dir the name popup is still open after EnterGame, so it is closed before
    // another popup is worked.
    if (NamePopup::instance) NamePopup::instance->Close();
    StartModeManager::instance->InitStage();  // the castle choice of the first start
    ASSERT_NE(PopupManager::instance, nullptr);
    PopupManager::instance->OpenExitPanel();
    // Looked up once it has been opened; closing only deactivates it, so the same pointer serves
    // both rounds.
    GameObject* popup = GameObject::Find("PopupPanel");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Tap(popup->transform()->Find("Window/Cancel")->gameObject()));
    EXPECT_FALSE(popup->activeSelf());
    // Cancel has closed the popup, so it is opened again to let Ok be tested from the same state.
    PopupManager::instance->OpenExitPanel();
    ASSERT_TRUE(Tap(popup->transform()->Find("Window/Ok")->gameObject()));
    EXPECT_FALSE(popup->activeSelf()) << "outside a battle the confirm button only closes";
}

}  // namespace
