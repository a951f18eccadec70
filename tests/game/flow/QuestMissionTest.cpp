// Quests and missions: the chain's counting and hand-over, the gold reward and its text, events before the
// first refresh and past the chain's end; the missions' repeated payouts, other reward types and a target of
// 0.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text/Localization.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/data/LegionFixture.h"
#include "game/flow/MissionManager.h"
#include "game/flow/QuestManager.h"

namespace {

using engine::GameObject;
using engine::UiBuilder;

// Checks two kinds of counted goals against the save record and, for quests, against the banner's
// widgets. A quest test fills a sheet with Chain, takes up the current row with UpdatePanel and
// then sends events; questClearNumber tells how far along the chain the player is and
// questClearCount holds the progress within the row. UpdatePanel has to come before the events,
// since nothing counts until a row is taken up. Missions have no chain: AddMission raises a
// counter in the save's questList, and the sheet row at the same index gives the target and the
// reward.
QuestData Row(std::string name, std::string key, int count, int ruby, int gold) {
    return QuestData{std::move(name), std::move(key), "", count, ruby, gold};
}

class QuestTest : public legiontest::LegionTest {
  protected:
    void SetUp() override {
        LegionTest::SetUp();
        engine::Localization::LoadCsvText("Key,English\nQuestTestA,Buy heroes\nQuestTestGold,Earn gold\n",
                                          "QuestTest");
        quests = GameObject::Create("QuestManager")->AddComponent<QuestManager>();
        UiBuilder canvas = UiBuilder::CreateCanvas("Canvas");
        quests->popUpPanel = canvas.Child("Banner").go();
        // Starts closed, so a test that finds the banner open knows that UpdatePanel opened it.
        quests->popUpPanel->SetActive(false);
        quests->questDesc = canvas.Child("Desc").Label("").Get<engine::Text>();
        quests->questRewardGold = canvas.Child("Reward").Label("").Get<engine::Text>();
        quests->sliderText = canvas.Child("Count").Label("").Get<engine::Text>();
        quests->slider = canvas.Child("Bar").Slider(0, 1, 0).Get<engine::Slider>();
        quests->rewardImg = canvas.Child("Img").Image().Get<engine::Image>();
        // Two separate sprite objects, so that comparing pointers tells the gold icon from the
        // ruby icon.
        quests->gold = std::make_shared<engine::Sprite>();
        quests->ruby = std::make_shared<engine::Sprite>();
        SingleStageReward single;
        single.dataArray.push_back(SingleStageRewardData{});
        // These numbers and mulAd feed the gold quest: with a best stage of 4 the expected 300
        // equals 2 x (100 + 10 x 5).
        single.dataArray[0].cleargoldstart = 100;
        single.dataArray[0].cleargoldperlevel = 10;
        quests->singleStageReward = std::make_shared<SingleStageReward>(single);
        quests->mulAd = 2;
    }
    // Replaces the whole sheet but does not take up a row; the test still has to call UpdatePanel.
    void Chain(std::vector<QuestData> rows) {
        auto sheet = std::make_shared<Quest>();
        sheet->dataArray = std::move(rows);
        quests->quest = sheet;
    }
    // Sends the events one by one, so a quest can complete in the middle of the run and the
    // remaining events meet the next row.
    void Events(const char* key, int n) {
        for (int i = 0; i < n; ++i) quests->CheckQuest(key);
    }
    SaveManager::ServerSaveData& Rec() { return save->severData; }

