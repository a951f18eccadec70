// Towns: slots and costs, opening towns, the capped value, production on the stepped game clock
// (overdue and damaged saved times, hand-claimed waits, a town out of sight) and the claims.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/flow/TownFixture.h"
#include "game/flow/TownRecord.h"

using namespace legion;

namespace towntest {
namespace {

TEST_F(TownTest, ANewRecordsTownGrowsByItsCosts) {
    Town& town = *towns[0];
    auto& d = save->severData;
    d.remainScroll = 100;
    d.gem = 100;
    d.ruby = 500;
    // Slots 0 (the hall) and 1 are usable.
    EXPECT_EQ(town.UsableSlots(), 2);
    EXPECT_EQ(town.BuildCost(1, 1), 3);
    TownBuilding* mine = Build(0, "Mine", 1);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(save->buildingIdx[0][1], 1);
    EXPECT_EQ(Info(0, 1), (BuildingInfo{1, 0}));
    EXPECT_EQ(d.remainScroll, 97);
    // A second build on a taken slot changes nothing.
    Build(0, "Barracks", 1);
    EXPECT_EQ(save->buildingIdx[0][1], 1);
    EXPECT_EQ(d.remainScroll, 97);
    // The hall's step costs 10 gems and opens slot 2.
    EXPECT_EQ(town.LvUpCost(0, 0), 10);
    town.LvUpTownBuilding(0, 0);
    EXPECT_EQ(d.gem, 90);
    EXPECT_EQ(Info(0, 0).grade, 2);
    EXPECT_EQ(town.UsableSlots(), 3);
    // Another slot's step costs its grade + 3 scrolls: 7 at grade 4.
    Info(0, 1).grade = 4;
    EXPECT_EQ(town.LvUpCost(1, 1), 7);
    town.LvUpTownBuilding(1, 1);
    EXPECT_EQ(d.remainScroll, 90);
    EXPECT_EQ(Info(0, 1).grade, 5);
    // A worker costs 10 x workers + 30 rubies: 50 with 2.
    Info(0, 1).lv = 2;
    EXPECT_EQ(town.PeopleUpCost(1, 1), 50);
    town.PeopleTownBuilding(1, 1);
    EXPECT_EQ(d.ruby, 450);
    EXPECT_EQ(Info(0, 1).lv, 3);
    EXPECT_EQ(save->questList[ToInt(MissionNumber::BuildingLv)], 3);
    // Steps on an empty slot do nothing.
    town.LvUpTownBuilding(1, 2);
    town.PeopleTownBuilding(1, 2);
    EXPECT_EQ(d.remainScroll, 90);
    EXPECT_EQ(d.ruby, 450);
    // The usable slots stop at the town's slot count.
    Info(0, 0).grade = 40;
    EXPECT_EQ(town.UsableSlots(), 10);
}

TEST_F(TownTest, CostChecksFollowTheBalance) {
    struct Case {
        int slot, gem, scroll, ruby;
        bool level, worker;
    };
    Info(0, 1) = {4, 2};
    save->buildingIdx[0][1] = 1;
    for (Case c : {Case{0, 9, 0, 0, false, false}, Case{0, 10, 0, 30, true, true},
                   Case{1, 0, 6, 49, false, false}, Case{1, 0, 7, 50, true, true}}) {
        SCOPED_TRACE(c.slot * 1000 + c.gem + c.scroll);
        save->severData.gem = c.gem;
        save->severData.remainScroll = c.scroll;
        save->severData.ruby = c.ruby;
        EXPECT_EQ(towns[0]->CheckLvUpCost(0, c.slot), c.level);
        EXPECT_EQ(towns[0]->CheckPeopleUpCost(0, c.slot), c.worker);
    }
}

TEST_F(TownTest, TownsOpenOneAfterAnotherUpToTheHighest) {
    save->severData.remainScroll = 25;
    GameObject* add = GameObject::Create("AddBtn");
    manager->addBtn = add;
    manager->TownBtnUpdate();
    EXPECT_TRUE(add->activeSelf());
    manager->OpenNextTown();
    EXPECT_EQ(save->severData.curTownOpenIdx, 1);
    EXPECT_EQ(save->severData.remainScroll, 15);
    EXPECT_EQ(Info(1, 0).grade, 1) << "the new town's hall";
    EXPECT_EQ(manager->curTownIdx, 1) << "and it shows";
    EXPECT_TRUE(add->activeSelf()) << "town 2 can still open";
    manager->OpenNextTown();
    EXPECT_EQ(save->severData.curTownOpenIdx, 2);
    EXPECT_FALSE(add->activeSelf());
    // A press past the highest town is refused: nothing paid, nothing opened.
    manager->OpenNextTown();
    EXPECT_EQ(save->severData.curTownOpenIdx, 2);
    EXPECT_EQ(save->severData.remainScroll, 5);
    // A town number outside the list shows nothing new.
    manager->SetTown(7);
    EXPECT_EQ(manager->curTownIdx, 2);
}

TEST_F(TownTest, OnlyTheShownTownsBuildingsAreDrawnAndTappable) {
    save->buildingIdx[1][1] = 5;
    Info(1, 1).grade = 1;
    manager->UpdateTownBuilding();
    manager->SetTown(0);
    TownBuilding* mill = towns[1]->BuildingAt(1);
    ASSERT_NE(mill, nullptr);
    EXPECT_FALSE(mill->GetComponentInChildren<engine::ShapeRenderer>()->enabled());
    EXPECT_FALSE(mill->GetComponent<engine::SphereCollider>()->enabled());
    EXPECT_FALSE(towns[1]->disableList[0]->activeSelf());
    manager->SetTown(1);
    EXPECT_TRUE(mill->GetComponentInChildren<engine::ShapeRenderer>()->enabled());
    EXPECT_TRUE(mill->GetComponent<engine::SphereCollider>()->enabled());
    EXPECT_TRUE(towns[1]->disableList[0]->activeSelf());
    EXPECT_EQ(towns[1]->transform()->localPosition(), TownManager::kTownLocalPos);
    // The copy keeps its template's light.
    EXPECT_EQ(mill->GetComponentInChildren<engine::ShapeRenderer>()->lightmapIndex, 1);
}

// ---- Values -------------------------------------------------------------------------------------

class TownValueTest : public TownTest {
  protected:
    std::vector<KindDef> Kinds() override {
        std::vector<KindDef> kinds = TownTest::Kinds();
        kinds.push_back({Row("Probe", 0, 9, 1, 0, 10, 0, 0, 100)});
        return kinds;
    }
};

TEST_F(TownValueTest, TheValueCapsByChunksAndThePaymentDoesNot) {
    struct Case {
        float value, lvfactor, peoplefactor;
        int maxreward, grade, workers;
        int shown, paid;
    };
    const Case cases[] = {
        {250, 0, 0, 100, 1, 0, 166, 250},   // 100 + 100 / 2 + 50 / 3
        {80, 0, 0, 100, 1, 0, 80, 80},      // below one chunk
        {100, 20, 5, 100, 3, 2, 125, 150},  // base 150: 100 + 50 / 2
        {100, 20, 5, 0, 3, 2, 150, 150},    // no cap without a chunk size
        {100, 20, 5, -5, 3, 2, 150, 150},
        // A base far beyond its chunks: the chunk loop stops at its bound (float steps of 1 no longer
        // lower a base of 1e9) instead of running for ever.
        {1e9f, 0, 0, 1, 1, 0, 12, 1000000000},
    };
    save->severData.remainScroll = 10;
    TownBuilding* probe = Build(0, "Probe", 1);
    ASSERT_NE(probe, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value + static_cast<float>(c.maxreward));
        BuildingData* row = manager->buildingDic.Find("Probe");
        row->value = c.value;
        row->lvfactor = c.lvfactor;
        row->peoplefactor = c.peoplefactor;
        row->maxreward = c.maxreward;
        probe->InitTown();
        Info(0, 1) = {c.grade, c.workers};
        EXPECT_EQ(probe->GetValue(c.grade, c.workers), c.shown);
        int gold = save->severData.gold;
        probe->GetReward();
        EXPECT_EQ(save->severData.gold - gold, c.paid);
    }
}

// ---- Production on the game clock -------------------------------------------------------------

TEST_F(TownTest, AGoldBuildingPaysAtEachPeriodEndAndTheRecordHoldsTheElapsedTime) {
    save->severData.remainScroll = 10;
    Build(0, "Mine", 1);
    int gold = save->severData.gold;
    RunFor(125);
    EXPECT_NEAR(Saved(0, 1), 125.0f, 0.1f);
    RunFor(600 - 125 - 1);
    EXPECT_EQ(save->severData.gold, gold);
    RunFor(2);
    EXPECT_EQ(save->severData.gold, gold + 100) << "one period of value 100 at grade 1";
    EXPECT_LT(Saved(0, 1), 2.0f) << "a new period";
    RunFor(600);
    EXPECT_EQ(save->severData.gold, gold + 200);
}

TEST_F(TownTest, ASavedTimeIsMadeSoundAndPaysAtMostOnce) {
    struct Case {
        const char* what;
        float saved;
        int paidAtOnce;    // within 0.2 s of the start
        float nextPeriod;  // seconds from the start to the following payment
    };
    const float period = 600;
    const Case cases[] = {
        {"three periods", 3 * period, 1, period + 0.1f},
        {"beyond a period", 1e30f, 1, period + 0.1f},
        {"negative", -50, 0, period},
        {"not a number", std::nanf(""), 0, period},
        {"a part of one", 500, 0, 100},
    };
    save->buildingIdx[0][1] = 1;
    Info(0, 1).grade = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Saved(0, 1) = c.saved;
        manager->UpdateTownBuilding();
        int gold = save->severData.gold;
        RunFor(0.05);
        EXPECT_EQ(save->severData.gold, gold) << "nothing before 0.1 s";
        RunFor(0.15);
        EXPECT_EQ(save->severData.gold, gold + 100 * c.paidAtOnce);
        EXPECT_TRUE(std::isfinite(Saved(0, 1)) && Saved(0, 1) >= 0 && Saved(0, 1) <= period);
        RunFor(c.nextPeriod - 0.2 - 0.5);
        EXPECT_EQ(save->severData.gold, gold + 100 * c.paidAtOnce) << "nothing more yet";
        RunFor(1);
        EXPECT_EQ(save->severData.gold, gold + 100 * (c.paidAtOnce + 1));
    }
}

