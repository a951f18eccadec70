// PvP rules on the shipped scene: tiers and their rewards, the rank points of results, the fill-up of
// an opponent's formation and the hostile opponent record.
#include "content/ui/PanelPvpLayout.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveListJson.h"
#include "game/online/PvPEnemyDataManager.h"
#include "game/ui/PvpModePanel.h"
#include "tests/scenario/content/scenes/PlayFixture.h"

using namespace legion;

namespace playtest {
namespace {

// Boots the game for each test and drives matches through the PvP panel and the opponent manager.
// The tests set points, top tier and streak directly in the live save record before a result is
// booked.
class PvpRules : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        Boot();
        FirstStart();
        // The cast gives null if that slot holds another kind of panel. A fatal failure in SetUp
        // keeps the test body from running on null pointers.
        pvp = dynamic_cast<PvpModePanel*>(Home()->panelBase[kPanelPvp].get());
        ASSERT_TRUE(pvp);
        enemy = PvPEnemyDataManager::instance.get();
        ASSERT_TRUE(enemy);
    }
    SaveManager::ServerSaveData& R() { return SaveManager::instance->severData; }
    // A result against the opponent at list position `idx`: the preview, then the booking.
    int Result(bool win, int idx) {
        // The order matters: accepting selects the opponent, and the preview is read before the
        // booking changes the points and the streak it depends on. The returned value is the
        // preview, which can differ from the change in points: a loss at 2 points previews -7 but
        // takes only 2.
        pvp->OnOpponentAccepted(idx);
        int preview = pvp->GetCurRankPoint(win);
        win ? enemy->AfterWin() : enemy->AfterLose();
        return preview;
    }
    struct Wallet {
        int ruby, gem, chest, ticket;
    };
    // A copy of the four balances, so two snapshots around a result can be subtracted.
    Wallet Now() { return {R().ruby, R().gem, R().weaponChest, R().arenaScroll}; }
    PvpModePanel* pvp = nullptr;
    PvPEnemyDataManager* enemy = nullptr;
};

TEST_F(PvpRules, TierTablesAndTiersOfPoints) {
    struct Case {
        int points, tier;
    };
    // A tier covers a hundred points and includes its upper end: 100 is still tier 1 and 101 is
    // tier 2. Zero and negative points give tier 0, and everything above 2900 stays at 29, the
    // last index of the tables.
    for (Case c : {Case{-5, 0}, Case{0, 0}, Case{1, 1}, Case{100, 1}, Case{101, 2}, Case{1000, 10},
                   Case{1600, 16}, Case{2900, 29}, Case{2901, 29}, Case{99999, 29}}) {
        EXPECT_EQ(PvPEnemyDataManager::TierOf(c.points), c.tier) << c.points;
    }
    struct Row {
        int tier, threshold, ruby, gem, chest;
    };
    // The chosen rows sit where the rewards change: gems have reached 30 by tier 10, rubies 500 by
    // tier 15, and the chest begins at tier 16.
    for (Row r : {Row{1, 100, 220, 12, 0}, Row{10, 1000, 400, 30, 0}, Row{15, 1500, 500, 30, 0},
                  Row{16, 1600, 500, 30, 1}, Row{29, 2900, 500, 30, 1}}) {
        SCOPED_TRACE(r.tier);
        EXPECT_EQ(enemy->rankPointList[size_t(r.tier)], r.threshold);
        EXPECT_EQ(enemy->rewardRuby[size_t(r.tier)], r.ruby);
        EXPECT_EQ(enemy->rewardGem[size_t(r.tier)], r.gem);
        EXPECT_EQ(enemy->rewardChest[size_t(r.tier)], r.chest);
        EXPECT_EQ(enemy->rewardArenaTicket[size_t(r.tier)], 1);
    }
    // Every tier has its own badge.
    ASSERT_EQ(enemy->rankImageList.size(), 30u);
    // 2901 points would be tier 30 without the cap, one past the last of the 30 badges.
    EXPECT_NE(enemy->GetCurPvpImage(0), enemy->GetCurPvpImage(2901));
    EXPECT_EQ(enemy->GetCurPvpImage(2901), enemy->rankImageList[29]);
}

