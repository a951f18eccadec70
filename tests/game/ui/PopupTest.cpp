// Generic popups: the give-up confirmation through taps, the message popup's reward text, the sell
// confirmation's binding, the arena notes and the speed offer's advertisement button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Application.h"
#include "engine/text/Localize.h"
#include "fixtures/UiFixture.h"
#include "game/data/SaveManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/online/AdmobController.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupMsg.h"
#include "game/ui/PopupOkCancle.h"
#include "game/ui/PopupPanel.h"
#include "game/ui/PopupSpeedPanel.h"

using namespace legion;

namespace {

using engine::UiBuilder;

// Shared helpers for the popup tests: a hidden full-canvas popup, buttons with a tappable image,
// and taps sent through the event system, so a test runs the button's real listeners.
class PopupTest : public enginetest::UiTest {
  protected:
    // Application state is static and outlives the scene, so it is reset once the scene is gone.
    void TearDown() override {
        UiTest::TearDown();
        engine::Application::Reset();
    }
    // A full-canvas popup, inactive, with a backdrop that takes taps.
    UiBuilder Popup(const std::string& name) {
        UiBuilder p = canvas->Child(name);
        // Starts hidden, so a later active state proves that the code under test opened it.
        p.Stretch().Image(engine::Color{0, 0, 0, 0.5f}).Active(false);
        return p;
    }
    // The position is relative to the parent popup. Tests with two buttons set them 400 apart at a
    // width of 240, so a tap cannot land on the wrong one.
    ButtonBase* AddButton(UiBuilder& parent, const std::string& name, engine::Vec2 at) {
        UiBuilder b = parent.Child(name).At(at).Size({240, 90}).Image();
        auto* btn = b.go()->AddComponent<ButtonBase>();
        btn->targetGraphic = b.Get<engine::Image>();
        return btn;
    }
    // Returns whether the click was delivered. Tests assert on it, so that a covered or inactive
    // button fails there and not in a later check.
    bool Tap(engine::Component* c) { return events->InjectClickOn(c->gameObject()); }
};

// The exit confirmation over a battle in play; the lose panel is a plain object.
class ExitPopupTest : public PopupTest {
  protected:
    // The lose panel becoming active is how these tests recognise a give-up. The game state is
    // left as created, so a test that needs a running battle sets PLAY itself.
    void SetUp() override {
        PopupTest::SetUp();
        game = engine::GameObject::Create("ZRGameManager")->AddComponent<ZRGameManager>();
        losePanel = engine::GameObject::Create("PanelLose");
        losePanel->SetActive(false);
        game->panelPlayerLose = losePanel;
        UiBuilder p = Popup("PopupPanel");
        popup = p.go()->AddComponent<PopupPanel>();
        popup->desc = p.Child("Desc").Label("").Get<engine::Text>();
        // btn1 is the cancel button and btn2 the confirm button. The manager binds their actions
        // when it opens the popup; nothing is bound here.
        popup->btn1 = AddButton(p, "Cancel", {-200, -200});
        popup->btn2 = AddButton(p, "Ok", {200, -200});
        manager = engine::GameObject::Create("PopupManager")->AddComponent<PopupManager>();
        manager->popupPanel = popup;
    }
    ZRGameManager* game = nullptr;
    engine::GameObject* losePanel = nullptr;
    PopupPanel* popup = nullptr;
    PopupManager* manager = nullptr;
};

// Each opening has to replace the confirm button's listeners. If they piled up, three openings
// would leave 6 instead of 2, and one tap would give up the battle several times.
TEST_F(ExitPopupTest, RepeatedOpeningsThenConfirmGiveUpOnceAndClose) {
    game->gameState = ZRGameManager::GAME_STATE_PLAY;
    for (int i = 0; i < 3; ++i) manager->OpenExitPanel();
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->btn2->onClick.listenerCount(), 2);
    ASSERT_TRUE(Tap(popup->btn2.get()));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(losePanel->activeSelf());
    EXPECT_NE(game->gameState, ZRGameManager::GAME_STATE_PLAY);
}

// The popup is opened during play, so a cancel that also gave up would show both in the lose panel
// and in the changed state.
TEST_F(ExitPopupTest, CancelOnlyCloses) {
    game->gameState = ZRGameManager::GAME_STATE_PLAY;
    manager->OpenExitPanel();
    ASSERT_TRUE(Tap(popup->btn1.get()));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(losePanel->activeSelf());
    EXPECT_EQ(game->gameState, ZRGameManager::GAME_STATE_PLAY);
}

// The state is never set to PLAY here, so confirming has no battle to give up and the lose panel
// stays hidden.
TEST_F(ExitPopupTest, OutsideABattleConfirmOnlyCloses) {
    manager->OpenExitPanel();
    ASSERT_TRUE(Tap(popup->btn2.get()));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(losePanel->activeSelf());
}

