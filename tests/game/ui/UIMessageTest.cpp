// UIMessage: toast slots and their real-time timeline, dropping, colours, and the announcement panel.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/text/Localize.h"
#include "engine/visual/Sprite.h"
#include "tests/game/ui/MessageFixture.h"

using namespace legion;

namespace {

using uitest::MessageTest;

// The sprite's name is what the tests compare, to tell that the posted icon reached the image.
std::shared_ptr<engine::Sprite> AnIcon() {
    return engine::Sprites::Generate("TestIcon", engine::SpriteShape::Circle, engine::Color::white());
}

// Slot 0 is the layout's own message object, not a copy of it, so it must be hidden and renamed
// like the rest.
TEST_F(MessageTest, SlotsAreBuiltAtFirstActivationAndStartFree) {
    Step();
    ASSERT_EQ(msg->msgList.size(), 10u);
    EXPECT_EQ(UIMessage::instance, msg);
    EXPECT_EQ(Slot(0).rootObj.get(), msg->messageObj.get());
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(Slot(i).rootObj->activeSelf()) << i;
        EXPECT_FALSE(Slot(i).canvasG->interactable) << i;
        EXPECT_EQ(Slot(i).rootObj->name, "Message" + std::to_string(i));
    }
    // With every slot free the search returns the lowest index.
    EXPECT_EQ(msg->GetUnusedTextIndex(), 0);
}

// No frame has run when the toast is posted, so posting has to build the slots itself. The frame
// that follows must neither build them again nor hide the toast already showing.
TEST_F(MessageTest, ToastPostedBeforeTheFirstFrameIsShown) {
    UIMessage::DisplayMessage("early", nullptr, false);
    ASSERT_EQ(msg->msgList.size(), 10u);
    EXPECT_TRUE(Slot(0).rootObj->activeSelf());
    EXPECT_EQ(Slot(0).label->text, "early");
    Step();
    EXPECT_TRUE(Slot(0).rootObj->activeSelf());
}

// The timeline is the same on the real clock whatever the game speed.
class ToastTimeline : public MessageTest, public ::testing::WithParamInterface<float> {};

// The durations passed to Run add up on the real clock, and the trailing comments give the running
// total since the post. The same checks must hold at each game speed, including a paused game.
TEST_P(ToastTimeline, FadesZoomsHoldsAndFrees) {
    Step();
    engine::Time::SetTimeScale(GetParam());
    UIMessage::DisplayMessage("Gold +100", nullptr, false);
    // The reference points into msgList, so it is taken only after the first frame has built the
    // slots.
    const UIMessage::UIMsgItem& s = Slot(0);
    engine::Transform* t = s.rootObj->transform();
    EXPECT_TRUE(s.rootObj->activeSelf());
    EXPECT_FLOAT_EQ(s.canvasG->alpha, 0.0f);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);

    // The zoom is linear up to its peak: 1 + 0.15 / 2 = 1.075. The alpha is only bracketed, since
    // this point lies inside the fade-in.
    Run(0.05);  // half way into the fade-in and the zoom
    EXPECT_GT(s.canvasG->alpha, 0.2f);
    EXPECT_LT(s.canvasG->alpha, 0.8f);
    EXPECT_NEAR(t->localScale().x, 1.075f, 0.01f);
    Run(0.05);  // 0.1 s: fully zoomed
    EXPECT_NEAR(t->localScale().x, 1.15f, 1e-5f);
    Run(0.1);  // 0.2 s: opaque, on the way back
    EXPECT_FLOAT_EQ(s.canvasG->alpha, 1.0f);
    EXPECT_GT(t->localScale().x, 1.0f);
    EXPECT_LT(t->localScale().x, 1.15f);
    // Compared exactly, not within a tolerance, so that a reused slot cannot gather a small scale
    // error from one toast to the next.
    Run(0.2);  // 0.4 s: back at the rest scale exactly
    EXPECT_EQ(t->localScale().x, 1.0f);
    EXPECT_EQ(t->localScale().y, 1.0f);

    Run(3.9);  // 4.3 s: still held
    EXPECT_TRUE(s.rootObj->activeSelf());
    EXPECT_FLOAT_EQ(s.canvasG->alpha, 1.0f);
    // Half alpha at 4.85 s places the start of the fade-out at 4.35 s and its end at 5.35 s, so
    // the last check at 5.45 s has 0.1 s to spare.
    Run(0.55);  // 4.85 s: half way through the 1 s fade-out
    EXPECT_NEAR(s.canvasG->alpha, 0.5f, 0.05f);
    EXPECT_TRUE(s.rootObj->activeSelf());
    Run(0.6);  // 5.45 s: gone, the slot is free again
    EXPECT_FALSE(s.rootObj->activeSelf());
    EXPECT_EQ(msg->GetUnusedTextIndex(), 0);
}