TEST_F(PvpRules, ResultsMovePointsAndPayANewTierOnce) {
    R().pvpRankPoint2 = 0;
    R().pvpTopRankPoint = 0;
    R().winContiPoint = 0;
    Wallet before = Now();
    // The first win from 0 against the first listed opponent: 16 points, tier 1 paid once.
    EXPECT_EQ(Result(true, 0), 16);
    EXPECT_EQ(R().pvpRankPoint2, 16);
    // Despite its name this field holds the highest tier reached, not points: 16 points make tier
    // 1.
    EXPECT_EQ(R().pvpTopRankPoint, 1);
    Wallet after = Now();
    EXPECT_EQ(after.ruby - before.ruby, 220);
    EXPECT_EQ(after.gem - before.gem, 12);
    EXPECT_EQ(after.chest - before.chest, 0);
    EXPECT_EQ(after.ticket - before.ticket, 1);
    // The streak grows to 3 and stays; the same tier pays nothing more.
    EXPECT_EQ(Result(true, 0), 17);
    EXPECT_EQ(Result(true, 0), 18);
    EXPECT_EQ(Result(true, 0), 18);
    EXPECT_EQ(R().winContiPoint, 3);
    // The sum is 69, still within tier 1, which ends at 100. That is why the rubies below have not
    // moved since the first win.
    EXPECT_EQ(R().pvpRankPoint2, 16 + 17 + 18 + 18);
    EXPECT_EQ(Now().ruby, after.ruby);
    // A loss resets the streak; against position 4 at 2 points it leaves 0 and shows -7.
    R().pvpRankPoint2 = 2;
    EXPECT_EQ(Result(false, 4), -7);
    // 2 - 7 would be -5; the stored points stop at 0.
    EXPECT_EQ(R().pvpRankPoint2, 0);
    EXPECT_EQ(R().winContiPoint, 0);
    EXPECT_EQ(Result(true, 0), 16);  // the streak begins anew
}

TEST_F(PvpRules, AJumpPaysOnlyTheHighestNewTierAndTier29OnlyOnce) {
    struct Case {
        const char* what;
        int pointsBefore, topBefore, idx;
        int topAfter, ruby, gem, chest;
    };
    // Each win adds 16 points: 980 becomes 996 in tier 10, and 1290 becomes 1306 in tier 14. In
    // that jump the recorded top is only 10, yet 480 rubies are the reward of tier 14 alone, with
    // nothing added for the tiers passed over.
    const Case cases[] = {
        {"to tier 10", 980, 9, 0, 10, 400, 30, 0},
        {"to tier 16", 1580, 15, 0, 16, 500, 30, 1},
        {"a jump over tiers 11 to 13 pays tier 14", 1290, 10, 0, 14, 480, 30, 0},
        {"above 2900 pays tier 29", 2895, 28, 0, 29, 500, 30, 1},
        {"tier 29 again pays nothing", 3400, 29, 0, 29, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        R().pvpRankPoint2 = c.pointsBefore;
        R().pvpTopRankPoint = c.topBefore;
        // The previous case left a streak behind, which would make this win worth more than 16.
        R().winContiPoint = 0;
        Wallet before = Now();
        Result(true, c.idx);
        Wallet after = Now();
        EXPECT_EQ(R().pvpTopRankPoint, c.topAfter);
        EXPECT_EQ(after.ruby - before.ruby, c.ruby);
        EXPECT_EQ(after.gem - before.gem, c.gem);
        EXPECT_EQ(after.chest - before.chest, c.chest);
    }
}

TEST_F(PvpRules, TheFillUpTakesFreeCellsUpToTenSquads) {
    const std::vector<int>& cells = LegionManager::instance->CanRocateGridList();
    // The cases below take the first ten cells and also leave two free, so a shorter list would
    // not give them what they need.
    ASSERT_GE(cells.size(), 12u);
    auto heroes = [](int n) {
        std::vector<HeroSaveStruct> out;
        for (int k = 0; k < n; ++k) out.push_back({"UnitHumanShieldman", 1, k, 1, 0, -1, -1, -1, ""});
        return out;
    };
    // Sorting brings equal values together for adjacent_find. The vector is taken by value, so the
    // caller's order is kept.
    auto distinct = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return std::adjacent_find(v.begin(), v.end()) == v.end();
    };
    {
        SCOPED_TRACE("3 placed of 12");
        // `slots` holds cells and `keys` the heroes standing on them; the call extends both in
        // place. Seven heroes join the three already placed, and two of the twelve are left over.
        std::vector<int> slots(cells.begin(), cells.begin() + 3), keys = {0, 1, 2};
        enemy->MakeRocateDataCompletely(heroes(12), slots, keys);
        EXPECT_EQ(keys.size(), 10u);
        EXPECT_EQ(slots.size(), 10u);
        EXPECT_TRUE(distinct(keys));
        EXPECT_TRUE(distinct(slots));
        for (int s : slots) EXPECT_NE(std::find(cells.begin(), cells.end(), s), cells.end());
    }
    {
        SCOPED_TRACE("10 placed: as saved");
        std::vector<int> slots(cells.begin(), cells.begin() + 10), keys = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        // Copied before the call, since the call works on `slots` itself.
        auto savedSlots = slots;
        enemy->MakeRocateDataCompletely(heroes(12), slots, keys);
        EXPECT_EQ(slots, savedSlots);
        EXPECT_EQ(keys.size(), 10u);
    }
    {
        SCOPED_TRACE("two free cells: the fill-up stops");
        // The formation holds every placeable cell but two.
        std::vector<int> nearlyFull(cells.begin(), cells.end() - 2);
        // Only three heroes are listed although nearly every cell is taken, so the limit of ten is
        // not what stops the fill-up. The two free cells are: 3 + 2 makes 5 keys.
        std::vector<int> k3 = {0, 1, 2};
        enemy->MakeRocateDataCompletely(heroes(12), nearlyFull, k3);
        EXPECT_EQ(nearlyFull.size(), cells.size());
        EXPECT_EQ(k3.size(), 5u);
        EXPECT_TRUE(distinct(nearlyFull));
    }
}