// Checks the term on the Localize component and not the shown text, so the test holds in whatever
// language is loaded and without a text table.
TEST_F(ExitPopupTest, TheQuestionIsTheExitTerm) {
    manager->OpenExitPanel();
    auto* loc = popup->desc->GetComponent<engine::Localize>();
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(loc->term(), "ExitDesc");
}

// In arena mode the same call opens a different popup, and the usual confirmation must stay
// closed. The note's text is the current stage, 7 here.
TEST_F(ExitPopupTest, InArenaModeTheExitButtonShowsTheArenaNote) {
    UiBuilder note = Popup("ArenaExit");
    auto* msg = note.go()->AddComponent<PopupMsg>();
    msg->rewardText = note.Child("Reward").Label("").Get<engine::Text>();
    // The arena manager is only created and never handed to the popup, which has to find it by
    // itself.
    engine::GameObject::Create("Arena")->AddComponent<ArenaModeManager>()->curStage = 7;
    manager->arenaModeExitPanel = msg;
    game->isArenaMode = true;
    manager->OpenExitPanel();
    EXPECT_TRUE(msg->gameObject()->activeSelf());
    EXPECT_EQ(msg->rewardText->text, "7");
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

// A message popup with every part laid out, and a record.
class MessagePopupTest : public PopupTest {
  protected:
    // The save manager is created before the popup, since the ticket and review tests go through
    // its record.
    void SetUp() override {
        PopupTest::SetUp();
        save = engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        UiBuilder p = Popup("PopupMsg");
        msg = p.go()->AddComponent<PopupMsg>();
        msg->infoName = p.Child("Name").Label("").Get<engine::Text>();
        msg->infoDesc = p.Child("Desc").Label("").Get<engine::Text>();
        msg->infoImg = p.Child("Img").Image().Get<engine::Image>();
        msg->goldImg = p.Child("GoldImg").Image().Get<engine::Image>();
        msg->rewardText = p.Child("Reward").Label("").Get<engine::Text>();
        msg->btn = AddButton(p, "Btn", {0, -300});
        // The picture expected when a caller passes no sprite.
        msg->noneImg =
            engine::Sprites::Generate("TestNone", engine::SpriteShape::Square, engine::Color::white());
    }
    SaveManager* save = nullptr;
    PopupMsg* msg = nullptr;
};

// One row of the reward table: the amount passed in, then the description, the reward text and the
// gold icon's visibility expected for it.
struct RewardCase {
    int golds;
    const char* desc;
    const char* reward;
    bool icon;
};

class MessageRewardTest : public MessagePopupTest, public ::testing::WithParamInterface<RewardCase> {};

// With 150 the {0} becomes 150, the reward reads "x150" and the gold icon shows. With 0 the
// description keeps its raw {0}, the reward text is empty and the icon is hidden. Both cases pass
// no sprite, so the picture is the fallback.
TEST_P(MessageRewardTest, RewardTextAndPlaceholderFollowTheAmount) {
    const RewardCase& c = GetParam();
    msg->OpenPanel("Reward", "You got {0} gold", nullptr, "", c.golds);
    EXPECT_TRUE(msg->gameObject()->activeSelf());
    EXPECT_EQ(msg->infoName->text, "Reward");
    EXPECT_EQ(msg->infoDesc->text, c.desc);
    EXPECT_EQ(msg->rewardText->text, c.reward);
    EXPECT_EQ(msg->goldImg->gameObject()->activeSelf(), c.icon);
    EXPECT_EQ(msg->infoImg->sprite, msg->noneImg);
}

INSTANTIATE_TEST_SUITE_P(Amounts, MessageRewardTest,
                         ::testing::Values(RewardCase{0, "You got {0} gold", "", false},
                                           RewardCase{150, "You got 150 gold", "x150", true}));

// The count is shown even at 0, but the button can be pressed only with at least one ticket. The
// second opening must turn on again the button that the first turned off.
TEST_F(MessagePopupTest, ArenaEntryNeedsATicket) {
    save->severData.arenaScroll = 0;
    msg->OpenArenaMode();
    EXPECT_EQ(msg->rewardText->text, "x0");
    EXPECT_FALSE(msg->btn->interactable);
    msg->ClosePanel();
    save->severData.arenaScroll = 3;
    msg->OpenArenaMode();
    EXPECT_EQ(msg->rewardText->text, "x3");
    EXPECT_TRUE(msg->btn->interactable);
}

// One tap has three effects: the review mark is set, the gems go from 10 to 40 and the popup
// closes.
TEST_F(MessagePopupTest, ReviewGrantsThirtyGemsOnceMarkedAndCloses) {
    save->severData.gem = 10;
    msg->Open();
    // Opening the popup this way does not bind the review action here, so the test adds it to the
    // button itself.
    msg->btn->onClick.AddListener([this] { msg->Review(); });
    ASSERT_TRUE(Tap(msg->btn.get()));
    EXPECT_TRUE(save->severData.isReview);
    EXPECT_EQ(save->severData.gem, 40);
    EXPECT_FALSE(msg->gameObject()->activeSelf());
}

// Cancelling item 41 sells nothing. Then 41 and 42 are opened without a close in between, and the
// single tap must sell only 42. A listener left over from either opening of 41 would add 41 to the
// list.
TEST_F(PopupTest, SellConfirmSellsTheItemOnceThenCloses) {
    UiBuilder p = Popup("PopupOkCancle");
    auto* sell = p.go()->AddComponent<PopupOkCancle>();
    sell->okBtn = AddButton(p, "Ok", {200, -200});
    ButtonBase* cancel = AddButton(p, "Cancel", {-200, -200});
    cancel->onClick.AddListener([sell] { sell->ClosePanel(); });
    std::vector<int> sold;
    // The hook stands in for the forge panel and records the index it is given, so both the item
    // and the number of sales can be checked.
    sell->hooks.forgePanelOnSell = [&](int idx) { sold.push_back(idx); };

    sell->OpenPanel("Sell", "Do you want to sell equipment?", nullptr, 41);
    ASSERT_TRUE(Tap(cancel));
    EXPECT_TRUE(sold.empty());
    sell->OpenPanel("Sell", "Do you want to sell equipment?", nullptr, 41);
    sell->OpenPanel("Sell", "Do you want to sell equipment?", nullptr, 42);
    ASSERT_TRUE(Tap(sell->okBtn.get()));
    EXPECT_EQ(sold, std::vector<int>{42});
    EXPECT_FALSE(sell->gameObject()->activeSelf());
}

// An advertisement whose loaded state the test sets.
class SetAd final : public engine::RewardedAd {
  public:
    // Keeps a pointer to the test's flag and not a copy, so a change made after construction is
    // seen at the next query. The flag has to live as long as the advertisement is asked.
    explicit SetAd(const bool* loaded) : loaded_(loaded) {}
    bool IsLoaded() const override { return *loaded_; }
    // Does nothing, because these tests look only at whether the button is visible.
    void Show() override {}

  private:
    const bool* loaded_;
};

// Goes through the button's states in turn: hidden stays hidden while nothing is loaded, shown is
// taken away, loaded brings it back, and without a service it goes again. InitPanel must set the
// visibility both ways, since the button keeps its state between showings.
TEST_F(PopupTest, SpeedOfferShowsTheAdButtonOnlyWhenLoaded) {
    UiBuilder p = Popup("PopupSpeedPanel");
    auto* speed = p.go()->AddComponent<PopupSpeedPanel>();
    speed->adBtn = AddButton(p, "Ad", {0, 0});
    bool loaded = false;
    auto* admob = p.go()->AddComponent<AdmobController>();
    admob->rewardedAd = std::make_unique<SetAd>(&loaded);
    speed->admobController = admob;
    speed->adBtn->gameObject()->SetActive(false);
    speed->InitPanel();
    EXPECT_FALSE(speed->adBtn->gameObject()->activeSelf());
    speed->adBtn->gameObject()->SetActive(true);
    speed->InitPanel();
    EXPECT_FALSE(speed->adBtn->gameObject()->activeSelf()) << "not loaded: an earlier showing's button goes";
    loaded = true;
    speed->InitPanel();
    EXPECT_TRUE(speed->adBtn->gameObject()->activeSelf());
    speed->admobController = nullptr;
    speed->InitPanel();
    EXPECT_FALSE(speed->adBtn->gameObject()->activeSelf()) << "no advertisement service: no button";
}

// InitPanel is not called here: activating the popup must refresh the button by itself. The button
// starts hidden with an advertisement loaded, so it can become visible only through that refresh.
TEST_F(PopupTest, ShowingTheSpeedOfferRefreshesItsAdButton) {
    UiBuilder p = Popup("PopupSpeedPanel");
    auto* speed = p.go()->AddComponent<PopupSpeedPanel>();
    speed->adBtn = AddButton(p, "Ad", {0, 0});
    speed->adBtn->gameObject()->SetActive(false);
    bool loaded = true;
    auto* admob = p.go()->AddComponent<AdmobController>();
    admob->rewardedAd = std::make_unique<SetAd>(&loaded);
    speed->admobController = admob;
    speed->gameObject()->SetActive(true);  // how the speed buttons open it
    EXPECT_TRUE(speed->adBtn->gameObject()->activeSelf());
}

}  // namespace
