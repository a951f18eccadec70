// Window mode under a real X display: the window opens, draws, and turns mouse events into taps.
// Without a display the test re-runs itself under xvfb-run when that exists, and skips otherwise.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/Application.h"
#include "fixtures/UiFixture.h"
#include "render/Frontend.h"

extern char** environ;

using namespace engine;

namespace enginetest {
namespace {

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

std::string FindXvfbRun() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        std::string p = std::string(dir) + "/xvfb-run";
        if (::access(p.c_str(), X_OK) == 0) return p;
    }
    return {};
}

// Runs this test program again under xvfb-run (no shell), for this test only; returns its exit code.
int RerunUnderXvfb(const std::string& xvfb) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {
        xvfb, "-a", "-s", "-screen 0 1280x1024x24", self, "--gtest_filter=WindowTest.*"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::setenv("LEGION_WINDOW_TEST_CHILD", "1", 1);
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, xvfb.c_str(), nullptr, nullptr, argv.data(), environ);
    ::unsetenv("LEGION_WINDOW_TEST_CHILD");
    if (rc != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class WindowTest : public UiTest {};

TEST_F(WindowTest, OpensDrawsAndTakesClicks) {
    if (!HaveDisplay()) {
        if (std::getenv("LEGION_WINDOW_TEST_CHILD")) GTEST_FAIL() << "xvfb-run gave no DISPLAY";
        std::string xvfb = FindXvfbRun();
        if (xvfb.empty()) GTEST_SKIP() << "no DISPLAY and no xvfb-run: the window test needs an X server";
        ASSERT_EQ(RerunUnderXvfb(xvfb), 0) << "the window test failed under xvfb-run";
        return;
    }
    render::Frontend fe;
    if (!fe.OpenWindow(320, 240, "legion window test")) GTEST_SKIP() << "the display refused a window";
    EXPECT_TRUE(fe.isWindow());
    int clicks = 0;
    canvas->Child("Bg").Stretch().Image(Color::red()).Button([&] { ++clicks; });
    fe.Run(*eng, 3);
    EXPECT_EQ(Screen::width(), fe.width());
    render::FrameImage img = fe.ReadPixels();
    ASSERT_GT(img.width, 0);
    Color c = img.At(img.width / 2, img.height / 2);
    EXPECT_GT(c.r, 0.9f);
    EXPECT_LT(c.g, 0.1f);

    // A mouse press and release in the window become a tap on the button.
    using E = render::Frontend::SystemEvent;
    fe.PostSystemEvent(E::MouseMove, 100, 100);
    fe.PostSystemEvent(E::MouseDown, 100, 100);
    fe.PostSystemEvent(E::MouseUp, 100, 100);
    fe.Run(*eng, 1);
    EXPECT_EQ(clicks, 1);

    // Closing the window runs the quit listeners and stops the loop.
    bool quit = false;
    Application::Reset();
    Application::AddQuitListener([&] { quit = true; });
    fe.PostSystemEvent(E::Quit);
    fe.Run(*eng, 100);
    EXPECT_TRUE(quit);
    EXPECT_TRUE(eng->quitRequested());
    Application::Reset();
}

}  // namespace
}  // namespace enginetest
