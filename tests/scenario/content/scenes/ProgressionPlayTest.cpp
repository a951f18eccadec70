// The progression screens as a player taps through them: settings (a language switch and back, the sound
// slider), missions, collection, and a rebirth from a record at the first block's end; the language kept
// across a restart.
#include <gtest/gtest.h>

#include <string>

#include "engine/store/SaveStore.h"
#include "engine/text/Localization.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/CollectionManager.h"
#include "game/flow/MissionManager.h"
#include "game/flow/QuestManager.h"
#include "game/flow/ResetManager.h"
#include "game/ui/PanelSettings.h"
#include "game/ui/SliderBar.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UITutorial.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

namespace playtest {
namespace {

// The tests boot the game themselves and not in SetUp, because one of them must set guidedSteps
// before Boot and another boots twice.
class ProgressionPlayTest : public PlayFixture {
  protected:
    GameObject* Lobby() const { return GameObject::Find("LobbyCanvas"); }
    PanelSettings* Settings() const {
        return dynamic_cast<PanelSettings*>(Home()->panelBase[kPanelSettings].get());
    }
    GameObject* Panel(int num) const { return Home()->panelBase[static_cast<size_t>(num)]->gameObject(); }
    std::string TextAt(GameObject* root, const char* path) const {
        GameObject* go = Child(root, path);
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    void OpenSettings() { ASSERT_TRUE(Tap(Child(Lobby(), "StatusBar/SettingsBtn"))); }
    // Opens the language popup from the settings panel, which must already be showing, and taps
    // one entry. The argument is the end of the entry's object name: "Korean" taps LangKorean.
    void Choose(const char* language) {
        ASSERT_TRUE(Tap(Child(Panel(kPanelSettings), "Window/LanguageBtn")));
        ASSERT_TRUE(
            Tap(Child(Lobby(), (std::string("Popups/PopupLanguage/Window/Lang") + language).c_str())));
    }
};

// Tells apart what changes inside the click and what waits for the panel's update. The Korean
// click is injected without a tick, so the labels checked straight after it were redrawn by the
// click itself, while the check mark needs one more frame.
TEST_F(ProgressionPlayTest, ALanguageSwitchRelabelsAtOnceAndMovesTheCheckMarkTheNextFrame) {
    Boot();
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    OpenSettings();
    PanelSettings* settings = Settings();
    ASSERT_TRUE(settings && settings->gameObject()->activeInHierarchy());
    EXPECT_EQ(TextAt(Panel(kPanelSettings), "Window/Title"), "Settings");
    EXPECT_NE(TextAt(Panel(kPanelSettings), "Window/AboutArt").find("wesnoth-1.16-data), GPL-2.0"),
              std::string::npos)
        << "the settings name the art's source and licence";
    // Kept in English for two comparisons: the banner must differ after the switch to Korean and
    // be the same again after the switch back.
    std::string banner = QuestManager::instance->questDesc->text;

    ASSERT_TRUE(Tap(Child(Panel(kPanelSettings), "Window/LanguageBtn")));
    GameObject* korean = Child(Lobby(), "Popups/PopupLanguage/Window/LangKorean");
    ASSERT_TRUE(korean);
    // The tap's own frame ran the panel's update before the switch: the mark moves on the next one.
    ASSERT_TRUE(engine::EventSystem::current->InjectClickOn(korean));
    EXPECT_EQ(TextAt(Panel(kPanelSettings), "Window/Title"), "설정") << "a term label follows at once";
    EXPECT_NE(TextAt(Panel(kPanelSettings), "Window/AboutArt").find("그림: Battle for Wesnoth"),
              std::string::npos)
        << "the art's credit line is translated too";
    EXPECT_NE(QuestManager::instance->questDesc->text, banner) << "the quest banner redraws at once";
    EXPECT_FALSE(settings->checkKor->activeSelf());
    // The only tick since the Korean click. It runs the panel's update, which moves the mark and
    // changes the language image.
    Run(1);
    EXPECT_TRUE(settings->checkKor->activeSelf());
    EXPECT_FALSE(settings->checkEng->activeSelf());
    EXPECT_EQ(settings->imgLanguge->sprite, settings->kor);

    // The language popup is still open, so the entry is tapped directly. Tap already ticks once,
    // but that frame's update may come before the switch, so another frame follows before the mark
    // is checked.
    ASSERT_TRUE(Tap(Child(Lobby(), "Popups/PopupLanguage/Window/LangEnglish")));
    Run(1);
    EXPECT_TRUE(settings->checkEng->activeSelf());
    EXPECT_FALSE(settings->checkKor->activeSelf());
    EXPECT_EQ(TextAt(Panel(kPanelSettings), "Window/Title"), "Settings");
    EXPECT_EQ(QuestManager::instance->questDesc->text, banner);
}

TEST_F(ProgressionPlayTest, TheSoundSliderShowsWholeStepsAndStoresTheVolumeAtOnce) {
    Boot();
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    OpenSettings();
    PanelSettings* settings = Settings();
    SliderBar* fx = settings->sliderBarSoundFx;
    // The slider rounds up to a whole step: 3.2 shows as 4, where rounding to the nearest would
    // give 3. The stored volume is the step divided by ten, so 0.4.
    fx->slider->SetValue(3.2f);
    EXPECT_EQ(fx->textValue->text, "4");
    EXPECT_FLOAT_EQ(SaveManager::instance->audioValume, 0.4f);
    // The default of -1 cannot be a real volume, so a key that was never written is told apart
    // from a stored 0, which matters for the last check of this test.
    EXPECT_FLOAT_EQ(SaveManager::instance->store->LoadFloat("AudioVolume", -1), 0.4f) << "stored at once";
    // The number and the stored volume follow the slider at once, but the icons are checked only
    // after a frame has run. Index 0 is the muted icon and index 1 the audible one.
    Run(1);
    EXPECT_FALSE(settings->imageSoundFx[0]->activeSelf());
    EXPECT_TRUE(settings->imageSoundFx[1]->activeSelf());
    fx->slider->SetValue(0);
    EXPECT_EQ(fx->textValue->text, "0");
    Run(1);
    EXPECT_TRUE(settings->imageSoundFx[0]->activeSelf()) << "the muted icon at 0";
    EXPECT_FLOAT_EQ(SaveManager::instance->store->LoadFloat("AudioVolume", -1), 0.0f);
}

TEST_F(ProgressionPlayTest, TheChosenLanguageIsKeptAcrossARestart) {
    Boot();
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    OpenSettings();
    ASSERT_NO_FATAL_FAILURE(Choose("Japanese"));
    Shutdown();
    // Boots over the same data dir as the first run, without FirstStart, since the player's record
    // already exists.
    Boot();
    EXPECT_EQ(engine::Localization::LanguageName(engine::Localization::CurrentLanguage()), "Japanese");
    EXPECT_EQ(TextAt(HomePanel(), "MissionBtn/Text"), "ミッション");
    OpenSettings();
    // Puts English back before the teardown. Localization is reached through static calls, and
    // Shutdown makes none that resets it, so the choice could otherwise reach a later test in the
    // same process.
    ASSERT_NO_FATAL_FAILURE(Choose("English"));
}

TEST_F(ProgressionPlayTest, MissionsAndCollectionListEveryRow) {
    Boot();
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_TRUE(Tap(Child(HomePanel(), "MissionBtn")));
    MissionManager* missions = MissionManager::instance;
    ASSERT_TRUE(missions && missions->mission);
    engine::Transform* rows = missions->slotList->transform();
    // There must be one row for each entry of the mission data, so a mission added to the data
    // needs no change here.
    ASSERT_EQ(static_cast<size_t>(rows->childCount()), missions->mission->dataArray.size());
    // The first start drew three heroes: the hero mission shows its count.
    const MissionData& buy = missions->mission->dataArray[static_cast<size_t>(MissionNumber::HeroBuy)];
    // Rows stand in the order of the data, so the same MissionNumber indexes the row, its data
    // entry and the progress in questList.
    GameObject* row = rows->GetChild(static_cast<int>(MissionNumber::HeroBuy))->gameObject();
    int bought = SaveManager::instance->questList[static_cast<size_t>(MissionNumber::HeroBuy)];
    // The text is the progress, a slash, a space and the target: 3 of 10 reads "3/ 10".
    EXPECT_EQ(TextAt(row, "Slider/Text"), std::to_string(bought) + "/ " + std::to_string(buy.value1));
    EXPECT_EQ(TextAt(row, "Image/Amount"), "x" + std::to_string(buy.reward));
    EXPECT_NE(TextAt(row, "Desc"), "");
    ASSERT_TRUE(Tap(Child(Panel(kPanelMission), "BtnClose")));
    EXPECT_FALSE(Panel(kPanelMission)->activeSelf());

    ASSERT_TRUE(Tap(Child(HomePanel(), "CollectionBtn")));
    auto* collection = CollectionManager::instance.get();
    ASSERT_TRUE(collection && collection->collectionData);
    GameObject* list = Child(Panel(kPanelCollection), "List/Viewport/Content");
    ASSERT_TRUE(list);
    // Compared with the data's own size, like the mission rows, so the test holds no fixed count.
    EXPECT_EQ(static_cast<size_t>(list->transform()->childCount()),
              collection->collectionData->dataArray.size());
}

// Follows the arrows in the order a new player meets them. Each action should hide the arrow that
// asked for it and show the next, so the order of the taps matters and the checks sit between
// them.
TEST_F(ProgressionPlayTest, TheGuidedStepsLeadToTheSecondAndThirdHeroThenOutToTheStartAndSynergies) {
    // Must come before Boot, which reads the flag to decide whether to mark the guided steps as
    // already seen.
    guidedSteps = true;
    Boot();
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    TutorialManager* tutorial = TutorialManager::instance;
    // An arrow counts as shown only if the dictionary has its name, the reference is set and the
    // object is active together with its parents. A misspelt name therefore reads as not shown.
    auto shown = [tutorial](const char* name) {
        const engine::Ref<GameObject>* arrow = tutorial->dic.Find(name);
        return arrow && *arrow && (*arrow)->activeInHierarchy();
    };
    EXPECT_TRUE(shown("tutorialStartBtn"));
    ASSERT_TRUE(Tap(Child(HomePanel(), "HeroBtn")));
    EXPECT_FALSE(shown("tutorialStartBtn"));
    auto* roster = dynamic_cast<PanelHero*>(Home()->panelBase[kPanelHeroRoster].get());
    auto* guide = roster->GetComponent<UITutorial>();
    ASSERT_TRUE(guide && guide->IsRunning());
    // Place, level up, then the hand-over to the second hero.
    for (int step = 0; step < 3; ++step) ASSERT_TRUE(Tap(guide->CurrentButton())) << step;
    EXPECT_FALSE(guide->tutorialPanel->activeInHierarchy());
    // The guide's own taps placed the first hero, so exactly one is placed before the manual part
    // begins.
    EXPECT_EQ(LegionManager::instance->CurRocateHeroPlayer().Count(), 1u);
    EXPECT_TRUE(shown("tutorialSecondHero"));
    // Starts at row 1 because the guide has already placed the hero in row 0. PlaceHeroes would
    // not do here: it opens the roster itself and closes it at the end, before the exit arrow
    // could be checked.
    for (int hero = 1; hero <= 2; ++hero) {
        SCOPED_TRACE(hero);
        ASSERT_TRUE(Tap(roster->heroPanel->transform()->GetChild(hero)->gameObject()));
        ASSERT_TRUE(Tap(roster->btnInsert->gameObject()));
    }
    EXPECT_FALSE(shown("tutorialSecondHero"));
    EXPECT_FALSE(shown("tutorialThirdHero"));
    EXPECT_TRUE(shown("tutorialExitBtn"));
    ASSERT_TRUE(Tap(Child(roster->gameObject(), "BtnClose")));
    EXPECT_FALSE(shown("tutorialExitBtn"));
    // Closing the roster brings up two arrows on the home screen at the same time. Separate
    // actions clear them: the synergy button its own, and the start of a battle the other.
    EXPECT_TRUE(shown("tutorialStartStage"));
    EXPECT_TRUE(shown("tutorialSynergyBtn"));
    ASSERT_TRUE(Tap(Child(HomePanel(), "SynergyHome/SynergyBtn")));
    EXPECT_FALSE(shown("tutorialSynergyBtn"));
    StartBattle();
    EXPECT_FALSE(shown("tutorialStartStage"));
}

TEST_F(ProgressionPlayTest, PlacementsAfterTheGuidedStepsTouchNoArrowOfTheChain) {
    Boot();  // an installation that has seen the guided steps: the chain never started
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(PlaceHeroes());
    TutorialManager* tutorial = TutorialManager::instance;
    ASSERT_TRUE(tutorial);
    for (const char* name : {"tutorialSecondHero", "tutorialThirdHero", "tutorialExitBtn"}) {
        SCOPED_TRACE(name);
        const engine::Ref<GameObject>* arrow = tutorial->dic.Find(name);
        // Looks at activeSelf and not activeInHierarchy, because the roster is closed by now: an
        // arrow switched on under a hidden parent would otherwise pass as off. A missing entry or
        // an empty reference also counts as not shown.
        EXPECT_TRUE(!arrow || !*arrow || !(*arrow)->activeSelf());
        EXPECT_EQ(engine::PlayerPrefs::GetInt(name), 0) << "not shown, so still to come";
    }
}

TEST_F(ProgressionPlayTest, ARebirthAtTheFirstBlocksEndStartsOverWithItsGrant) {
    Boot();
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    // A writable reference to the live record, where Record() gives a const one. It lets the test
    // set the stage directly instead of winning 21 battles, and later reads through it see what
    // the rebirth changed.
    auto& rec = SaveManager::instance->severData;
    rec.maxStage = 21;
    rec.curStage = 21;
    // Gems, rubies and tickets are added to what the player holds, so the balances are noted here
    // and the grant is checked as a difference.
    int gems = rec.gem, rubies = rec.ruby, tickets = rec.arenaScroll;
    // The rebirth also counts its mission, which pays on the first one.
    const MissionData& mission =
        MissionManager::instance->mission->dataArray[static_cast<size_t>(MissionNumber::Rebirth)];
    // Guards the sums below. With a target of 1 the first rebirth completes the mission, and a
    // Diamond reward goes to the gems. If the mission data changes, the test stops here and not at
    // a puzzling gem count.
    ASSERT_EQ(mission.value1, 1);
    ASSERT_EQ(mission.rewardtype, "Diamond");
    ASSERT_TRUE(Tap(Child(HomePanel(), "RebirthBtn")));
    GameObject* offer = Child(Lobby(), "Popups/PopupRebirth");
    ASSERT_TRUE(offer && offer->activeSelf());
    EXPECT_EQ(TextAt(offer, "Window/Amounts/Ruby/Count"), "x260");
    ASSERT_TRUE(Tap(Child(offer, "Window/RebirthBtn")));
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_EQ(rec.rebirthCount, 1);
    EXPECT_EQ(rec.maxStage, 0);
    // Gold is compared with a fixed amount and not with an earlier balance, since the rebirth
    // starts it over.
    EXPECT_EQ(rec.gold, 500);
    // Two payments meet here, 2 gems from the rebirth and the mission's reward: a reward of 10
    // would raise the balance by 12.
    EXPECT_EQ(rec.gem, gems + 2 + mission.reward);
    EXPECT_EQ(rec.ruby, rubies + 30);
    EXPECT_EQ(rec.arenaScroll, tickets + 1);
    GameObject* result = Child(Lobby(), "Popups/PopupRebirthResult");
    ASSERT_TRUE(result && result->activeSelf());
    Run(60);
    EXPECT_EQ(StageLabel(), "Stage 1");
    ASSERT_TRUE(Tap(Child(result, "Window/OkBtn")));
    EXPECT_FALSE(result->activeSelf());
    // The next offer needs the second block: its button is off.
    ASSERT_TRUE(Tap(Child(HomePanel(), "RebirthBtn")));
    // The button's state is read directly, because Tap reports only whether the click was sent and
    // not whether the button acted on it.
    EXPECT_FALSE(Child(offer, "Window/RebirthBtn")->GetComponent<engine::Button>()->interactable);
}

}  // namespace
}  // namespace playtest