// Normal speed, a paused game and a faster one.
INSTANTIATE_TEST_SUITE_P(GameSpeeds, ToastTimeline, ::testing::Values(1.0f, 0.0f, 1.8f));

// All eleven are posted with no time passing between them, so no slot can free itself and T10
// finds none. Only T3 is marked important, which shows that the colour belongs to one toast.
TEST_F(MessageTest, TenToastsFillTheSlotsInOrderAndTheEleventhIsDropped) {
    Step();
    for (int i = 0; i < 11; ++i) UIMessage::DisplayMessage("T" + std::to_string(i), nullptr, i == 3);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(Slot(i).rootObj->activeSelf()) << i;
        EXPECT_EQ(Slot(i).label->text, "T" + std::to_string(i));
        EXPECT_EQ(Slot(i).label->color, i == 3 ? UIMessage::kImportantColor : engine::Color::white()) << i;
    }
    // When nothing is free the result equals the slot count, 10, which is not a valid index; a
    // caller must test for it before using it.
    EXPECT_EQ(msg->GetUnusedTextIndex(), 10);
    // The latest toast is drawn in front of the others.
    EXPECT_EQ(Slot(9).rootObj->transform()->GetSiblingIndex(), msg->transform()->childCount() - 1);

    // The ten toasts started together, so one wait frees them all. The next post takes slot 0
    // again with its new text, and the search moves on to 1.
    Run(5.45);
    EXPECT_EQ(msg->GetUnusedTextIndex(), 0);
    UIMessage::DisplayMessage("again", nullptr, false);
    EXPECT_EQ(Slot(0).label->text, "again");
    EXPECT_EQ(msg->GetUnusedTextIndex(), 1);
}

TEST_F(MessageTest, ImportantColourAndIconFollowEachToast) {
    Step();
    UIMessage::DisplayMessage("with icon", AnIcon(), true);
    UIMessage::DisplayMessage("plain", nullptr, false);
    // The components are written out here, so a change to the important colour's value is noticed.
    EXPECT_EQ(Slot(0).label->color, (engine::Color{0.9f, 0.9f, 0.2f, 1.0f}));
    EXPECT_TRUE(Slot(0).image->gameObject()->activeSelf());
    EXPECT_EQ(Slot(0).image->sprite->name, "TestIcon");
    EXPECT_EQ(Slot(1).label->color, engine::Color::white());
    // A toast without an icon hides the image object itself, so a sprite left from an earlier
    // toast in that slot could not show.
    EXPECT_FALSE(Slot(1).image->gameObject()->activeSelf());
    // The label gets the per-language font term; the text itself is the caller's.
    auto* loc = Slot(0).label->GetComponent<engine::Localize>();
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(loc->secondaryTerm(), "Mat_eng");
    EXPECT_EQ(Slot(0).label->text, "with icon");
}

