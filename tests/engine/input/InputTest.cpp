// Input per-frame flags and Application events (focus, pause, quit with owners and the loop stop).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "fixtures/EngineFixture.h"

using namespace engine;

namespace enginetest {
namespace {

// Feeds pointer, key and application events by hand and checks how long each one lasts and which
// listeners hear it. Input and Application are used through static calls, so the fixture resets
// both before and after each test; state left by one test would otherwise show in the next. Some
// tests move the frame on with Input::BeginFrame, others with whole engine steps and a probe
// component.
class InputTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        Application::Reset();
    }
    void TearDown() override {
        Application::Reset();
        Input::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(InputTest, PressAndReleaseLastOneFrame) {
    Input::SetPointerPosition({10, 20});
    Input::SetPointerButton(0, true);
    Input::AddText("a");
    Input::AddKey(KeyCode::Return);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_EQ(Input::inputString(), "a");
    // Starts the next frame: the down flag, the typed text and the key go, while the held button
    // and the pointer position stay.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));  // still held
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    Input::SetPointerButton(0, false);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{10, 20}));
    EXPECT_FALSE(Input::GetMouseButtonDown(7));  // unknown buttons are never pressed
}

// Records what the pointer flags read during each frame's Update.
class PointerProbe : public Behaviour {
  public:
    std::vector<std::string> frames;
    void Update() override {
        // The parts are joined, so the frame of a press reads "downheld", since the button already
        // counts as held, and the frame of a release reads just "up".
        frames.push_back(std::string(Input::GetMouseButtonDown(0) ? "down" : "") +
                         (Input::GetMouseButtonUp(0) ? "up" : "") + (Input::GetMouseButton(0) ? "held" : ""));
    }
};

TEST_F(InputTest, InputFedBetweenFramesIsSeenByTheNextFrameOnly) {
    auto* probe = GameObject::Create("Probe")->AddComponent<PointerProbe>();
    Step();
    Input::SetPointerButton(0, true);
    Step();
    Step();
    Input::SetPointerButton(0, false);
    Input::AddKey(KeyCode::Escape);
    Step();
    Step();
    // One entry for each of the five steps: before the press, press, hold, release, and after it.
    EXPECT_EQ(probe->frames, (std::vector<std::string>{"", "downheld", "held", "up", ""}));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(InputTest, ApplicationEventsReachListenersInOrder) {
    std::vector<std::string> log;
    Application::AddFocusListener([&](bool f) { log.push_back(f ? "focus" : "blur"); });
    int pauseId = Application::AddPauseListener([&](bool p) { log.push_back(p ? "pause" : "resume"); });
    GameObject* owner = GameObject::Create("SaveManager");
    Application::AddQuitListener([&] { log.push_back("quit"); }, owner);
    Application::AddQuitListener([&] { log.push_back("quit2"); });
    Application::NotifyFocus(false);
    Application::NotifyPause(true);
    // Removed between pause and resume, so "resume" must be absent from the log.
    Application::RemoveListener(pauseId);
    Application::NotifyPause(false);
    EXPECT_FALSE(Application::isFocused());
    Application::Quit();
    Application::Quit();  // quit listeners run once
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "quit", "quit2"}));
    EXPECT_TRUE(eng->quitRequested());
}

TEST_F(InputTest, ListenerOfADestroyedOwnerIsSkipped) {
    int calls = 0;
    GameObject* owner = GameObject::Create("Panel");
    Application::AddFocusListener([&](bool) { ++calls; }, owner);
    // No step follows, so the listener has to be skipped as soon as Destroy is called, not at the
    // end of the frame.
    Destroy(owner);
    Application::NotifyFocus(false);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace enginetest
