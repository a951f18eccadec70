// First play: a new player from an empty data dir through the real UI to the first stage won, then a
// second run on the same data dir that continues from the saved record.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes/Scenes.h"
#include "content/ui/PanelHomeLayout.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/flow/StartModeManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/ui/CtrHome.h"
#include "game/ui/HeroSelectPopup.h"
#include "game/ui/NamePopup.h"
#include "game/ui/PanelHero.h"
#include "game/ui/TownSelectPopup.h"
#include "tests/engine/TempDirTest.h"

namespace {

using engine::GameObject;

// An engine on a 1920x1080 screen over one temporary data dir; Boot starts a run, Shutdown ends it
// as a quit does (the data dir stays for the next run).
class FirstPlayTest : public engine::testing::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
    }
    void TearDown() override {
        Shutdown();
        TempDirTest::TearDown();
    }
    void Boot() {
        engine::Input::Reset();
        eng = std::make_unique<engine::Engine>();
        RegisterScenes(SceneSettings{dir_});
        ASSERT_TRUE(engine::SceneManager::LoadScene(kIntroScene));
        eng->Tick();
        ASSERT_TRUE(Tap(GameObject::Find("GuestBtn")));
        for (int i = 0; i < 120 && Scene() != kGameScene; ++i) eng->Tick();
        ASSERT_EQ(Scene(), kGameScene);
        Run(2);
    }
    void Shutdown() {
        if (!eng) return;
        engine::Application::NotifyQuit();
        eng.reset();
        engine::SceneManager::ClearRegistry();
        engine::Prefabs::Clear();
        engine::PlayerPrefs::Close();
        engine::Application::Reset();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) eng->Tick();
    }
    std::string Scene() const { return engine::SceneManager::GetActiveScene()->name(); }
    bool Tap(const GameObject* go) {
        bool sent = go && engine::EventSystem::current->InjectClickOn(go);
        if (eng) eng->Tick();
        return sent;
    }
    static GameObject* Child(GameObject* root, const char* path) {
        engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    static GameObject* FirstCardBtn(GameObject* cards) {
        if (!cards || cards->transform()->childCount() == 0) return nullptr;
        return Child(cards->transform()->GetChild(0)->gameObject(), "Btn");
    }
    CtrHome* Home() const { return dynamic_cast<CtrHome*>(CtrBase::instance); }
    GameObject* HomePanel() const { return Home()->panelBase[kPanelHome]->gameObject(); }
    std::string StageLabel() const {
        return Child(HomePanel(), "StageFrame/StageText")->GetComponent<engine::Text>()->text;
    }
    const SaveManager::ServerSaveData& Record() const { return SaveManager::instance->severData; }

    // Name popup, castle choice, three hero picks: the first start as a player taps through it.
    void FirstStart() {
        NamePopup* name = NamePopup::instance;
        ASSERT_TRUE(name && name->gameObject()->activeInHierarchy());
        ASSERT_TRUE(Tap(name->inputField->gameObject()));
        name->inputField->SetText("");  // clear the suggested name, as a player would
        engine::EventSystem::current->InjectText("Ysolde");
        ASSERT_TRUE(Tap(GameObject::Find("ConfirmBtn")));
        auto* town = StartModeManager::instance->townSelectPopup->GetComponent<TownSelectPopup>();
        ASSERT_TRUE(town->gameObject()->activeInHierarchy());
        ASSERT_TRUE(Tap(FirstCardBtn(town->townPanel.get())));
        auto* heroes = StartModeManager::instance->heroSelectPopup->GetComponent<HeroSelectPopup>();
        for (int pick = 0; pick < 3 && heroes->gameObject()->activeSelf(); ++pick)
            ASSERT_TRUE(Tap(FirstCardBtn(heroes->townPanel.get()))) << pick;
        EXPECT_FALSE(heroes->gameObject()->activeSelf());
    }
    // Opens the roster from the home screen, places every hero it lists, and closes it.
    void PlaceHeroes() {
        ASSERT_TRUE(Tap(Child(HomePanel(), "HeroBtn")));
        auto* roster = dynamic_cast<PanelHero*>(Home()->panelBase[kPanelHeroRoster].get());
        ASSERT_TRUE(roster && roster->gameObject()->activeInHierarchy());
        LegionManager* legion = LegionManager::instance;
        for (int i = 0; i < roster->heroPanel->transform()->childCount(); ++i) {
            ASSERT_TRUE(Tap(roster->heroPanel->transform()->GetChild(i)->gameObject()));
            if (!legion->IsHeroRocated(roster->curHeroIdx)) {
                ASSERT_TRUE(Tap(roster->btnInsert->gameObject()));
            }
        }
        ASSERT_TRUE(Tap(Child(roster->gameObject(), "BtnClose")));
        EXPECT_TRUE(HomePanel()->activeSelf());
    }
    // Taps start and runs until a result panel shows; returns it (none after `frames`).
    GameObject* Battle(int frames = 60 * 600) {
        EXPECT_TRUE(Tap(Child(HomePanel(), "StartBtn")));
        ZRGameManager* flow = ZRGameManager::instance;
        Run(2);
        PanelBase* screen = Home()->panelBase[kPanelGame].get();
        EXPECT_TRUE(screen->gameObject()->activeSelf()) << "the battle screen shows";
        for (const char* part : {"Speed/Speed1", "GiveUpBtn", "Meters"})
            EXPECT_NE(Child(screen->gameObject(), part), nullptr) << part;
        for (int i = 0; i < frames; ++i) {
            for (GameObject* p : {flow->panelPlayerWin.get(), flow->panelPlayerLose.get()}) {
            if (p && p->activeInHierarchy()) return p;
        }
            eng->Tick();
        }
        return nullptr;
    }

    std::unique_ptr<engine::Engine> eng;
};

TEST_F(FirstPlayTest, ANewPlayerWinsTheFirstStageAndTheNextRunContinues) {
    Boot();
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    EXPECT_EQ(Record().userName, "Ysolde");
    EXPECT_EQ(LegionManager::instance->unitDBKeyHeroInfo.Count(), 3u);
    ASSERT_NO_FATAL_FAILURE(PlaceHeroes());
    EXPECT_EQ(SaveManager::instance->GetCurRocateIdx().Count(), 3u);

    GameObject* result = Battle();
    ASSERT_NE(result, nullptr) << "the battle ends";
    ASSERT_EQ(result, ZRGameManager::instance->panelPlayerWin.get()) << "the first stage is won";
    ASSERT_TRUE(Tap(Child(result, "Window/ContinueBtn")));
    Run(120);
    EXPECT_FALSE(result->activeSelf());
    EXPECT_TRUE(HomePanel()->activeSelf());
    EXPECT_EQ(Record().curStage, 1);
    EXPECT_EQ(StageLabel(), "Stage 2");
    int gold = Record().gold;
    Shutdown();

    // The same data dir: no name popup or castle choice, the roster and the next stage are back.
    Boot();
    EXPECT_FALSE(NamePopup::instance && NamePopup::instance->gameObject()->activeInHierarchy());
    EXPECT_EQ(Record().userName, "Ysolde");
    EXPECT_EQ(Record().curStage, 1);
    EXPECT_EQ(Record().gold, gold);
    EXPECT_EQ(LegionManager::instance->unitDBKeyHeroInfo.Count(), 3u);
    EXPECT_EQ(SaveManager::instance->GetCurRocateIdx().Count(), 3u);
    EXPECT_EQ(StageLabel(), "Stage 2");
}

}  // namespace