TEST_F(TownTest, AHeroBuildingWaitsForItsClaimAndKeepsCounting) {
    save->severData.remainScroll = 10;
    Info(0, 0).grade = 2;
    TownBuilding* barracks = Build(0, "Barracks", 2);
    ASSERT_NE(barracks, nullptr);
    GameObject* mark = GameObject::Create("Notice");
    mark->SetActive(false);
    barracks->notifi = mark;
    RunFor(599);
    EXPECT_FALSE(barracks->activeReward);
    RunFor(2);
    EXPECT_TRUE(barracks->activeReward);
    EXPECT_TRUE(mark->activeSelf());
    RunFor(100);
    EXPECT_NEAR(Saved(0, 2), 101, 1) << "the clock counts on while the reward waits";
    // Placed again (a load): it waits again, a full period after it first became ready.
    manager->UpdateTownBuilding();
    barracks = towns[0]->BuildingAt(2);
    EXPECT_FALSE(barracks->activeReward);
    RunFor(600 - 101 - 2);
    EXPECT_FALSE(barracks->activeReward);
    RunFor(3);
    EXPECT_TRUE(barracks->activeReward);
    // The claim: a hero joins, a new period starts, the mark goes.
    barracks->notifi = mark;
    popup->OpenPanel(0, 2);
    EXPECT_EQ(popup->townBuilding.get(), barracks);
    size_t heroes = legion->UnitDBKeyHero().Count();
    popup->GetRandomHero("Barracks", 1, 0);
    EXPECT_EQ(legion->UnitDBKeyHero().Count(), heroes + 1);
    EXPECT_FALSE(barracks->activeReward);
    EXPECT_FLOAT_EQ(Saved(0, 2), 0);
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(TownTest, TheHeroClaimsGradeFollowsTheValue) {
    struct Case {
        float value;
        const char* kind;  // value % per draw: 150 always rises twice (Epic), 0 never (Normal)
    };
    save->severData.remainScroll = 10;
    Info(0, 0).grade = 2;
    TownBuilding* barracks = Build(0, "Barracks", 2);
    for (Case c : {Case{150, "Wizard"}, Case{0, "Knight"}}) {
        SCOPED_TRACE(c.kind);
        manager->buildingDic.Find("Barracks")->value = c.value;
        barracks->InitTown();
        popup->OpenPanel(0, 2);
        EXPECT_EQ(legion->GetHeroInfoFromUnitKey(c.kind), nullptr);
        popup->GetRandomHero("Barracks", 1, 0);
        EXPECT_NE(legion->GetHeroInfoFromUnitKey(c.kind), nullptr);
    }
}

TEST_F(TownTest, AnItemClaimAddsAnItemAndRestartsThePeriod) {
    save->severData.remainScroll = 10;
    Info(0, 0).grade = 3;
    TownBuilding* forge = Build(0, "Forge", 3);
    RunFor(601);
    ASSERT_TRUE(forge->activeReward);
    size_t owned = items->dicItem.Count();
    popup->OpenPanel(0, 3);
    popup->GetRandomWeapon("Forge", 1, 0);
    EXPECT_EQ(items->dicItem.Count(), owned + 1);
    EXPECT_FALSE(forge->activeReward);
    EXPECT_FLOAT_EQ(Saved(0, 3), 0);
}

TEST_F(TownTest, AnEmptyGradePaysNothingAndAHiddenTownPays) {
    // Town 1's steel mill while town 0 shows.
    save->buildingIdx[1][1] = 5;
    Info(1, 1).grade = 1;
    // Town 0's mine on a slot whose grade is 0.
    save->buildingIdx[0][1] = 1;
    Info(0, 1).grade = 0;
    manager->UpdateTownBuilding();
    manager->SetTown(0);
    int gold = save->severData.gold, stone = save->severData.stone;
    RunFor(601);
    EXPECT_EQ(save->severData.gold, gold);
    EXPECT_EQ(save->severData.stone, stone + 5);
}

TEST_F(TownTest, ARandomBuildingStartsNoTimer) {
    save->severData.remainScroll = 10;
    Info(0, 0).grade = 4;
    TownBuilding* gamble = Build(0, "Gamble", 4);
    ASSERT_NE(gamble, nullptr);
    EXPECT_FALSE(gamble->isActive);
    EXPECT_EQ(gamble->RunningRoutineCount(), 0);
    RunFor(700);
    EXPECT_FALSE(gamble->activeReward) << "no mark that nothing could clear";
}

TEST_F(TownTest, AClockSetBackRebasesThePeriodInsteadOfFreezingIt) {
    save->severData.remainScroll = 10;
    TownBuilding* mine = Build(0, "Mine", 1);
    RunFor(50);
    mine->startTime = GameClock::GameTime() + 1000;  // the period's start now lies ahead
    RunFor(1);
    EXPECT_LE(mine->startTime, GameClock::GameTime());
    float held = Saved(0, 1);
    EXPECT_GE(held, 50);
    RunFor(10);
    EXPECT_NEAR(Saved(0, 1), held + 10, 0.1f) << "it keeps counting";
}

TEST_F(TownTest, AResetLeavesEveryTownItsHallOnly) {
    save->severData.remainScroll = 10;
    Build(0, "Mine", 1);
    NewRecord();
    manager->ResetTownBuilding();
    Step();
    EXPECT_EQ(towns[0]->BuildingAt(1), nullptr);
    for (Town* t : towns) EXPECT_NE(t->BuildingAt(0), nullptr);
}

TEST_F(TownTest, RecordIndicesOutsideTheListsReadAsEmpty) {
    save->buildingLv[0].resize(1);  // a short list from a damaged save
    save->buildingLv[0][0] = {-3, -2};
    EXPECT_EQ(TownRecord::Info(0, 0), (BuildingInfo{0, 0})) << "negatives read 0";
    EXPECT_EQ(TownRecord::Info(0, 5), (BuildingInfo{0, 0}));
    EXPECT_EQ(TownRecord::Kind(9, 0), -1);
    EXPECT_EQ(TownRecord::TimeSlot(0, 12), nullptr);
    EXPECT_EQ(towns[0]->UsableSlots(), 1);
    EXPECT_EQ(towns[0]->PeopleUpCost(0, 5), 30);
    save->severData.remainScroll = 10;
    Build(0, "Mine", 11);  // no slot 11
    EXPECT_EQ(save->severData.remainScroll, 10);
}

}  // namespace
}  // namespace towntest
