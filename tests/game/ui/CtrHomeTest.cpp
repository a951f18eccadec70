// CtrHome: the panel table's status groups, the return to home or town, the screen switches and the
// online buttons; PanelBase's slide; the controller holder and its singleton lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ButtonBase.h"
#include "game/ui/PlayManager.h"
#include "tests/game/ui/LobbyFixture.h"

using namespace legion;

namespace {

using uitest::LobbyTest;

class CtrHomeTest : public LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        // Start runs in this first step, so each test begins with the home panel open and index 0
        // current.
        Step();  // Start: Click_Panel(0) is ignored, then SetHome
    }
};

TEST_F(CtrHomeTest, StartOpensTheHomePanelWithEnergyGemAndGold) {
    EXPECT_EQ(home->panelNum, 0);
    EXPECT_TRUE(Shown(0));
    // Groups() spells the visible status groups as letters, so one string compare covers both the
    // groups shown and those that must be hidden.
    EXPECT_EQ(Groups(), "EGg");
    EXPECT_EQ(CtrBase::instance, home);
    EXPECT_EQ(PlayManager::Instance()->CurrentCtr.get(), home);
}

struct PanelCase {
    int index;
    const char* fieldGroups;  // shown after Click_Panel from the field view
};

class PanelTableTest : public CtrHomeTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelTableTest, ClickPanelShowsTheIndexGroupsOverTheHomePanel) {
    const PanelCase& c = GetParam();
    // Each case starts in the field view, so the return that comes before the opening goes to the
    // home panel, which is why panel 0 shows beneath.
    home->Click_Panel(c.index);
    EXPECT_EQ(home->panelNum, c.index);
    EXPECT_TRUE(Shown(c.index));
    EXPECT_TRUE(Shown(0)) << "the home panel stays open beneath";
    EXPECT_EQ(Groups(), c.fieldGroups);
}

// Index 0 is left out because it is already current after Start and a click on it would be
// ignored. The generator names each case by its index, as in "Panel7".
INSTANTIATE_TEST_SUITE_P(Table, PanelTableTest,
                         ::testing::Values(PanelCase{1, "EGgSW"}, PanelCase{2, "EGgs"}, PanelCase{3, "EGg"},
                                           PanelCase{4, "EGg"}, PanelCase{5, ""}, PanelCase{6, ""},
                                           PanelCase{7, "Gg"}, PanelCase{8, ""}, PanelCase{9, ""},
                                           PanelCase{10, "EGg"}, PanelCase{11, ""}, PanelCase{12, "EGgs"},
                                           PanelCase{13, "EGgS"}, PanelCase{14, "EGgs"}, PanelCase{15, ""},
                                           PanelCase{16, ""}, PanelCase{17, ""}, PanelCase{18, ""}),
                         [](const auto& info) { return "Panel" + std::to_string(info.param.index); });

TEST_F(CtrHomeTest, OpeningAPanelClosesTheOneOpen) {
    home->Click_Panel(4);
    home->Click_Panel(7);
    EXPECT_FALSE(Shown(4));
    EXPECT_TRUE(Shown(7));
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(home->panelNum, 7);
}

TEST_F(CtrHomeTest, TheCurrentIndexIsIgnoredEvenAfterItsPanelHidItself) {
    home->Click_Panel(4);
    panels[4]->gameObject()->SetActive(false);  // a subclass's own Close that only hides itself
    home->Click_Panel(4);
    EXPECT_FALSE(Shown(4));
    // The guard compares with panelNum and doesn't look at whether the panel is visible. Going
    // through panel 2 changes the number, so the next click on 4 opens it again.
    home->Click_Panel(2);
    home->Click_Panel(4);
    EXPECT_TRUE(Shown(4));
}

TEST_F(CtrHomeTest, InTheTownViewAClickReturnsToTheTownFirst) {
    // This flag decides where a click returns to: false gives the town panel 17, true the home
    // panel 0. It is static and set by hand, without waiting for a camera move.
    DragManager::isField = false;
    home->Click_Panel(2);
    EXPECT_TRUE(Shown(17));
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(2));
    EXPECT_EQ(drag->targetCamarePos, drag->townCameraPos) << "the camera heads for the town";
    EXPECT_TRUE(drag->isViewTrans);
    // The return to the town shows "EGgSs" first; the row of panel 2 is then applied over it and
    // takes the S group away.
    EXPECT_EQ(Groups(), "EGgs");
}

TEST_F(CtrHomeTest, PanelTenKeepsTheGroupsOfTheReturn) {
    // Panel 10 sets no groups of its own. After a return home it has "EGg", after a return to the
    // town "EGgSs", so its row in the table above holds for the field view only.
    home->Click_Panel(10);
    EXPECT_EQ(Groups(), "EGg");
    home->SetTown();
    DragManager::isField = false;
    home->Click_Panel(10);
    EXPECT_EQ(Groups(), "EGgSs");
}

