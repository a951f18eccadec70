// Damaged records as a returning player meets them: the game starts, the save is copied aside before
// the first save overwrites it, the values are clamped, the log names the fault and a toast tells.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/store/SaveStore.h"
#include "engine/text/Localization.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroInfo.h"
#include "game/data/RecordBounds.h"
#include "game/ui/UIMessage.h"
#include "tests/engine/ReadOnlyDir.h"
#include "tests/engine/SaveFileProbe.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

using namespace legion;

namespace {

namespace fs = std::filesystem;
using playtest::PlayFixture;

// Damages a known good save in one way at a time, starts the game on it and checks what the player
// gets. WriteRecord lays down the good record, SQL or a file helper spoils it, and Boot loads the
// result. The tests then compare the live values, the log, the toasts and the files beside the
// save. Shutdown performs the quit save, so whatever must hold before the first save is checked
// between Boot and Shutdown.
constexpr const char* kHeroList = "esJsonList_HeroSaveList";

// The level is a string so that a case can write any number, such as -4 or INT_MAX, straight into
// the JSON. stateList lands inside a JSON string unescaped, so the quotes in it must already carry
// a backslash.
std::string Hero(int key, const std::string& unit, const std::string& level, const std::string& stateList) {
    return R"({"unitKey":")" + unit + R"(","unitLv":)" + level + R"(,"heroKeyNum":)" + std::to_string(key) +
           R"(,"heroEnhGrade":1,"remainGradePoint":0,"heroWeapon0":-1,"heroWeapon1":-1,"heroWeapon2":-1,)" +
           R"("stateList":")" + stateList + R"("})";
}

// Only hero 0 takes the damaged level or state. Hero 1 stays at level 2 with an empty state, which
// gives the tests a known neighbour to look up.
std::string HeroList(const std::string& firstLevel, const std::string& firstState) {
    return R"({"target":[)" + Hero(0, "UnitHumanShieldman", firstLevel, firstState) + "," +
           Hero(1, "UnitHumanArcher", "2", "") + "]}";
}

using engine::testing::RunSql;
using engine::testing::StoredHex;

// Adds a known record and lookups for files, toasts and heroes to the play fixture. The lookups
// read live game objects, so they are meant for use between Boot and Shutdown.
class DamagedRecordTest : public PlayFixture {
  protected:
    std::string SavePath() const { return dir_ + "/save.db"; }

    // A player five stages in: named, the Human castle, two heroes on the board, four slots.
    void WriteRecord() {
        // The store is local, so it is gone before RunSql or Boot opens the same file. A failed
        // ASSERT here leaves only this method, not the test that called it.
        engine::SaveStore s;
        ASSERT_TRUE(s.Open(SavePath()));
        s.SaveBool("es_isRanked", true);
        s.SaveString("es_userName", "Tester");
        s.SaveInt("es_gold", 2500);
        s.SaveInt("es_curStage", 5);
        s.SaveInt("es_maxStage", 6);
        s.SaveInt("es_curHeroNum", 2);
        s.SaveInt("es_unitCount", 4);
        s.SaveString("esJsonList_castleLvArena", R"({"target":[1,0,0,0,0,0,0,0,0,0]})");
        // Hero 0 starts at level 3, and the formation values below, 0 and 1, are the heroKeyNum of
        // the two heroes in this list.
        s.SaveString(kHeroList, HeroList("3", ""));
        s.SaveString("esJsonList_unitRocatelistDicKey0", R"({"target":[10,12]})");
        s.SaveString("esJsonList_unitRocatelistDicValue0", R"({"target":[0,1]})");
    }

    std::vector<std::string> Files(const std::string& prefix) const {
        return engine::testing::FilesStarting(dir_, prefix);
    }

    // The toasts on screen.
    std::vector<std::string> Toasts() const {
        std::vector<std::string> out;
        if (!UIMessage::instance) return out;
        // Entries that are hidden or have no label are skipped, so only messages the player could
        // see count.
        for (const auto& item : UIMessage::instance->msgList) {
            if (item.rootObj && item.rootObj->activeInHierarchy() && item.label)
                out.push_back(item.label->text);
        }
        return out;
    }
    // Matches a part of the text, because the toast wraps the copy's file name in a longer
    // message.
    bool ToastWith(const std::string& part) const {
        for (const std::string& t : Toasts())
            if (t.find(part) != std::string::npos) return true;
        return false;
    }

