// PlayFixture: a game booted over a temporary data dir and driven through its UI as a new player.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "content/scenes/Scenes.h"
#include "content/ui/PanelHomeLayout.h"
#include "content/ui/TutorialLayout.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/battle/DragManager.h"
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

using namespace legion;

namespace playtest {

using engine::GameObject;

// An engine on a 1920x1080 screen over one temporary data dir; Boot starts a run, Shutdown ends it
// as a quit does (the data dir stays for the next run).
class PlayFixture : public engine::testing::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
    }
    void TearDown() override {
        Shutdown();
        TempDirTest::TearDown();
    }
    // Seeded: the hero offers and the battles draw from the shared generator.
    void Boot(uint32_t seed = 1) {
        engine::Random::InitState(seed);
        engine::Input::Reset();
        eng = std::make_unique<engine::Engine>();
        // An installation that has seen the roster's guided steps, unless the test asks for them.
        if (!guidedSteps) {
            engine::PlayerPrefs::Open(dir_ + "/save.db");
            engine::PlayerPrefs::SetInt(kGuidedStepsName, 1);
        }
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
    CtrHome* Home() const { return dynamic_cast<CtrHome*>(CtrBase::instance.get()); }
    GameObject* HomePanel() const { return Home()->panelBase[kPanelHome]->gameObject(); }
    std::string StageLabel() const {
        return Child(HomePanel(), "StageFrame/StageText")->GetComponent<engine::Text>()->text;
    }
    // The battle screen's stage label; "<hidden>" while its frame hides (PvP).
    std::string BattleStageLabel() const {
        GameObject* frame = Child(Home()->panelBase[kPanelGame]->gameObject(), "StageFrame");
        if (!frame || !frame->activeInHierarchy()) return "<hidden>";
        return Child(frame, "StageText")->GetComponent<engine::Text>()->text;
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
        // Signed in, the backend takes the name first: the popup closes with its answer.
        for (int i = 0; i < 2000 && name->gameObject()->activeSelf(); ++i) {
            eng->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(name->gameObject()->activeSelf());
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
    // The town screen's field button, then the frames the camera takes back to the field.
    void BackFromTown() {
        PanelBase* town = Home()->panelBase[kPanelTown].get();
        ASSERT_TRUE(town && town->gameObject()->activeInHierarchy()) << "the town screen shows";
        ASSERT_TRUE(Tap(Child(town->gameObject(), "HomeBtn")));
        for (int i = 0; i < 240 && !DragManager::isField; ++i) eng->Tick();
        ASSERT_TRUE(DragManager::isField) << "the camera is back on the field";
        EXPECT_TRUE(HomePanel()->activeSelf());
    }
    // Taps start; the battle screen shows.
    void StartBattle() {
        EXPECT_TRUE(Tap(Child(HomePanel(), "StartBtn")));
        Run(2);
        PanelBase* screen = Home()->panelBase[kPanelGame].get();
        EXPECT_TRUE(screen->gameObject()->activeSelf()) << "the battle screen shows";
        for (const char* part : {"Speed/Speed1", "GiveUpBtn", "Meters"})
            EXPECT_NE(Child(screen->gameObject(), part), nullptr) << part;
    }
    // Taps start and runs until a result panel shows; returns it (none after `frames`).
    GameObject* Battle(int frames = 60 * 600) {
        StartBattle();
        ZRGameManager* flow = ZRGameManager::instance;
        for (int i = 0; i < frames; ++i) {
            for (GameObject* p : {flow->panelPlayerWin.get(), flow->panelPlayerLose.get()}) {
                if (p && p->activeInHierarchy()) return p;
            }
            eng->Tick();
        }
        return nullptr;
    }

    std::unique_ptr<engine::Engine> eng;
    // Set before Boot: a fresh installation, whose first roster opening runs the guided steps.
    bool guidedSteps = false;
};

}  // namespace playtest