    QuestManager* quests = nullptr;
};

TEST_F(QuestTest, ABundleCompletesACountThreeQuestAndTheRestCountsOnlyForTheSameKind) {
    const struct {
        const char* name;
        std::string nextKey;
        int nextCount;
        int number, count;  // the record after eleven events
    } cases[] = {
        {"next row counts another kind", "Unit level up", 2, 1, 0},
        // The second row takes the events after the refresh that follows the third: 8 of them, 2 per quest.
        {"next rows count the same kind", "Buy a unit", 2, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so the progress, the rubies and the row held by the
        // manager are all put back before the next chain.
        Rec().questClearNumber = 0;
        Rec().questClearCount = 0;
        Rec().ruby = 0;
        quests->curQuest.reset();
        std::vector<QuestData> rows = {Row("QuestTestA", "Buy a unit", 3, 50, 0)};
        // Each row gets its own name because a row named like the held one would not replace it,
        // as the test of two equal names shows.
        for (int i = 0; i < 4; ++i)
            rows.push_back(Row("QuestTestB" + std::to_string(i), c.nextKey, c.nextCount, 10, 0));
        Chain(rows);
        quests->UpdatePanel();
        Events("Buy a unit", 11);
        EXPECT_EQ(Rec().questClearNumber, c.number);
        EXPECT_EQ(Rec().questClearCount, c.count);
        // The first row pays 50 and each later one 10: the second case ends at 5 quests with 50 +
        // 4 x 10 = 90 rubies.
        EXPECT_EQ(Rec().ruby, 50 + 10 * (c.number - 1));
    }
}

// The held row is recognised by its name, so a sheet with a repeated name goes on with the earlier
// row's data although the quest number has moved on.
TEST_F(QuestTest, TwoRowsOfOneNameKeepTheFirstRowsKindTargetAndReward) {
    Chain({Row("QuestSame", "Buy a unit", 1, 10, 0), Row("QuestSame", "Unit level up", 5, 0, 1)});
    quests->UpdatePanel();
    Events("Buy a unit", 1);
    ASSERT_EQ(Rec().questClearNumber, 1);
    Events("Unit level up", 3);
    EXPECT_EQ(Rec().questClearCount, 0) << "the second row's kind is not counted";
    int ruby = Rec().ruby;
    Events("Buy a unit", 1);
    EXPECT_EQ(Rec().questClearNumber, 2) << "the first row's target of 1 completes the second row";
    EXPECT_EQ(Rec().ruby, ruby + 10) << "with the first row's reward";
}

// The gold column holds 1, yet 300 is paid: the amount comes from GetQuestGold and not from the
// row.
TEST_F(QuestTest, AGoldQuestPaysTheStageScaledAmountAndShowsIt) {
    // Set before the refresh, because the reward text is checked straight after it and depends on
    // the best stage.
    Rec().maxStage = 4;
    Chain({Row("QuestTestGold", "Unit level up", 2, 0, 1), Row("QuestTestA", "Buy a unit", 1, 5, 0)});
    quests->UpdatePanel();
    EXPECT_EQ(quests->GetQuestGold(), 300);
    EXPECT_TRUE(quests->popUpPanel->activeSelf());
    EXPECT_EQ(quests->questRewardGold->text, "x300");
    EXPECT_EQ(quests->rewardImg->sprite, quests->gold);
    EXPECT_EQ(quests->questDesc->text, "Earn gold (0 / 2)");
    Events("Unit level up", 1);
    EXPECT_EQ(quests->sliderText->text, "1 / 2");
    EXPECT_FLOAT_EQ(quests->slider->value(), 0.5f);
    // Read after the first of two events, so the difference is exactly what the completing event
    // pays.
    int gold = Rec().gold;
    Events("Unit level up", 1);
    EXPECT_EQ(Rec().gold, gold + 300);
    EXPECT_EQ(quests->questDesc->text, "Buy heroes (0 / 1)") << "the next quest shows at once";
    EXPECT_EQ(quests->questRewardGold->text, "x5");
}

TEST_F(QuestTest, AnEventBeforeTheFirstRefreshIsNotCounted) {
    Chain({Row("QuestTestA", "Buy a unit", 3, 50, 0)});
    Events("Buy a unit", 1);
    EXPECT_EQ(Rec().questClearCount, 0);
    EXPECT_FALSE(quests->popUpPanel->activeSelf()) << "the event does not refresh the banner";
    quests->UpdatePanel();
    Events("Buy a unit", 1);
    EXPECT_EQ(Rec().questClearCount, 1);
}

TEST_F(QuestTest, PastTheLastQuestNothingCountsOrPaysAgain) {
    Chain({Row("QuestTestA", "Buy a unit", 2, 50, 0)});
    quests->UpdatePanel();
    Events("Buy a unit", 2);
    ASSERT_EQ(Rec().questClearNumber, 1);
    EXPECT_FALSE(quests->popUpPanel->activeSelf()) << "the banner closes for good";
    int ruby = Rec().ruby;
    // Six events would complete the target of 2 three more times if the last row were still held.
    Events("Buy a unit", 3 * 2);
    EXPECT_EQ(Rec().ruby, ruby);
    EXPECT_EQ(Rec().questClearNumber, 1);
    EXPECT_EQ(Rec().questClearCount, 0);
    // With one row in the sheet and one quest cleared, the refresh has no row to show and must
    // leave the banner closed.
    quests->UpdatePanel();
    EXPECT_FALSE(quests->popUpPanel->activeSelf());
}

class MissionTest : public legiontest::LegionTest {
  protected:
    void SetUp() override {
        LegionTest::SetUp();
        missions = GameObject::Create("MissionManager")->AddComponent<MissionManager>();
        // The tests call AddMission on the save, which needs the manager to find the sheet's
        // targets and rewards.
        save->missionManager = missions;
        auto sheet = std::make_shared<Mission>();
        // One row per mission number, all paying 7 rubies at a target of 5; the lines below change
        // single rows by their enum index.
        sheet->dataArray.assign(kMissionNumberCount, MissionData{"MissionTest", "Ruby", 7, "", 5});
        sheet->dataArray[static_cast<size_t>(MissionNumber::HeroBuy)].rewardtype = "Gold";
        sheet->dataArray[static_cast<size_t>(MissionNumber::BossClear)].value1 = 0;
        sheet->dataArray[static_cast<size_t>(MissionNumber::WeaponBuy)] =
            MissionData{"M", "Diamond", 2, "", 1};
        sheet->dataArray[static_cast<size_t>(MissionNumber::WeaponMerge)] =
            MissionData{"M", "Steel", 4, "", 1};
        missions->mission = sheet;
    }
    // Returns a reference into the live questList, indexed by the same enum value as the sheet.
    int& Counter(MissionNumber m) { return save->questList[static_cast<size_t>(m)]; }
    MissionManager* missions = nullptr;
};

TEST_F(MissionTest, AMissionPaysEachTimeItsCounterReachesTheTarget) {
    std::vector<int> counters, rubies;
    int start = save->severData.ruby;
    // Eleven events against a target of 5 give two payouts, at events 5 and 10, and leave a count
    // of 1; the counter falls back to 0 on each payout.
    for (int event = 1; event <= 11; ++event) {
        save->AddMission(MissionNumber::StageClear, 1);
        counters.push_back(Counter(MissionNumber::StageClear));
        rubies.push_back(save->severData.ruby - start);
    }
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(rubies, (std::vector<int>{0, 0, 0, 0, 7, 7, 7, 7, 7, 14, 14}));
}

TEST_F(MissionTest, EachRewardTypePaysItsCurrencyAndAnotherOnlyTakesTheCount) {
    auto& rec = save->severData;
    int gem = rec.gem, stone = rec.stone, gold = rec.gold, ruby = rec.ruby;
    // Both weapon rows have a target of 1, so a single event pays: "Diamond" goes to gems and
    // "Steel" to stones.
    save->AddMission(MissionNumber::WeaponBuy, 1);
    save->AddMission(MissionNumber::WeaponMerge, 1);
    EXPECT_EQ(rec.gem, gem + 2);
    EXPECT_EQ(rec.stone, stone + 4);
    // One call can carry several counts; 5 reaches the target at once, but the row's type "Gold"
    // matches no paid currency here.
    save->AddMission(MissionNumber::HeroBuy, 5);
    EXPECT_EQ(Counter(MissionNumber::HeroBuy), 0) << "the count is taken";
    EXPECT_EQ(rec.gold, gold);
    EXPECT_EQ(rec.ruby, ruby) << "an unknown type pays nothing";
}

TEST_F(MissionTest, ATargetOfZeroNeverPaysAndIsLoggedOnce) {
    // Has to exist before the first event, or the message would not be captured.
    legiontest::LogCapture logs;
    int ruby = save->severData.ruby;
    // Any count is at or above 0, so a plain comparison with the target would pay on each of these
    // four events. The counter still runs up to 4.
    for (int i = 0; i < 4; ++i) save->AddMission(MissionNumber::BossClear, 1);
    EXPECT_EQ(save->severData.ruby, ruby);
    EXPECT_EQ(Counter(MissionNumber::BossClear), 4);
    int told = 0;
    for (const std::string& l : logs.lines) told += l.find("never pays") != std::string::npos ? 1 : 0;
    EXPECT_EQ(told, 1);
}

}  // namespace
