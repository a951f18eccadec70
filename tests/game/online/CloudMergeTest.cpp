// The cloud merge and the one-off record reset, as tables over record pairs.
#include "engine/json/Json.h"
#include "tests/game/online/CloudFixture.h"

using namespace legion;

namespace cloudtest {
namespace {

using Merge = CloudFixture;

// Pastes its arguments unescaped, so extra must begin with a comma and hold finished JSON members.
// Record("P1", "20260102030405", 2) gives a login, a stamp and a bare number 2 for gold.
std::string Record(const std::string& login, const std::string& stamp, int gold,
                   const std::string& extra = "") {
    return R"({"curLoginID":")" + login + R"(","dateTimeString":")" + stamp + R"(","gold":)" +
           std::to_string(gold) + extra + "}";
}

TEST_F(Merge, WhichRecordWins) {
    // The table's rule: with different logins, or no local one, the cloud wins whatever its time.
    // With the same login it wins unless its stamp is earlier, so a tie goes to the cloud.
    struct Case {
        const char* what;
        std::string localLogin, localStamp, cloudLogin, cloudStamp;
        bool cloudWins;
    } cases[] = {
        {"no local login, older cloud", "", "20260102030405", "P1", "20200101000000", true},
        {"same login, cloud 1 s earlier", "P1", "20260102030405", "P1", "20260102030404", false},
        {"same login, equal times", "P1", "20260102030405", "P1", "20260102030405", true},
        {"same login, cloud newer", "P1", "20260102030405", "P1", "20260102030406", true},
        {"other login, older cloud", "P2", "20260102030405", "P1", "20200101000000", true},
        {"cloud stamp unreadable counts earliest", "P1", "20260102030405", "P1", "2026-01-02", false},
        {"local stamp unreadable counts earliest", "P1", "garbage", "P1", "20200101000000", true},
    };
    for (const auto& c : cases) {
        // Reloads the guest record for each case, so a cloud record taken over in one case doesn't
        // reach the next.
        save->LoadGuestData();
        save->severData.curLoginID = c.localLogin;
        save->severData.dateTimeString = c.localStamp;
        // Gold is the marker: 1 for the local record, 2 for the cloud's, so the value left
        // afterwards names the winner.
        save->severData.gold = 1;
        save->LoadDataServer({{"general_savedata", Record(c.cloudLogin, c.cloudStamp, 2)}});
        EXPECT_EQ(save->severData.gold, c.cloudWins ? 2 : 1) << c.what;
    }
    // No record, or one that does not parse: the running record stays.
    save->severData.gold = 5;
    save->LoadDataServer({{"general_buildingIdx", "x"}});
    // This is valid JSON, but an array where a record has to be an object.
    save->LoadDataServer({{"general_savedata", "[1,2]"}});
    EXPECT_EQ(save->severData.gold, 5);
}

TEST_F(Merge, ListsFromTheCloudRecord) {
    save->LoadGuestData();
    // Sevens differ from the zero default, so keeping this list can be told from refilling it.
    save->castleSkillTreeArena = std::vector<int>(18, 7);
    save->itemSaveDB.push_back(ItemSaveStruct{});
    // Each list is a JSON text inside the JSON record, hence the escaped quotes. The elf and arena
    // skill trees and the items are left out on purpose, to show what absence does to each.
    const std::string extra =
        R"(,"questArray":"{\"target\":[]}","castleLvArray":"","curBossModeLvArray":"{\"target\":[0,4]}",)"
        R"("castleSkillTreeHumanArray":"{\"target\":[1,2,3]}","curHeroStruct":"{\"target\":[]}",)"
        R"("unitRocatelistKey0":"{\"target\":[12,1003]}","unitRocatelistValue0":"{\"target\":[4,9]}",)"
        R"("unitRocatelistArenaKey":"{\"target\":[5]}","unitRocatelistArenaValue":"{\"target\":[]}")";
    // One local hero makes it visible that the cloud's empty list replaces the local one.
    save->heroSaveDB.push_back(HeroSaveStruct{});
    save->LoadDataServer({{"general_savedata", Record("", "20260101000000", 3, extra)}});
    // An empty target list and, on the next line, an empty text both give a full list of zeros, 20
    // for quests and 18 for castle levels.
    EXPECT_EQ(save->questList, std::vector<int>(20, 0));
    EXPECT_EQ(save->castleLv, std::vector<int>(18, 0));
    // The cloud sent 0 and 4: the 0 is raised to 1 and the 4 is kept.
    EXPECT_EQ(save->curBossModeLv, (std::vector<int>{1, 4}));
    // A list that isn't empty is taken at its own length; three entries are not padded to 18.
    EXPECT_EQ(save->castleSkillTreeHuman, (std::vector<int>{1, 2, 3}));
    // The elf tree was absent from the record and becomes zeros, unlike the arena tree on the next
    // line, which survives.
    EXPECT_EQ(save->castleSkillTreeElf, std::vector<int>(18, 0));
    EXPECT_EQ(save->castleSkillTreeArena, std::vector<int>(18, 7));  // kept as the game had it
    EXPECT_EQ(save->itemSaveDB.size(), 1u);                          // an absent text keeps the local list
    EXPECT_TRUE(save->heroSaveDB.empty());                           // a text with an empty list replaces it
    ASSERT_EQ(save->unitRocatelist.size(), 1u);
    // Keys and values pair up by position: 12 goes with 4 and 1003 with 9.
    EXPECT_EQ(save->unitRocatelist[0].Keys(), (std::vector<int>{12, 1003}));
    EXPECT_EQ(save->unitRocatelist[0].Values(), (std::vector<int>{4, 9}));
    EXPECT_EQ(save->unitRocatelistArena.Count(), 0u);  // unpaired lists count as empty
}

TEST_F(Merge, TownsOnlyWhenAllThreeEntriesCame) {
    save->LoadGuestData();
    // The marker in town 1, slot 3 shows whether the towns were touched.
    save->buildingIdx[1][3] = 7;
    const std::string rec = Record("", "20260101000000", 3);
    // The building times are missing here, so the other two entries must be ignored although the
    // record itself is present.
    save->LoadDataServer(
        {{"general_savedata", rec}, {"general_buildingIdx", "x"}, {"general_buildingLv", ""}});
    EXPECT_EQ(save->buildingIdx[1][3], 7);  // the towns stay as loaded locally
    // Builds one entry for each of five towns, the key being the prefix plus the town's number.
    // Only town 1 gets the value; the others carry an empty text.
    auto entries = [](const char* prefix, const std::string& value) {
        std::vector<SaveManager::keyValueForServer> list;
        for (int i = 0; i < 5; ++i) list.push_back({prefix + std::to_string(i), i == 1 ? value : ""});
        return engine::json::Write(SaveManager::Serialization<SaveManager::keyValueForServer>(list));
    };
    save->LoadDataServer(
        {{"general_savedata", rec},
         {"general_buildingIdx", entries("esJsonList_buildingIdx", R"({"target":[-1,5]})")},
         {"general_buildingLv", entries("esJsonList_buildingLv", "")},
         {"general_buildingTime", entries("esJsonList_buildingTime", R"({"target":[1.5]})")}});
    EXPECT_EQ(save->buildingIdx[1][0], 0);  // slot 0's -1 becomes 0
    EXPECT_EQ(save->buildingIdx[1][1], 5);
    // The default town has 0 in slot 0 and -1 in the other nine.
    std::vector<int> emptyTown(10, -1);
    emptyTown[0] = 0;
    EXPECT_EQ(save->buildingIdx[0], emptyTown);  // an empty entry: the defaults
    // The levels came as empty texts, yet the town still ends up with its full ten slots.
    EXPECT_EQ(save->buildingLv[1].size(), 10u);
    EXPECT_FLOAT_EQ(save->buildingTime[1][0], 1.5f);
}

// The reset's record: named, one chest offer bought, and a leaderboard position.
class Reset : public CloudFixture {
  protected:
    void SetUp() override {
        CloudFixture::SetUp();
        save->LoadGuestData();
        save->severData.isNameSet = true;
        save->severData.userName = "Ada";
        save->severData.gold = 90000;
        // Zero balances let a test read granted amounts straight from the record.
        save->severData.gem = save->severData.ruby = save->severData.stone = 0;
        golden.name = "Golden Chest";
        golden.gem = 300;
        golden.ruby = 4000;
        golden.steel = 40;
        golden.ticket = 6;
        golden.weaponchest = 2;
        // Returns a pointer into the fixture, or null for other names, so golden has to outlive
        // the calls.
        save->resetHooks.shopRow = [this](const std::string& n) {
            return n == golden.name ? &golden : nullptr;
        };
        save->resetHooks.firstPurchaseBonus = [] {
            SaveManager::AlphaReward b;
            b.diamondCount = 50;
            b.gemCount = 500;
            b.steelCount = 5;
            return b;
        };
        // Records the reward instead of granting it, so tests can compare the whole amount.
        save->resetHooks.getRewardAlpah = [this](const SaveManager::AlphaReward& r) { paid.push_back(r); };
    }
    ShopData golden;
    std::vector<SaveManager::AlphaReward> paid;
};

TEST_F(Reset, RewardByOffersAndPosition) {
    // The last two rows show the share by position. Without the common 1200 rubies and 110 gems,
    // position 150 brings 300 and 30, and position 10 brings 1000 and 100; position 5 brings 2000
    // and 200 in the first row.
    struct Case {
        const char* what;
        bool golden;
        int chatLadder;
        SaveManager::AlphaReward expected;
    } cases[] = {
        // rubies = 4000 + 500 + 2000 + 1200; gems = 300 + 50 + 200 + 110; stones = 40 + 5 + 10; chests 2 + 1
        {"Golden Chest, position 5", true, 5, {7700, 660, 55, 3, 6}},
        {"Golden Chest, no position", true, -1, {5700, 460, 55, 3, 6}},
        {"nothing bought, position 150", false, 150, {1500, 140, 10, 1, 0}},
        {"nothing bought, position 10", false, 10, {2200, 210, 10, 1, 0}},
    };
    for (const auto& c : cases) {
        paid.clear();
        // A successful reset marks the record as rewarded, so the flag is cleared before each case
        // or the next call would refuse.
        save->severData.isAlphaTesterReward = false;
        save->severData.purchase_chest3 = c.golden;
        save->severData.isFirstPurchase = false;
        save->severData.chatLadder = c.chatLadder;
        ASSERT_TRUE(save->ResetAlphaTester()) << c.what;
        ASSERT_EQ(paid.size(), 1u) << c.what;
        EXPECT_EQ(paid[0], c.expected) << c.what;
        EXPECT_EQ(save->severData.gold, 500) << c.what;
        EXPECT_EQ(save->severData.chatLadder, -1) << c.what;
        EXPECT_EQ(save->severData.userName, "Ada") << c.what;  // the name stays
        // The flag was false before the call, so the reset itself turns it on when the chest had
        // been bought.
        EXPECT_EQ(save->severData.isFirstPurchase, c.golden) << c.what;
        EXPECT_TRUE(save->heroSaveDB.empty()) << c.what;
    }
    // Once per record, and never for a record without a name.
    EXPECT_FALSE(save->ResetAlphaTester());
    // With the flag cleared again, the missing name alone must make the call refuse.
    save->severData.isAlphaTesterReward = false;
    save->severData.isNameSet = false;
    EXPECT_FALSE(save->ResetAlphaTester());
}

TEST_F(Reset, WithoutTheRewardPopupTheAmountsAreGranted) {
    // Without this hook the reset adds the amounts to the record itself.
    save->resetHooks.getRewardAlpah = nullptr;
    save->severData.chatLadder = -1;
    ASSERT_TRUE(save->ResetAlphaTester());
    // With neither an offer nor a position there is still a share of 300 rubies, 20 gems and 10
    // stones on top of the common 1200, 110 and 10.
    EXPECT_EQ(save->severData.ruby, 300 + 1200);
    EXPECT_EQ(save->severData.gem, 20 + 110);
    EXPECT_EQ(save->severData.stone, 10 + 10);
    EXPECT_EQ(save->severData.weaponChest, 1);
    EXPECT_TRUE(Logged("no reward popup"));
}

}  // namespace
}  // namespace cloudtest
