// The lobby as a new player meets it in the first minutes: modal panels keep the taps, the keyboard's
// Enter and Escape, the speed offer's life, a spent stat point in battle and the castle's scroll balance.
#include <vector>

#include "engine/core/Format.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/ui/PopupSpeedPanel.h"
#include "game/ui/StatePopup.h"
#include "game/ui/StatusBar.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

using namespace legion;

namespace {

using engine::GameObject;

// SetUp already boots the game, so each test body begins at the name popup and must not call Boot
// again. A fatal failure during the boot keeps the test body from running.
class LobbyPlayTest : public playtest::PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Boot());
    }
    PanelHero* Roster() const { return dynamic_cast<PanelHero*>(Home()->panelBase[kPanelHeroRoster].get()); }
    GameObject* Picker() const { return Home()->panelBase[kPanelStagePick]->gameObject(); }
    // Finds the popup by its path under the canvas. The tests call it after closing the popup too,
    // to check that it is hidden.
    GameObject* SpeedOffer() const {
        return GameObject::Find("LobbyCanvas")->transform()->Find("Popups/PopupSpeedPanel")->gameObject();
    }
    // Presses a key for exactly one tick. The first BeginFrame drops input left from earlier
    // frames, and the last one drops this key, so that a following Tap or Key does not act on it
    // again. Two Escape calls in a row therefore count as two separate presses.
    void Key(engine::KeyCode key) {
        engine::Input::BeginFrame();
        engine::EventSystem::current->InjectKey(key);
        eng->Tick();
        engine::Input::BeginFrame();  // the key was down for one frame only
    }
    // The centre of an element in screen pixels.
    static engine::Vec2 Centre(GameObject* go) {
        // The rectangle's x and y are a corner, so half the size is added: x 100 with width 40
        // gives 120.
        engine::Rect r = go->GetComponent<engine::RectTransform>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

TEST_F(LobbyPlayTest, TheStagePickerTakesTheTapsMeantForTheLobbyBehindIt) {
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    GameObject* heroBtn = Child(HomePanel(), "HeroBtn");
    // Taken while the hero button is still uncovered. The click below goes to this screen point
    // and not to a named object, so it reaches whatever lies on top there.
    engine::Vec2 behind = Centre(heroBtn);
    ASSERT_TRUE(Tap(Child(HomePanel(), "StageBtn")));
    ASSERT_TRUE(Picker()->activeInHierarchy());
    engine::EventSystem::current->InjectClick(behind);
    // Gives the roster time to open, so that a click that got through would be noticed.
    Run(2);
    EXPECT_FALSE(Roster()->gameObject()->activeInHierarchy()) << "the roster stays shut";
    EXPECT_TRUE(Picker()->activeInHierarchy());
    ASSERT_TRUE(Tap(Child(Picker(), "Window/BtnClose")));
    EXPECT_FALSE(Picker()->activeInHierarchy()) << "the picker's X closes it";
}

// Walks the first start by hand instead of calling FirstStart, because the name has to be
// confirmed with Enter and Escape has to be tried on the castle choice in between.
TEST_F(LobbyPlayTest, EnterConfirmsTheNameAndEscapeClosesTheTopPopupOnly) {
    NamePopup* name = NamePopup::instance;
    // The tap gives the field the focus. InjectText names no target, so the typed name needs a
    // focused field to land in.
    ASSERT_TRUE(Tap(name->inputField->gameObject()));
    name->inputField->SetText("");
    engine::EventSystem::current->InjectText("Ysolde");
    Key(engine::KeyCode::Return);
    EXPECT_FALSE(name->gameObject()->activeInHierarchy()) << "Enter confirms the name";
    EXPECT_EQ(Record().userName, "Ysolde");
    // The castle choice has no way back: Escape leaves it open.
    GameObject* town = StartModeManager::instance->townSelectPopup.get();
    Key(engine::KeyCode::Escape);
    EXPECT_TRUE(town->activeInHierarchy());
    ASSERT_TRUE(Tap(FirstCardBtn(town->GetComponent<TownSelectPopup>()->townPanel.get())));
    auto* heroes = StartModeManager::instance->heroSelectPopup->GetComponent<HeroSelectPopup>();
    // At most three picks, ending early if the popup closes itself, as in FirstStart.
    for (int pick = 0; pick < 3 && heroes->gameObject()->activeSelf(); ++pick)
        ASSERT_TRUE(Tap(FirstCardBtn(heroes->townPanel.get()))) << pick;

    ASSERT_TRUE(Tap(Child(HomePanel(), "HeroBtn")));
    Run(30);
    ASSERT_TRUE(Tap(Roster()->stateBtn->gameObject()));
    GameObject* stats = Roster()->statePopup->gameObject();
    ASSERT_TRUE(stats->activeInHierarchy());
    // Two panels are open now, the stat popup above the roster. Each Escape may close one of them,
    // so the roster is checked between the two presses.
    Key(engine::KeyCode::Escape);
    EXPECT_FALSE(stats->activeInHierarchy()) << "the stat popup, on top, closes";
    EXPECT_TRUE(Roster()->gameObject()->activeInHierarchy()) << "the roster under it stays";
    Key(engine::KeyCode::Escape);
    Run(30);
    EXPECT_FALSE(Roster()->gameObject()->activeInHierarchy());
    EXPECT_TRUE(HomePanel()->activeInHierarchy());
}

TEST_F(LobbyPlayTest, TheSpeedOfferClosesWithItsButtonAndWhenTheBattleEnds) {
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(PlaceHeroes());
    ASSERT_NO_FATAL_FAILURE(StartBattle());
    GameObject* x18 = Child(Home()->panelBase[kPanelGame]->gameObject(), "Speed/Speed3");
    ASSERT_TRUE(Tap(x18));
    ASSERT_TRUE(SpeedOffer()->activeInHierarchy());
    EXPECT_FALSE(SpeedOffer()->GetComponent<PopupSpeedPanel>()->adBtn->gameObject()->activeSelf())
        << "no advertisement can be shown here";
    ASSERT_TRUE(Tap(Child(SpeedOffer(), "Window/Buttons/CloseBtn")));
    EXPECT_FALSE(SpeedOffer()->activeInHierarchy());

    // Opened a second time so that the battle's end finds the offer showing. Without this tap the
    // last check would pass on a popup that was already closed.
    ASSERT_TRUE(Tap(x18));
    ASSERT_TRUE(SpeedOffer()->activeInHierarchy());
    ZRGameManager* flow = ZRGameManager::instance;
    // Runs until the battle leaves the play state, within 36000 ticks. A win and a loss serve
    // equally well here.
    for (int i = 0; i < 60 * 600 && flow->gameState == ZRGameManager::GAME_STATE_PLAY; ++i) eng->Tick();
    ASSERT_NE(flow->gameState, ZRGameManager::GAME_STATE_PLAY);
    EXPECT_FALSE(SpeedOffer()->activeInHierarchy()) << "the offer ends with the battle";
}

// Follows one stat point from the popup's label to a fighting body. The point is spent before the
// battle starts, and its share of the damage is then measured by taking it away again.
TEST_F(LobbyPlayTest, AStatPointRaisesTheStatByItsPerPointValueInThePopupAndInBattle) {
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(PlaceHeroes());
    ASSERT_TRUE(Tap(Child(HomePanel(), "HeroBtn")));
    PanelHero* roster = Roster();
    // Despite its name this is the hero's key and not a row position: it is compared with
    // heroKeyNum on the battle bodies below.
    int hero = roster->curHeroIdx;
    ASSERT_TRUE(Tap(roster->stateBtn->gameObject()));
    StatePopup* stats = roster->statePopup.get();
    ASSERT_EQ(stats->stateSlotList.size(), 8u);
    const float perPoint = LegionManager::instance->stateValueList.at(StateSTR);
    ASSERT_GT(perPoint, 0) << "the per-point values are authored";
    ASSERT_TRUE(Tap(stats->stateSlotList[StateSTR].button->gameObject()));
    // The label holds the number of points spent, then the total gain in brackets. After one tap
    // that gain equals the per-point value.
    EXPECT_EQ(stats->stateSlotList[StateSTR].value->text, "1 (+" + engine::Format::F(perPoint, 1) + ")");
    ASSERT_TRUE(Tap(Child(stats->gameObject(), "Window/BtnClose")));
    ASSERT_TRUE(Tap(Child(roster->gameObject(), "BtnClose")));

    ASSERT_NO_FATAL_FAILURE(StartBattle());
    std::vector<HeroAbillity*> bodies;
    for (HeroAbillity* a : LegionManager::instance->playerHeros->GetComponentsInChildren<HeroAbillity>()) {
        // A body without its heroInfo is skipped before the key is read. One hero can have several
        // bodies, and the first is enough for the check.
        if (a->heroInfo && a->heroInfo->heroKeyNum == hero) bodies.push_back(a);
    }
    ASSERT_FALSE(bodies.empty()) << "the hero fights";
    HeroAbillity* body = bodies.front();
    EXPECT_FLOAT_EQ(body->GetState(StateSTR), perPoint);
    float withPoint = body->damage;
    // Clearing the stat and running InitHealth again recomputes the damage without the point. The
    // difference leaves only the point's share: with 2 per point and a grade factor of 1.5 it
    // would be 3. The subtraction of two floats loses some precision, hence the tolerance.
    body->state[StateSTR] = 0;
    body->InitHealth();
    EXPECT_NEAR(withPoint - body->damage, perPoint * body->gradeAttackFactor, 1e-3f);
}

TEST_F(LobbyPlayTest, TheCastleScreenShowsTheScrollsAnUnlockSpends) {
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    StatusBar* bar = Home()->statusBar.get();
    // Checked on the home screen first, so that the later check proves the castle screen turned
    // the balance on.
    EXPECT_FALSE(bar->statusScroll->activeSelf());
    ASSERT_TRUE(Tap(Child(HomePanel(), "CastleBtn")));
    EXPECT_TRUE(bar->statusScroll->activeSelf());
}

}  // namespace