// Nothing runs between the posts and the check, so the slots must be freed inside the call,
// without a fade-out.
TEST_F(MessageTest, StartRoundFreesEverySlotAtOnce) {
    Step();
    for (int i = 0; i < 4; ++i) UIMessage::DisplayMessage("x", nullptr, false);
    msg->StartRound();
    EXPECT_EQ(msg->GetUnusedTextIndex(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Slot(i).rootObj->activeSelf());
}

TEST_F(MessageTest, AToastInAFreedSlotKeepsItsOwnTimeline) {
    Step();
    UIMessage::DisplayMessage("old", nullptr, false);
    Run(1.0);
    msg->StartRound();
    UIMessage::DisplayMessage("new", nullptr, false);
    ASSERT_EQ(Slot(0).label->text, "new");
    // The old toast would start fading at 4.35 s, which is 3.35 s after the new one was posted at
    // 1.0 s. At 4.2 s the new one is still held, so a leftover timeline on the slot would show as
    // an alpha below 1.
    Run(4.2);  // the old toast's fade-out would have begun 3.35 s after the new one
    EXPECT_TRUE(Slot(0).rootObj->activeSelf());
    EXPECT_FLOAT_EQ(Slot(0).canvasG->alpha, 1.0f);
    EXPECT_EQ(Slot(0).rootObj->transform()->localScale().x, 1.0f);
    // 4.2 + 1.25 = 5.45 s after the new post, just past its own end at 5.35 s.
    Run(1.25);
    EXPECT_FALSE(Slot(0).rootObj->activeSelf());
}

TEST_F(MessageTest, PanelShowsFadesInHoldsThreeGameSecondsAndFadesOut) {
    Step();
    UIMessage::DisplayPanel("Quest complete", "Gold +500", AnIcon(), true);
    EXPECT_TRUE(msg->panel->activeSelf());
    EXPECT_EQ(msg->panelName->text, "Quest complete");
    EXPECT_EQ(msg->panelDesc->text, "Gold +500");
    EXPECT_EQ(msg->panelImg->sprite->name, "TestIcon");
    Run(0.2);
    EXPECT_FLOAT_EQ(PanelAlpha(), 1.0f);
    // The fade-out starts at 3 s and takes 1 s, so 3.5 s is its middle and 4.1 s is just past its
    // end.
    Run(3.3);  // 3.5 s
    EXPECT_NEAR(PanelAlpha(), 0.5f, 0.05f);
    Run(0.6);  // 4.1 s
    EXPECT_FALSE(msg->panel->activeSelf());
}

TEST_F(MessageTest, SecondPanelRestartsWithTheLatestTexts) {
    Step();
    UIMessage::DisplayPanel("First", "one", nullptr, false);
    Run(2.0);
    UIMessage::DisplayPanel("Second", "two", AnIcon(), false);
    EXPECT_EQ(msg->panelName->text, "Second");
    EXPECT_EQ(msg->panelDesc->text, "two");
    // This is 2.5 s after the second post, still within its hold. The next wait brings it to 3.5
    // s, the middle of its fade-out.
    Run(2.5);  // 4.5 s: the first would be gone by now
    EXPECT_TRUE(msg->panel->activeSelf());
    EXPECT_FLOAT_EQ(PanelAlpha(), 1.0f);
    Run(1.0);  // 5.5 s: the second's own fade-out
    EXPECT_NEAR(PanelAlpha(), 0.5f, 0.05f);
    Run(0.6);
    EXPECT_FALSE(msg->panel->activeSelf());
}

TEST_F(MessageTest, PanelPostedDuringAFadeOutCancelsIt) {
    Step();
    UIMessage::DisplayPanel("First", "one", nullptr, false);
    // Stops in the middle of the first fade-out; the assertion makes sure of that before the
    // second panel is posted.
    Run(3.5);
    ASSERT_LT(PanelAlpha(), 1.0f);
    UIMessage::DisplayPanel("Second", "two", nullptr, false);
    // The first panel would have been hidden at 4.0 s, and this wait reaches 4.2 s. Full alpha
    // shows that the new panel also undid the partial fade.
    Run(0.7);  // past the moment the first fade-out would have hidden the panel
    EXPECT_TRUE(msg->panel->activeSelf());
    EXPECT_FLOAT_EQ(PanelAlpha(), 1.0f);
    EXPECT_EQ(msg->panelName->text, "Second");
}

TEST_F(MessageTest, PanelHoldFollowsTheGameClock) {
    struct Case {
        float timeScale;
        double realSeconds;
        bool shown;
    };
    // At speed 2 the 3 s hold lasts 1.5 real seconds: 1.4 is still inside it, and 2.6 is past the
    // hold and a 1 s fade. At speed 0 the hold does not end, even after 10 s.
    const Case cases[] = {{2.0f, 1.4, true}, {2.0f, 2.6, false}, {0.0f, 10.0, true}, {1.0f, 2.9, true}};
    for (const Case& c : cases) {
        engine::Time::SetTimeScale(c.timeScale);
        UIMessage::DisplayPanel("A", "a", nullptr, false);
        Run(c.realSeconds);
        EXPECT_EQ(msg->panel->activeSelf(), c.shown) << c.timeScale << " at " << c.realSeconds;
        if (c.shown) {
            EXPECT_FLOAT_EQ(PanelAlpha(), 1.0f) << c.timeScale;
        }
        // The speed must be restored before waiting, because the hold of a panel posted at speed 0
        // would otherwise not run out and would reach into the next case.
        engine::Time::SetTimeScale(1.0f);
        Run(5.0);  // let it end before the next case
    }
}

TEST_F(MessageTest, MainTextShowsAndHides) {
    Step();
    msg->SetMainText("Round 3");
    EXPECT_TRUE(msg->MainText->gameObject()->activeSelf());
    EXPECT_EQ(msg->MainText->text, "Round 3");
    // By half a second the text must have settled at its rest scale.
    Run(0.5);
    EXPECT_FLOAT_EQ(msg->MainText->transform()->localScale().x, 1.0f);
    msg->OffMainText();
    EXPECT_FALSE(msg->MainText->gameObject()->activeSelf());
}

TEST_F(MessageTest, PostingAfterTheLayerIsDestroyedDoesNothing) {
    Step();
    engine::Destroy(msg->gameObject());
    // The instance must be cleared by the destroy call itself, as no frame has run yet. Both posts
    // then find no layer and have to return quietly.
    EXPECT_EQ(UIMessage::instance, nullptr);
    UIMessage::DisplayMessage("lost", nullptr, false);
    UIMessage::DisplayPanel("lost", "lost", nullptr, false);
    Step();
}

}  // namespace
