// Castles: hit points by level, level-ups and their rewards, the castle HUD, the unit-slot price and button,
// castle changes.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/FlowFixture.h"
#include "tests/game/ui/TutorialArrows.h"

using namespace legion;

namespace flowtest {
namespace {

// Row 0 of the fixture: starthp 500, perlevel 50, maxhp 2000, lexpstart 100, lexpfactor 20,
// maxexp 1000, lvrewardgold 400, lvrewardgem 30; single rewards cleargoldstart 100, perlevel 30.
class CastleTest : public FlowTest {
  protected:
    static engine::Text* Label(const char* name) {
        return GameObject::Create(name)->AddComponent<engine::Text>();
    }
    static engine::Slider* Bar(const char* name) {
        return GameObject::Create(name)->AddComponent<engine::Slider>();
    }
};

TEST_F(CastleTest, HitPointsByLevel) {
    // Level 1 has the bare starthp and each further level adds 50. Level 31 reaches the maximum
    // exactly (500 + 50 x 30 = 2000), while level 100 would come to 5450 and is held at 2000.
    const struct { int lv, hp; } cases[] = {{1, 500}, {2, 550}, {31, 2000}, {100, 2000}};
    for (const auto& c : cases) EXPECT_EQ(castles->GetCastleHP(c.lv), c.hp) << "level " << c.lv;
}

TEST_F(CastleTest, ExperienceThresholdStopsAtMaxexp) {
    EXPECT_EQ(castles->GetExpThreshold(1), 100);
    // Level 46 meets the cap without being cut: 100 + 20 x 45 = 1000.
    EXPECT_EQ(castles->GetExpThreshold(46), 1000);
    EXPECT_EQ(castles->GetExpThreshold(47), 1000);  // 100 + 20 x 46 = 1020 is capped
}

// One grant can raise several levels, but the threshold stays that of the level before the grant.
// In "2.5 thresholds" both level-ups cost 100 and leave 50; if the second cost level 2's 120, only
// 30 would be left.
TEST_F(CastleTest, LevelUpsAndTheirRewards) {
    struct Case {
        const char* name;
        int lv, exp, grant;
        int lvAfter, expAfter, levelUps;
    } cases[] = {
        {"below the threshold", 1, 10, 50, 1, 60, 0},
        {"exactly the threshold", 1, 0, 100, 2, 0, 1},
        {"2.5 thresholds", 1, 0, 250, 3, 50, 2},
        {"at the cap", 60, 0, 1500, 61, 500, 1},
    };
    for (const auto& c : cases) {
        // All cases share one record. Level and experience are set anew for each, while gold,
        // rubies and scrolls keep growing and are therefore compared as differences.
        auto& rec = save->severData;
        rec.userLv = c.lv;
        rec.userExp = c.exp;
        int gold = rec.gold, ruby = rec.ruby, scroll = rec.remainScroll;
        castles->AddExp(c.grant);
        EXPECT_EQ(rec.userLv, c.lvAfter) << c.name;
        EXPECT_EQ(rec.userExp, c.expAfter) << c.name;
        // Every level-up pays the reward of the level before the grant (not yet raised).
        int perLevelGold = 2 * (100 + 30 * (c.lv + 1));
        // At level 1 a level-up pays 2 x (100 + 30 x 2) = 320 gold, so the two level-ups of the
        // third case pay 640.
        EXPECT_EQ(rec.gold - gold, c.levelUps * perLevelGold) << c.name;
        EXPECT_EQ(rec.ruby - ruby, c.levelUps * 30) << c.name;
        EXPECT_EQ(rec.remainScroll - scroll, c.levelUps) << c.name;
    }
}

TEST_F(CastleTest, LevelUpShowsThePanelAndAdvancesTheTutorial) {
    castles->levelUpPanel = GameObject::Create("LevelUp");
    castles->levelUpPanel->SetActive(false);
    tutorialtest::TutorialArrows arrows;
    // The arrows get a frame to start before they are hidden, so that the one shown afterwards
    // comes from the level-up.
    Step();
    arrows.HideAll();
    castles->AddExp(100);
    EXPECT_TRUE(castles->levelUpPanel->activeSelf());
    EXPECT_EQ(arrows.ShownNames(), std::vector<std::string>{"tutorialGridBtn"});
}

// An empty level row makes the threshold 0, which every amount would reach. The grant is then only
// added to the experience, the level stays at 1 and a message is logged.
TEST_F(CastleTest, ThresholdOfZeroAddsWithoutLevelling) {
    CastleLevel broken;
    broken.dataArray.push_back(CastleLevelData{});
    castles->castleLevelData = std::make_shared<CastleLevel>(broken);
    legiontest::LogCapture logs;
    castles->AddExp(40);
    EXPECT_EQ(save->severData.userLv, 1);
    EXPECT_EQ(save->severData.userExp, 40);
    EXPECT_TRUE(logs.Has("threshold"));
}

// Labels and bars are attached before InitGame because it fills them in. The experience bar takes
// the fraction of the level's threshold, 25 / 100 = 0.25, and its label the same as a percentage.
TEST_F(CastleTest, DisplayAfterResetAndAfterAHit) {
    hp->playerText = Label("PlayerText");
    hp->enemyText = Label("EnemyText");
    hp->playerTextMain = Label("PlayerTextMain");
    hp->playerCastleHP = Bar("PlayerBar");
    hp->enemyCastleHP = Bar("EnemyBar");
    hp->playerEXP = Bar("ExpBar");
    hp->playerExpText = Label("ExpText");
    hp->userLevel = Label("Level");
    hp->userName = Label("Name");
    save->severData.userName = "Ann";
    save->severData.userExp = 25;
    hp->InitGame();
    EXPECT_EQ(hp->playerText->text, "HP. 500 / 500");
    EXPECT_EQ(hp->enemyText->text, "HP. 500 / 500");
    EXPECT_EQ(hp->playerTextMain->text, "HP. 500 / 500");
    EXPECT_FLOAT_EQ(hp->playerCastleHP->maxValue(), 500);
    EXPECT_FLOAT_EQ(hp->playerEXP->value(), 0.25f);
    EXPECT_EQ(hp->playerExpText->text, "Exp. 25.0%");
    EXPECT_EQ(hp->userLevel->text, "Lv.1");
    EXPECT_EQ(hp->userName->text, "Ann");

    // The first argument selects the player's castle. A hit rewrites the battle label without the
    // "HP. " prefix that the reset puts there.
    hp->Attack(true, 3);
    EXPECT_EQ(hp->playerText->text, "497 / 500");
    EXPECT_FLOAT_EQ(hp->playerCastleHP->value(), 497);
    EXPECT_EQ(hp->playerTextMain->text, "HP. 500 / 500");  // the home screen is not touched
    EXPECT_EQ(hp->enemyText->text, "HP. 500 / 500");
}

// Stage 5 stands in for the castle level on both sides: 500 + 50 x 4 = 700. The experience bar
// still uses the saved level 2, giving 60 / 120 = 0.5; with level 5 the threshold would be 180.
TEST_F(CastleTest, ArenaRunFollowsTheArenaStageExceptTheExperienceBar) {
    hp->userLevel = Label("Level");
    hp->playerEXP = Bar("ExpBar");
    GameObject::Create("Arena")->AddComponent<ArenaModeManager>()->curStage = 5;
    save->severData.userLv = 2;
    save->severData.userExp = 60;  // threshold of level 2: 120
    // The mode must be set before InitGame, which works out the hit points from it.
    flow->isArenaMode = true;
    hp->InitGame();
    EXPECT_FLOAT_EQ(hp->maxPlayerCastleHP, 700);
    EXPECT_FLOAT_EQ(hp->maxEnemyCastleHP, 700);
    EXPECT_EQ(hp->userLevel->text, "Lv.5");
    EXPECT_FLOAT_EQ(hp->playerEXP->value(), 0.5f);
}

TEST_F(CastleTest, UnitSlotPrice) {
    // The price depends on the slots already owned, and its steps are uneven: 1500 more for the
    // second purchase, 2500 more for the third.
    const struct { int slots, price; } cases[] = {{3, 1000}, {4, 2500}, {5, 5000}};
    for (const auto& c : cases) {
        save->severData.unitCount = c.slots;
        EXPECT_EQ(castles->GridUpCost(), c.price) << c.slots << " slots";
    }
}

TEST_F(CastleTest, UnitSlotButtonAndPurchase) {
    GameObject* btnGo = GameObject::Create("GridBtn");
    btnGo->AddComponent<engine::Image>();
    castles->gridBtn = btnGo->AddComponent<engine::Button>();
    // Only the button is handed to the manager. The price label is found among the button's
    // children, here behind an icon that has no text.
    GameObject::Create("Icon", btnGo->transform());
    auto* price = GameObject::Create("Price", btnGo->transform())->AddComponent<engine::Text>();
    auto& rec = save->severData;
    rec.unitCount = 3;
    rec.gold = 999;
    castles->UpdateGridButton();
    EXPECT_EQ(price->text, "x1000");
    EXPECT_TRUE(btnGo->activeSelf());
    EXPECT_FALSE(castles->gridBtn->interactable);
    // Gold equal to the price is enough; one less leaves the button visible but not clickable.
    rec.gold = 1000;
    castles->UpdateGridButton();
    EXPECT_TRUE(castles->gridBtn->interactable);

    // The purchase takes the gold, adds the slot and refreshes the label itself, as no
    // UpdateGridButton call comes before the check for the next price.
    castles->GridUp();
    EXPECT_EQ(rec.gold, 0);
    EXPECT_EQ(rec.unitCount, 4);
    EXPECT_EQ(price->text, "x2500");

    // At the maximum the whole button object is hidden, not just disabled.
    rec.unitCount = legion->maxUnitCount;
    castles->UpdateGridButton();
    EXPECT_FALSE(btnGo->activeSelf());
}

TEST_F(CastleTest, CastleKeysAndRaceNumbers) {
    EXPECT_EQ(CastleManager::GetCastleIdx("CastleHuman"), 0);
    EXPECT_EQ(CastleManager::GetCastleIdx("CastleOrc"), 1);
    EXPECT_EQ(CastleManager::GetCastleIdx("CastleElf"), 2);
    EXPECT_EQ(CastleManager::GetCastleIdx("CastleUndead"), 3);
    // A key without a known race falls back to 0, so callers cannot tell it from "CastleHuman" by
    // the number.
    EXPECT_EQ(CastleManager::GetCastleIdx("Castle"), 0);
}

// Adds two castles, each with a hidden model and a hidden shadow, so that a test sees exactly what
// a change switches on.
class CastleChangeTest : public CastleTest {
  protected:
    void SetUp() override {
        CastleTest::SetUp();
        CASTLE sheet;
        const char* keys[] = {"CastleHuman", "CastleOrc"};
        for (int i = 0; i < 2; ++i) {
            CASTLEData row;
            // The row number equals the position in castleList and castleListShadow, so the number
            // found for a key also picks the right model and shadow.
            row.num = i;
            row.key = keys[i];
            sheet.dataArray.push_back(row);
            GameObject* model = GameObject::Create(keys[i]);
            model->SetActive(false);
            castles->castleList.emplace_back(model);
            GameObject* shadow = GameObject::Create(std::string(keys[i]) + "Shadow");
            shadow->SetActive(false);
            castles->castleListShadow.emplace_back(shadow);
        }
        castles->castleData = std::make_shared<CASTLE>(sheet);
        castles->playerCastleRoot = GameObject::Create("PlayerCastleRoot");
        // The sheet has to be assigned before it is read.
        castles->ReadCastleData();
        save->castleLv.assign(10, 0);
        // Castle levels are indexed by castle number, so entry 1 belongs to "CastleOrc".
        save->castleLv[1] = 4;
    }
};

TEST_F(CastleChangeTest, ChangeShowsOneCastleAndStoresItOutsideArena) {
    castles->ChangePlayerCastle("CastleOrc", false);
    EXPECT_EQ(castles->curCastle, 1);
    EXPECT_EQ(castles->curCastleName, "CastleOrc");
    EXPECT_EQ(save->severData.curCastle, "CastleOrc");
    EXPECT_TRUE(castles->castleList[1]->activeSelf());
    EXPECT_FALSE(castles->castleList[0]->activeSelf());
    // The chosen model itself is moved under the player's root, so the list entry and the castle
    // on display are the same object.
    EXPECT_EQ(castles->castleList[1]->transform()->parent(), castles->playerCastleRoot->transform());
    ASSERT_TRUE(castles->playerCastleShadow);
    EXPECT_EQ(castles->GetCastleLv("CastleOrc"), 4);
    // An unknown key reads as level 0.
    EXPECT_EQ(castles->GetCastleLv("CastleNone"), 0);

    // In an arena run the current castle changes as usual, but the record keeps the earlier
    // choice.
    flow->isArenaMode = true;
    castles->ChangePlayerCastle("CastleHuman", false);
    EXPECT_EQ(castles->curCastle, 0);
    EXPECT_EQ(save->severData.curCastle, "CastleOrc");  // an arena run's castle is not saved
}

// With an unknown key the old shadow is gone, yet the current castle number and its visible model
// stay. Code that uses playerCastleShadow must therefore allow for it being empty while a castle
// is shown.
TEST_F(CastleChangeTest, UnknownKeyRemovesOnlyTheShadow) {
    castles->ChangePlayerCastle("CastleOrc", false);
    castles->ChangePlayerCastle("CastleNone", false);
    EXPECT_FALSE(castles->playerCastleShadow);
    EXPECT_EQ(castles->curCastle, 1);
    EXPECT_TRUE(castles->castleList[1]->activeSelf());
    // The lookups answer an unknown key with null or empty text, so their callers have to check
    // the result.
    EXPECT_EQ(castles->ChangePlayerCastleEnemy("CastleNone", true), nullptr);
    EXPECT_EQ(castles->GetCastleImage("CastleNone"), nullptr);
    EXPECT_EQ(castles->GetCastleName("CastleNone"), "");
}

TEST_F(CastleTest, NameUpdateReachesRecordLabelsAndChat) {
    hp->userNameMain = Label("NameMain");
    hp->userNameSetting = Label("NameSetting");
    int chats = 0;
    // The hook counts its calls, which shows that one name change starts the chat exactly once.
    hp->hooks.chatInit = [&] { ++chats; };
    hp->UpdateName("Bo");
    EXPECT_EQ(save->severData.userName, "Bo");
    EXPECT_TRUE(save->severData.isNameSet);
    EXPECT_EQ(hp->userNameMain->text, "Bo");
    EXPECT_EQ(hp->userNameSetting->text, "Bo");
    EXPECT_EQ(chats, 1);
}

}  // namespace
}  // namespace flowtest