TEST_F(CtrHomeTest, TownScreenShowsFiveGroupsButPanelSeventeenNone) {
    int bonusRefreshes = 0;
    // Counts the calls: opening the town through SetTown and through Click_Panel(17) must each
    // refresh once.
    home->hooks.setFirstPurchase = [&] { ++bonusRefreshes; };
    home->SetTown();
    EXPECT_EQ(home->panelNum, 17);
    EXPECT_EQ(Groups(), "EGgSs");
    EXPECT_EQ(bonusRefreshes, 1);
    // Needed before the click: SetTown has made 17 the current index, and a click on the current
    // index does nothing.
    home->SetHome();
    home->Click_Panel(17);
    EXPECT_EQ(Groups(), "");
    EXPECT_EQ(bonusRefreshes, 2);
}

TEST_F(CtrHomeTest, InventoryIsRebuiltAfterItsGroupsAreShown) {
    std::string groupsAtRebuild;
    // The groups are captured inside the hook, because after Click_Panel returns the order could
    // no longer be seen. The string stays empty if the hook is never called, so the check covers
    // that too.
    home->hooks.initInventoryPanel = [&] { groupsAtRebuild = Groups(); };
    home->Click_Panel(3);
    EXPECT_EQ(groupsAtRebuild, "EGg");
}

TEST_F(CtrHomeTest, BaseCloseReturnsHomeAndHidePanelShowsTheBasicGroups) {
    // Panel 12 shows "EGgs", so the "EGg" at the end proves that the s group was taken away again.
    home->Click_Panel(12);
    home->HidePanel();
    EXPECT_FALSE(Shown(12));
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(home->panelNum, 0);
    EXPECT_EQ(Groups(), "EGg");
}

TEST_F(CtrHomeTest, ScreenSwitchesHideEveryOtherPanel) {
    // Leaves two panels open, 5 and the home panel beneath it, and the switch has to close both.
    home->Click_Panel(5);
    home->SetGame();
    EXPECT_EQ(home->panelNum, 11);
    // Checks the whole table, not just the two panels that were open: index 11 alone may be
    // visible.
    for (int i = 0; i < CtrHome::kPanelCount; ++i) EXPECT_EQ(Shown(i), i == 11) << i;
    EXPECT_EQ(Groups(), "");
    home->SetArenaModeMain();
    EXPECT_EQ(home->panelNum, 16);
    EXPECT_TRUE(Shown(16));
    EXPECT_FALSE(Shown(11));
    home->SetPvPModeMain();
    EXPECT_EQ(home->panelNum, 18);
    EXPECT_FALSE(Shown(16));
}

TEST_F(CtrHomeTest, HomeFromTownGoesHomeAndMovesTheCameraToTheField) {
    home->SetTown();
    // Compares the target of the camera, which is set at once, so no step is needed for the move
    // itself.
    EXPECT_EQ(drag->targetCamarePos, drag->townCameraPos);
    home->SetHomeFromTown();
    EXPECT_EQ(home->panelNum, 0);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(17));
    EXPECT_EQ(drag->targetCamarePos, drag->oriCameraPos) << "the camera heads back to the field";
}

struct NetworkCase {
    bool reachable, loggedIn, interactable;
};

class NetworkButtonsTest : public CtrHomeTest, public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(NetworkButtonsTest, OnlineButtonsNeedInternetAndLogin) {
    const NetworkCase& c = GetParam();
    auto* btn = canvas->Child("Online").Image().go()->AddComponent<ButtonBase>();
    home->listBtnNetwork.push_back(btn);
    home->hooks.isInternetReachable = [&] { return c.reachable; };
    home->hooks.isLoggedIn = [&] { return c.loggedIn; };
    // The button starts in the opposite of the expected state, so the check can pass only if
    // SetHome really writes the value.
    btn->interactable = !c.interactable;
    // The home panel is already open at this point; SetHome still brings the online buttons up to
    // date.
    home->SetHome();
    EXPECT_EQ(btn->interactable, c.interactable);
}

// Either condition failing alone disables the button; only both together enable it.
INSTANTIATE_TEST_SUITE_P(Reachability, NetworkButtonsTest,
                         ::testing::Values(NetworkCase{false, true, false}, NetworkCase{true, false, false},
                                           NetworkCase{true, true, true}));

