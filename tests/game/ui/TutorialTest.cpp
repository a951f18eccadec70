// Tutorial arrows and the roster's guided steps: once per installation across a restart, a name asked for
// before its arrow exists, the sequence's flag when it is left unfinished, a level-up step short of gold,
// and the arrow chain of the second and third placements.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/PlayerPrefs.h"
#include "game/data/LegionFixture.h"
#include "game/ui/PanelHero.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UITutorial.h"
#include "tests/game/ui/TutorialArrows.h"

namespace legiontest {
namespace {

// Stored settings in a temporary file that outlive any one manager, as an installation's do.
class Installation {
  public:
    Installation() {
        char tmpl[] = "/tmp/legion-install-XXXXXX";
        if (!mkdtemp(tmpl)) ADD_FAILURE() << "no temporary dir";
        dir_ = tmpl;
    }
    ~Installation() {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Start() { engine::PlayerPrefs::Open(dir_ + "/save.db"); }
    void Quit() { engine::PlayerPrefs::Close(); }

  private:
    std::string dir_;
};

class TutorialManagerTest : public enginetest::EngineTest {
  protected:
    // A manager with the start and town arrows, started (its registry built) by one frame.
    TutorialManager* Boot(GameObject** start, GameObject** town) {
        GameObject* root = GameObject::Create("TutorialManager");
        auto* manager = root->AddComponent<TutorialManager>();
        *start = GameObject::Create("tutorialStartBtn", root->transform());
        *town = GameObject::Create("tutorialTownBtn", root->transform());
        (*start)->SetActive(false);
        (*town)->SetActive(false);
        manager->listArrow = {{"tutorialStartBtn", *start}, {"tutorialTownBtn", *town}};
        Step();
        return manager;
    }
};

TEST_F(TutorialManagerTest, TheFirstArrowsShowOnAFreshInstallationOnlyAndSurviveNoRestart) {
    Installation install;
    install.Start();
    GameObject *start = nullptr, *town = nullptr;
    TutorialManager* manager = Boot(&start, &town);
    EXPECT_TRUE(start->activeSelf());
    EXPECT_TRUE(town->activeSelf());
    engine::Destroy(manager->gameObject());
    Step();
    install.Quit();

    install.Start();
    manager = Boot(&start, &town);
    EXPECT_FALSE(start->activeSelf()) << "never acted on, still shown only once";
    EXPECT_FALSE(town->activeSelf());
    // An arrow registered later shows once; a name asked for before it existed is forgotten.
    GameObject* slot = GameObject::Create("Arrow");
    slot->SetActive(false);
    manager->NextTutorial("tutorialTownSlot");
    manager->SetArrow("tutorialTownSlot", slot);
    EXPECT_FALSE(slot->activeSelf());
    manager->NextTutorial("tutorialTownSlot");
    EXPECT_TRUE(slot->activeSelf());
    manager->DisableArrow("tutorialTownSlot");
    manager->NextTutorial("tutorialTownSlot");
    EXPECT_FALSE(slot->activeSelf());
}

// The roster fixture with a guided sequence of three steps (each with its object and button) on an
// inactive roster object, and the twelve arrows; the hero panel's second and third arrows are
// registered as the roster would.
class GuidedStepsTest : public LegionTest {
  protected:
    void SetUp() override {
        LegionTest::SetUp();
        arrows = std::make_unique<tutorialtest::TutorialArrows>();
        roster = GameObject::Create("Roster");
        roster->SetActive(false);
        panel = roster->AddComponent<PanelHero>();
        guide = roster->AddComponent<UITutorial>();
        guide->panelhero = panel;
        guide->tutorialName = "tutorialHeroPanel";
        guide->tutorialPanel = GameObject::Create("Overlay");
        for (int i = 0; i < 3; ++i) {
            TutorialGroup step;
            step.tutorialObject = GameObject::Create("Step" + std::to_string(i));
            step.tutorialButton = GameObject::Create("Btn" + std::to_string(i));
            guide->tutorialList.push_back(step);
        }
        Step();
        arrows->HideAll();
    }
    std::vector<bool> StepsShown() const {
        std::vector<bool> out;
        for (const TutorialGroup& s : guide->tutorialList) out.push_back(s.tutorialObject->activeSelf());
        return out;
    }

    std::unique_ptr<tutorialtest::TutorialArrows> arrows;
    GameObject* roster = nullptr;
    PanelHero* panel = nullptr;
    UITutorial* guide = nullptr;
};

TEST_F(GuidedStepsTest, TheSequenceLeftUnfinishedDoesNotComeBack) {
    guide->Tutorial(true);
    EXPECT_TRUE(guide->tutorialPanel->activeSelf());
    EXPECT_EQ(StepsShown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorialHeroPanel"), 1) << "the flag is set when it starts";
    guide->NextTutorial();
    EXPECT_EQ(StepsShown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(guide->CurrentButton(), guide->tutorialList[1].tutorialButton.get());
    // The player leaves in the middle; the roster opens again.
    guide->Tutorial(true);
    EXPECT_FALSE(guide->tutorialPanel->activeSelf());
    EXPECT_FALSE(guide->IsRunning());
}

TEST_F(GuidedStepsTest, ALevelUpStepLevelsOnlyWhenTheGoldCoversItAndGoesOnEitherWay) {
    int hero = legion->AddUnit("Knight");
    panel->curHeroIdx = hero;
    const struct {
        const char* name;
        int goldShort;  // below the price
        int level;
    } cases[] = {{"short of gold", 1, 1}, {"gold enough", 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        guide->tutorialIdx = 0;
        guide->StartTutorial();
        int cost = legion->GetLevelUpCost(hero);
        save->severData.gold = cost - c.goldShort;
        int gold = save->severData.gold;
        guide->OnLevelUp();
        EXPECT_EQ(Info(hero)->unitLv, c.level);
        EXPECT_EQ(save->severData.gold, c.goldShort ? gold : 0);
        EXPECT_GE(save->severData.gold, 0);
        EXPECT_EQ(guide->tutorialIdx, 1) << "the sequence goes on";
    }
}

TEST_F(GuidedStepsTest, TheArrowChainFollowsTheSecondAndThirdPlacements) {
    GameObject* second = GameObject::Create("Arrow2");
    GameObject* third = GameObject::Create("Arrow3");
    second->SetActive(false);
    third->SetActive(false);
    arrows->manager->SetArrow("tutorialSecondHero", second);
    arrows->manager->SetArrow("tutorialThirdHero", third);
    guide->Tutorial(true);
    guide->SecondHeroArrow();
    EXPECT_FALSE(guide->tutorialPanel->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_TRUE(guide->isSecondHero);
    guide->OnHeroSecondBtn();
    EXPECT_FALSE(second->activeSelf());
    EXPECT_TRUE(third->activeSelf());
    guide->OnHeroThirdBtn();
    EXPECT_FALSE(third->activeSelf());
    EXPECT_EQ(arrows->ShownNames(), std::vector<std::string>{"tutorialExitBtn"});
    guide->OnExitBtn();
    EXPECT_EQ(arrows->ShownNames(), (std::vector<std::string>{"tutorialStartStage", "tutorialSynergyBtn"}));
    guide->OnStartStage();
    EXPECT_EQ(arrows->ShownNames(), std::vector<std::string>{"tutorialSynergyBtn"});
    EXPECT_FALSE(guide->isSecondHero || guide->isThirdHero);
}

}  // namespace
}  // namespace legiontest