TEST_F(PvpRules, AHostileRecordIsFieldedWithinBoundsOrRefused) {
    const std::vector<int>& cells = LegionManager::instance->CanRocateGridList();
    auto record = [&](const std::string& castle) {
        SaveManager::ServerSaveData d;
        d.userName = "<color=red>Mal</color>";
        d.curCastle = castle;
        d.pvpRankPoint2 = -40;
        std::vector<HeroSaveStruct> heroes = {
            {"UnitHumanShieldman", 99, 0, 1000000000, 0, 7, -1, -1, "{\"target\":[1,2,3]}"},
            {"UnitNoSuchKind", 3, 1, 1, 0, -1, -1, -1, ""},
            {"UnitOrcGrunt", 2, 2, 1, 0, -1, -1, -1, ""},
        };
        d.curHeroStruct = savejson::ListJson(heroes);
        // This list holds cells and the next one the heroes on them, matched by index. Hero 0
        // stands on cell -5, hero 1 of the unknown kind on a real cell, and hero 2, the grunt, on
        // another real cell, so only the grunt passes both checks.
        d.unitRocatelistKey0 = savejson::ListJson(std::vector<int>{-5, cells[0], cells[1]});
        d.unitRocatelistValue0 = savejson::ListJson(std::vector<int>{0, 1, 2});
        std::vector<ItemSaveStruct> items = {{"NoSuchItem", 7, 3, 0, 0, 0, 0, 2, 0}};
        d.curItemStruct = savejson::ListJson(items);
        d.castleSkillTreeHumanArray = savejson::ListJson(std::vector<int>{5, 5, 5});
        return d;
    };
    // An unknown castle refuses the whole record, while a bad hero or cell in the next call only
    // drops that entry.
    EXPECT_FALSE(enemy->LoadEnemyData(record("CastleOfNowhere"), "BAD"));
    ASSERT_TRUE(enemy->LoadEnemyData(record("CastleHuman"), "HOSTILE"));
    EXPECT_EQ(enemy->curData.pvpRankPoint2, 0);
    // An accepted record is not fielded at once. Loading goes on while the game runs, so it gets
    // up to ten short runs to finish.
    for (int i = 0; i < 10 && !enemy->IsLoaded(); ++i) Run(1);
    ASSERT_TRUE(enemy->IsLoaded());
    // Only the known kinds on real cells stand; their grade is clamped.
    LegionManager* legion = LegionManager::instance;
    // The hero of an unknown kind and the one on cell -5 stay out; the fill-up has nobody to add.
    EXPECT_EQ(legion->CurRocateHeroEnemy().Count(), 1u);
    // Stripping the markup still yields the full name with its brackets, so the label shows the
    // tags as plain text. Had they worked as markup, only "Mal" would be left.
    EXPECT_EQ(engine::StripRichText(pvp->enemyNameInfo->text), "<color=red>Mal</color>");
}

}  // namespace
}  // namespace playtest
