// Headless play: the autoplayer's battle lines, their repeatability under one seed, and a second run
// that continues the ladder from the saved record.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/play/HeadlessPlayer.h"
#include "content/scenes/Scenes.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Application.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "game/data/SaveManager.h"
#include "tests/engine/TempDirTest.h"

namespace {

class HeadlessPlayerTest : public engine::testing::TempDirTest {
  protected:
    // Boots over `dir` with `seed`, plays until `battles` results are printed (or a frame cap),
    // quits as the executable does, and returns the printed lines.
    std::vector<std::string> Play(const std::string& dir, uint32_t seed, int battles) {
        std::filesystem::create_directories(dir);
        engine::Screen::SetSize(1920, 1080);
        engine::Input::Reset();
        engine::Random::InitState(seed);
        std::FILE* out = std::tmpfile();
        {
            engine::Engine eng;
            RegisterScenes(SceneSettings{dir});
            engine::SceneManager::LoadScene(kIntroScene);
            HeadlessPlayer player(out);
            for (int i = 0; i < 60 * 60 * 20 && player.battles() < battles; ++i) {
                engine::Input::BeginFrame();
                eng.Tick();
                player.Step();
            }
            engine::Application::Quit();
            stage = SaveManager::instance ? SaveManager::instance->severData.curStage : -1;
        }
        engine::SceneManager::ClearRegistry();
        engine::Prefabs::Clear();
        engine::PlayerPrefs::Close();
        engine::Application::Reset();
        std::vector<std::string> lines;
        std::rewind(out);
        char buf[512];
        while (std::fgets(buf, sizeof buf, out)) lines.emplace_back(buf);
        std::fclose(out);
        return lines;
    }
    int stage = -1;  // the record's stage when the last run ended
};

TEST_F(HeadlessPlayerTest, ANewPlayerWinsTheFirstStagesAndTheSameSeedRepeatsTheRun) {
    std::vector<std::string> first = Play(dir_ + "/a", 1, 2);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].rfind("battle 1: stage 1-1 win in ", 0), 0u) << first[0];
    EXPECT_NE(first[0].find("rewards: gold+"), std::string::npos) << first[0];
    EXPECT_EQ(first[1].rfind("battle 2: stage 1-2 ", 0), 0u) << first[1];
    EXPECT_EQ(Play(dir_ + "/b", 1, 2), first);
}

TEST_F(HeadlessPlayerTest, ASecondRunContinuesFromTheSavedStage) {
    Play(dir_, 7, 1);
    int saved = stage;
    ASSERT_GT(saved, 0) << "the first stage is won";
    std::vector<std::string> next = Play(dir_, 7, 1);
    ASSERT_EQ(next.size(), 1u);
    std::string expected = "stage 1-" + std::to_string(saved + 1) + " ";
    EXPECT_NE(next[0].find(expected), std::string::npos) << next[0];
}

}  // namespace
