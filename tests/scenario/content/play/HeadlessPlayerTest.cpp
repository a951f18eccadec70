// Headless play: the autoplayer's battle lines, their repeatability under one seed, and a second run
// that continues the ladder from the saved record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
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
#include "engine/json/Json.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SaveStore.h"
#include "game/data/SaveManager.h"
#include "tests/engine/TempDirTest.h"

using namespace legion;

namespace {

class HeadlessPlayerTest : public engine::testing::TempDirTest {
  protected:
    // Boots over `dir` with `seed`, plays until `battles` results are printed (or a frame cap),
    // quits as the executable does, and returns the printed lines.
    std::vector<std::string> Play(const std::string& dir, uint32_t seed, int battles,
                                  HeadlessPlayer::Mode mode = HeadlessPlayer::Mode::Single,
                                  const std::function<void()>& eachFrame = {}) {
        std::filesystem::create_directories(dir);
        engine::Screen::SetSize(1920, 1080);
        engine::Input::Reset();
        engine::Random::InitState(seed);
        std::FILE* out = std::tmpfile();
        {
            engine::Engine eng;
            RegisterScenes(SceneSettings{dir});
            engine::SceneManager::LoadScene(kIntroScene);
            HeadlessPlayer player(out, "Commander", mode);
            for (int i = 0; i < 60 * 60 * 20 && player.battles() < battles && !player.finished(); ++i) {
                engine::Input::BeginFrame();
                eng.Tick();
                if (eachFrame) eachFrame();
                player.Step();
            }
            finished = player.finished();
            engine::Application::Quit();
            stage = SaveManager::instance ? SaveManager::instance->severData.curStage : -1;
            quests = SaveManager::instance ? SaveManager::instance->severData.questClearNumber : -1;
            rebirths = SaveManager::instance ? SaveManager::instance->severData.rebirthCount : -1;
            firstSlotKind = -2;
            if (SaveManager::instance && !SaveManager::instance->buildingIdx.empty() &&
                SaveManager::instance->buildingIdx[0].size() > 1)
                firstSlotKind = SaveManager::instance->buildingIdx[0][1];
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
    int stage = -1;          // the record's stage when the last run ended
    int quests = -1;         // the quests completed by then
    int rebirths = -1;       // and the rebirths
    int firstSlotKind = -2;  // the building kind on town 0's slot 1 (-1 empty, -2 no record)
    bool finished = false;
};

TEST_F(HeadlessPlayerTest, ANewPlayerWinsTheFirstStagesAndTheSameSeedRepeatsTheRun) {
    std::vector<std::string> first = Play(dir_ + "/a", 1, 2);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].rfind("battle 1: stage 1-1 win in ", 0), 0u) << first[0];
    EXPECT_NE(first[0].find("rewards: gold+"), std::string::npos) << first[0];
    EXPECT_EQ(first[1].rfind("battle 2: stage 1-2 ", 0), 0u) << first[1];
    EXPECT_EQ(Play(dir_ + "/b", 1, 2), first);
}

// A fresh installation: the roster's guided steps, the arrows, quest and mission payments on the way.
TEST_F(HeadlessPlayerTest, TenBattlesFromANewRecordPrintTenLinesTheSameForOneSeed) {
    std::vector<std::string> first = Play(dir_ + "/a", 3, 10);
    ASSERT_EQ(first.size(), 10u);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].rfind("battle " + std::to_string(i + 1) + ": stage ", 0), 0u) << first[i];
        EXPECT_NE(first[i].find(" in "), std::string::npos) << first[i];
    }
    EXPECT_GT(quests, 0) << "quests paid as they were reached";
    EXPECT_EQ(rebirths, 0);
    EXPECT_EQ(Play(dir_ + "/b", 3, 10), first);
}

// Every 10th battle is followed by a town visit: the new record's scrolls cover one building, which
// goes on the first free slot, and the player is back on the field for the next battle.
TEST_F(HeadlessPlayerTest, AfterTheTenthBattleThePlayerBuildsInTheTownAndPlaysOn) {
    std::vector<std::string> lines = Play(dir_, 3, 11);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[10].rfind("battle 11: stage ", 0), 0u) << lines[10];
    EXPECT_GT(firstSlotKind, 0) << "a kind built on slot 1";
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