    // Inside the fixture this name hides the free function that builds hero JSON; HeroList is
    // outside the class and still reaches that one. The result is null when the hero was not
    // loaded, which several cases expect.
    HeroInfo* Hero(int key) const {
        engine::GameObject* hero = LegionManager::instance->GetHero(key);
        return hero ? hero->GetComponent<HeroInfo>() : nullptr;
    }
};

// One way of spoiling the record with its expected outcome. key must name a value the sql touches,
// since the loop compares its stored bytes before and after the quit save.
struct DamageCase {
    const char* name;
    const char* key;              // the damaged key
    std::string sql;              // what damages the record
    const char* logged;           // a part of the log line
    std::function<void()> check;  // the values the game goes on with
};

TEST_F(DamagedRecordTest, EachDamagedValueIsClampedOrResetAndCopiedAsideBeforeTheFirstSave) {
    // The JSON goes between single quotes in the SQL, so level and state must not contain one. SQL
    // leaves backslashes alone, so escaped quotes in state reach the JSON reader intact.
    auto setHeroes = [](const std::string& level, const std::string& state) {
        return "UPDATE save SET value = '" + HeroList(level, state) +
               "' WHERE key = 'esJsonList_HeroSaveList'";
    };
    const std::string intMax = std::to_string(INT_MAX);
    const DamageCase cases[] = {
        {"a hero list cut short", kHeroList,
         R"(UPDATE save SET value = '{"target":[{"unitKey":"UnitHumanShieldman","unitLv":3' WHERE key = 'esJsonList_HeroSaveList')",
         "is not a valid list", [this] { EXPECT_EQ(Hero(0), nullptr); }},
        {"gold stored as text", "es_gold", "UPDATE save SET value = 'lots' WHERE key = 'es_gold'",
         "'es_gold' (int) holds a malformed", [this] { EXPECT_EQ(Record().gold, 1500); }},
        {"the hero list stored as a blob", kHeroList,
         "UPDATE save SET value = x'7b7d' WHERE key = 'esJsonList_HeroSaveList'",
         "(string) holds a malformed blob", [this] { EXPECT_EQ(Hero(1), nullptr); }},
        {"a stat list of 3", kHeroList, setHeroes("3", R"({\"target\":[1,2,3]})"),
         "3 stat points instead of 8",
         [this] {
             // An ASSERT in a lambda returns from the lambda only; the loop still goes on to the
             // checks of the copy.
             ASSERT_NE(Hero(0), nullptr);
             // The three stored points are kept and the list is filled with zeros to eight.
             EXPECT_EQ(LegionManager::instance->GetHero(0)->GetComponent<HeroAbillity>()->state,
                       (std::vector<int>{1, 2, 3, 0, 0, 0, 0, 0}));
         }},
        {"a hero at level INT_MAX", kHeroList, setHeroes(intMax, ""), "clamped to 100000",
         [this] {
             ASSERT_NE(Hero(0), nullptr);
             EXPECT_EQ(Hero(0)->unitLv, RecordBounds::kMaxLevel);
             // Clamping the level is not enough if the cost computed from it overflows, so the
             // price at the cap must still be positive.
             EXPECT_GT(LegionManager::instance->GetLevelUpCost(0), 0) << "the price does not wrap around";
         }},
        {"a hero at level -4", kHeroList, setHeroes("-4", ""), "outside their range",
         [this] {
             ASSERT_NE(Hero(0), nullptr);
             EXPECT_EQ(Hero(0)->unitLv, 1);
         }},
        {"stages at INT_MAX", "es_maxStage",
         "UPDATE save SET value = " + intMax + " WHERE key IN ('es_curStage', 'es_maxStage')",
         "clamped to 99999",
         [this] {
             // Both keys are damaged by one statement and both are capped at 99999; the label adds
             // one and reads 100000.
             EXPECT_EQ(Record().maxStage, RecordBounds::kMaxStage);
             EXPECT_EQ(Record().curStage, RecordBounds::kMaxStage);
             EXPECT_EQ(StageLabel(), "Stage 100000");
         }},
        {"stage -7", "es_curStage", "UPDATE save SET value = -7 WHERE key = 'es_curStage'", "clamped to 0",
         [this] {
             // -7 becomes 0, the first stage, which the label shows as 1.
             EXPECT_EQ(Record().curStage, 0);
             EXPECT_EQ(StageLabel(), "Stage 1");
         }},
        {"unit slots -3", "es_unitCount", "UPDATE save SET value = -3 WHERE key = 'es_unitCount'",
         "clamped to 3",
         [this] {
             // The count is raised to the minimum of 3, which still has room for the two placed
             // heroes.
             EXPECT_EQ(Record().unitCount, 3);
             EXPECT_TRUE(LegionManager::instance->IsHeroRocated(0)) << "the formation is placed";
         }},
        {"unit slots at INT_MAX", "es_unitCount",
         "UPDATE save SET value = " + intMax + " WHERE key = 'es_unitCount'", "clamped to 10",
         [this] { EXPECT_EQ(Record().unitCount, 10); }},
        {"a 5 MiB hero list", kHeroList,
         "UPDATE save SET value = printf('%.*c', 5242880, ' ') WHERE key = 'esJsonList_HeroSaveList'",
         "above the limit", [this] { EXPECT_EQ(Hero(0), nullptr); }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The prefix also matches the copies made by the previous case, so each case starts
        // without them and can expect exactly one.
        for (const std::string& f : Files("save.db")) fs::remove(f);
        // Without this, a log line from an earlier case could satisfy the check below.
        logs_.clear();
        WriteRecord();
        RunSql(SavePath(), c.sql);
        // Taken after the damage and before the game opens the file, as the reference for every
        // later comparison.
        const std::string damaged = StoredHex(SavePath(), c.key);

        Boot();
        ASSERT_NE(SaveManager::instance, nullptr);
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
        c.check();
        std::vector<std::string> copies = Files("save.db.damaged-");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(StoredHex(copies[0], c.key), damaged) << "the copy holds the damaged value";
        // Must run before Shutdown, whose save replaces this value.
        EXPECT_EQ(StoredHex(SavePath(), c.key), damaged) << "nothing is saved before the copy";
        EXPECT_TRUE(ToastWith(fs::path(copies[0]).filename().string())) << "the toast names the copy";

        Shutdown();  // the quit save
        EXPECT_NE(StoredHex(SavePath(), c.key), damaged) << "the save holds the values played with";
        EXPECT_EQ(StoredHex(copies[0], c.key), damaged);
        // The quit save must not add a second copy.
        EXPECT_EQ(Files("save.db.damaged-").size(), 1u);
    }
}

TEST_F(DamagedRecordTest, AFileWhoseKeyIndexAloneIsDamagedLoadsTheWholeRecord) {
    WriteRecord();
    // Only the index is harmed, so the rows remain readable and every value written above should
    // come back.
    engine::testing::DamageKeyIndex(SavePath());
    Boot();
    EXPECT_EQ(Record().curStage, 5) << "not a new player at 1-1";
    EXPECT_EQ(Record().gold, 2500);
    ASSERT_NE(Hero(1), nullptr);
    EXPECT_EQ(Hero(1)->unitLv, 2);
    // A damaged file is set aside under a different prefix from the one used for damaged values.
    std::vector<std::string> aside = Files("save.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ToastWith(fs::path(aside[0]).filename().string()));
    EXPECT_TRUE(Logged("a table scan could still read"));
}

TEST_F(DamagedRecordTest, ADirThatCannotBeWrittenLoadsTheSaveAndSaysItIsNotKept) {
    WriteRecord();
    engine::testing::ReadOnlyDir readOnly;
    // Where the permission cannot be taken away the test would prove nothing, so it is skipped.
    if (!readOnly.Apply(dir_)) GTEST_SKIP() << "cannot make a read-only dir here";
    Boot();
    EXPECT_EQ(Record().curStage, 5);
    EXPECT_EQ(Record().gold, 2500);
    EXPECT_TRUE(ToastWith(engine::Localization::Get("MsgSaveReadOnly")));
    // Changes the gold in memory, so a save that got through would no longer store 2500.
    SaveManager::instance->UseGold(100);
    EXPECT_FALSE(SaveManager::instance->SaveData(false));
    Shutdown();
    // Restored only after Shutdown, so the quit save also meets the read-only directory.
    readOnly.Restore();
    engine::SaveStore s;
    ASSERT_TRUE(s.Open(SavePath()));
    EXPECT_EQ(s.LoadInt("es_gold"), 2500) << "the save is as it was";
}

}  // namespace