TEST_F(CtrHomeTest, ASlideRunsFromMovePosToXZeroAndIsNotRestarted) {
    engine::RectTransform* rt = panels[6]->GetComponent<engine::RectTransform>();
    panels[6]->movePos = {-800, 40};
    home->Click_Panel(6);
    // The start position is set by the click itself, before any time has passed, so the panel is
    // not seen at its resting place first.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, -800);
    Step(0.15);
    float midway = rt->anchoredPosition().x;
    EXPECT_GT(midway, -800);
    EXPECT_LT(midway, 0);
    // A restarted slide would put x back to -800. The step of zero seconds lets a frame pass
    // without moving the slide, so x must be exactly where it was.
    panels[6]->Open();  // already shown: nothing
    Step(0.0);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, midway);
    // By now 0.35 s have passed since the click and the slide is over.
    Step(0.2);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 0);
    // Only x slides to zero; y keeps the 40 given in movePos.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 40);
}

TEST_F(CtrHomeTest, APanelWithoutMovePosOpensInPlace) {
    engine::RectTransform* rt = panels[2]->GetComponent<engine::RectTransform>();
    rt->SetAnchoredPosition({12, 34});
    home->Click_Panel(2);
    // Longer than a slide takes, so a slide started by mistake would have moved the panel by now.
    Step(0.5);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 12);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 34);
}

TEST_F(CtrHomeTest, AnIndexOutsideTheTableChangesNothing) {
    home->Click_Panel(4);
    // The table ends at 18, so 19 and -1 are the first indexes outside it. Neither may close the
    // open panel or change panelNum.
    home->Click_Panel(19);
    home->Click_Panel(-1);
    EXPECT_EQ(home->panelNum, 4);
    EXPECT_TRUE(Shown(4));
}

// A singleton whose wake-up asks for its own instance.
class SelfLookup : public Singleton<SelfLookup> {
  public:
    // Runs while Instance() is still making this very object. The lookup must find the component
    // at that point; otherwise it would make another one, whose wake-up would ask again.
    void Awake() override { seen = Instance(); }
    SelfLookup* seen = nullptr;
};

// The controller holder: found in the scene, made when there is none, and the error for two.
class SingletonTest : public enginetest::EngineTest {
  protected:
    // One test installs a listener that refers to its own local list. That list is gone when this
    // runs, so the listener is removed before the base tear-down can log anything.
    void TearDown() override {
        engine::Debug::SetListener(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(SingletonTest, MadeOnceWhenTheScenesHoldNone) {
    PlayManager* made = PlayManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "(Singleton) PlayManager");
    EXPECT_EQ(made->gameObject()->scene(), engine::SceneManager::PersistentScene());
    EXPECT_EQ(PlayManager::Instance(), made);
}

TEST_F(SingletonTest, TwoInTheScenesLogTheErrorAndKeepTheFirst) {
    std::vector<std::string> errors;
    engine::Debug::SetListener([&](engine::LogLevel level, std::string_view msg) {
        if (level == engine::LogLevel::Error) errors.emplace_back(msg);
    });
    auto* first = engine::GameObject::Create("A")->AddComponent<PlayManager>();
    engine::GameObject::Create("B")->AddComponent<PlayManager>();
    // The objects are counted in this first lookup, not when they are created, so one call gives
    // one error, and the first object is still returned.
    EXPECT_EQ(PlayManager::Instance(), first);
    // Fatal on a mismatch, because the next line reads the first message.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[Singleton] Something went really wrong"), std::string::npos);
    EXPECT_EQ(PlayManager::Instance(), first);
    EXPECT_EQ(errors.size(), 1u) << "the scenes are counted only while no instance is cached";
}

TEST_F(SingletonTest, ADestroyedInstanceIsLookedUpAgain) {
    auto* first = engine::GameObject::Create("A")->AddComponent<PlayManager>();
    EXPECT_EQ(PlayManager::Instance(), first);
    // The first lookup has cached the instance. Destroying its object must void that cache, or the
    // next lookup would return a dead pointer instead of finding the second one.
    engine::Destroy(first->gameObject());
    auto* second = engine::GameObject::Create("B")->AddComponent<PlayManager>();
    EXPECT_EQ(PlayManager::Instance(), second);
}

TEST_F(SingletonTest, AWakeUpThatAsksForItselfGetsItself) {
    SelfLookup* made = SelfLookup::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->seen, made);
}

TEST_F(SingletonTest, TheFirstControllerStaysTheInstanceTheLastIsCurrent) {
    auto* a = engine::GameObject::Create("A")->AddComponent<CtrHome>();
    // No step is run, so both registrations happen while the component is added. The static
    // instance is kept once set, whereas the current controller is overwritten by each new one.
    auto* b = engine::GameObject::Create("B")->AddComponent<CtrHome>();
    EXPECT_EQ(CtrBase::instance, a);
    EXPECT_EQ(PlayManager::Instance()->CurrentCtr.get(), b);
}

}  // namespace