TEST_F(HeadlessPlayerTest, EveryModePlaysItsBattlesAndTheSameSeedRepeatsThem) {
    const struct {
        HeadlessPlayer::Mode mode;
        const char* first;
    } cases[] = {{HeadlessPlayer::Mode::Arena, "battle 1: arena run 1 stage 1 "},
                 {HeadlessPlayer::Mode::Boss, "battle 1: boss 0 lv 1 "},
                 {HeadlessPlayer::Mode::Raid, "battle 1: raid 0 lv 1 "}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        std::string base = dir_ + "/" + std::to_string(n++);
        std::vector<std::string> lines = Play(base + "a", 1, 5, c.mode);
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0].rfind(c.first, 0), 0u) << lines[0];
        EXPECT_EQ(Play(base + "b", 1, 5, c.mode), lines);
    }
}

TEST_F(HeadlessPlayerTest, WithoutATicketTheArenaPlayerSaysSoAndIsDone) {
    auto noTickets = [] {
        if (SaveManager::instance) SaveManager::instance->severData.arenaScroll = 0;
    };
    std::vector<std::string> lines = Play(dir_, 1, 5, HeadlessPlayer::Mode::Arena, noTickets);
    EXPECT_TRUE(finished);
    EXPECT_EQ(lines, std::vector<std::string>{"arena: no ticket left\n"});
}

}  // namespace

// Items in the record (none of today's rewards give any): before its next battle the player merges
// four of a grade at the forge and puts the best free items on its placed heroes, and the quit's save
// shows who wears what.
TEST_F(HeadlessPlayerTest, SavedItemsAreMergedAndWornBeforeTheNextBattle) {
    Play(dir_, 3, 1);
    {
        engine::SaveStore store;
        ASSERT_TRUE(store.Open(dir_ + "/save.db"));
        // Six grade-C items of the sword family, levels 1 to 6.
        std::vector<ItemSaveStruct> items;
        for (int n = 0; n < 6; ++n)
            items.push_back({"ITEM" + std::to_string(n % 4), n, n + 1, 0, 0, 12, -1, 0, 0});
        store.SaveString(SaveManager::kKeyItemSaveList,
                         engine::json::Write(SaveManager::Serialization<ItemSaveStruct>(items)));
        store.SaveInt("es_curItemNum", 6);
    }
    std::vector<std::string> lines = Play(dir_, 3, 1);
    ASSERT_EQ(lines.size(), 1u);

    engine::SaveStore store;
    ASSERT_TRUE(store.Open(dir_ + "/save.db"));
    SaveManager::Serialization<ItemSaveStruct> items, none;
    SaveManager::Serialization<HeroSaveStruct> heroes;
    ASSERT_TRUE(engine::json::Read(store.LoadString(SaveManager::kKeyItemSaveList, ""), items));
    ASSERT_TRUE(engine::json::Read(store.LoadString(SaveManager::kKeyHeroSaveList, ""), heroes));
    // The best (number 5, level 6) rose to B; the three weakest went; the B and the two C left
    // are worn.
    std::vector<int> nums;
    for (const ItemSaveStruct& item : items.ToList()) nums.push_back(item.itemNum);
    EXPECT_EQ(nums, (std::vector<int>{3, 4, 5}));
    ASSERT_EQ(items.ToList().size(), 3u);
    EXPECT_EQ(items.ToList()[2].grade, 1);
    EXPECT_EQ(items.ToList()[2].lv, 6);
    int worn = 0;
    for (const ItemSaveStruct& item : items.ToList()) {
        if (item.equipedHeroKey < 0) continue;
        ++worn;
        auto wearer =
            std::find_if(heroes.ToList().begin(), heroes.ToList().end(),
                         [&](const HeroSaveStruct& h) { return h.heroKeyNum == item.equipedHeroKey; });
        ASSERT_NE(wearer, heroes.ToList().end());
        EXPECT_EQ(wearer->heroWeapon0, item.itemNum);
    }
    EXPECT_EQ(worn, 3);
}
