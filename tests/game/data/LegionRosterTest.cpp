// LegionManager roster: unit database, hero keys, grade points, prices, selling, rebirth, save and load,
// portraits.
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "game/battle/HeroAbillity.h"
#include "game/battle/HeroItem.h"
#include "game/data/LegionFixture.h"

using namespace legion;

namespace legiontest {
namespace {

using RosterTest = LegionTest;

// The extra row goes into a copy of the fixture's sheet, so a dragon without a template is read
// beside the normal rows. It must be logged and must stay out of the random draw pools, because a
// drawn name needs a template to build a hero from.
TEST_F(RosterTest, SheetRowsFillTheirTemplatesAndARowWithoutOneIsLogged) {
    LogCapture log;
    UNIT extra = sheet;
    extra.dataArray.push_back(Row("NoTemplateDragon", UnitGradeType::Normal, TRIBE::Dragon));
    legion->ReadUnitData(extra);
    EXPECT_TRUE(log.Has("Not exist Here data "));
    for (const auto& pool : legion->heroRandomList)
        EXPECT_EQ(std::count(pool.begin(), pool.end(), "NoTemplateDragon"), 0);
    // The Archer template itself carries the sheet's values after the read, so grade, tribe,
    // health and critical chance can be checked without adding a hero.
    auto* abil = TemplateInfo("Archer")->GetComponent<HeroAbillity>();
    EXPECT_EQ(abil->heroTypeGrade, UnitGradeType::Rare);
    EXPECT_EQ(abil->trube, TRIBE::Elf);
    EXPECT_FLOAT_EQ(abil->originHP, 300);
    EXPECT_FLOAT_EQ(abil->critical, 20);
    EXPECT_FLOAT_EQ(legion->unitLevelUpFactor, 10);
    EXPECT_FLOAT_EQ(HeroAbillity::stateValueList[0], 10);
}

// curHeroNum holds the next free key. It starts at 7 here and the four calls with a known kind
// take 7, 8, 9 and 10, which leaves 11. The unknown name returns -1 and takes no key.
TEST_F(RosterTest, HeroKeysGrowFromTheRecordAndAreNeverReused) {
    save->severData.curHeroNum = 7;
    int knight = legion->AddUnit("Knight");
    int archer = legion->AddUnit("Archer");
    EXPECT_EQ(knight, 7);
    EXPECT_EQ(archer, 8);
    // An owned kind adds nothing but uses up a key.
    EXPECT_EQ(legion->AddUnit("Knight"), 9);
    // The second Knight call returned key 9, but no hero stands behind that key: the roster still
    // holds just keys 7 and 8.
    EXPECT_EQ(legion->unitDBKeyHeroInfo.Count(), 2u);
    // Sold and drawn again: a new hero with a new key.
    legion->RemoveHero(knight);
    EXPECT_EQ(legion->GetHeroInfoFromUnitKey("Knight"), nullptr);
    int again = legion->AddUnit("Knight");
    EXPECT_EQ(again, 10);
    EXPECT_EQ(Info(again)->unitLv, 1);
    EXPECT_EQ(Info(again)->heroEnhGrade, 1);
    // A hero that has just joined the roster has an inactive object, as it has not been placed on
    // the board.
    EXPECT_FALSE(legion->GetHero(again)->activeSelf());
    EXPECT_EQ(legion->AddUnit("Nobody"), -1);
    EXPECT_EQ(save->severData.curHeroNum, 11);
}

// Going from grade g to g + 1 costs g points, and points left over are carried along. Result 1
// marks a call that finished a grade, result 2 one that only stored points.
TEST_F(RosterTest, GradePointsCompleteOneGradePerCall) {
    int key = legion->AddUnit("Knight");
    struct Step {
        int count, result, grade, points;
    };
    // Grade 1 needs one duplicate, grade 2 two, and so on.
    const Step steps[] = {{1, 1, 2, 0}, {1, 2, 2, 1}, {1, 1, 3, 0}, {2, 2, 3, 2}, {5, 1, 4, 4}};
    // The steps build on one another. In the last one, 2 stored points and 5 new ones make 7;
    // grade 3 takes 3 and 4 remain. Those 4 would pay for grade 4 as well, but one call completes
    // a single grade, so they stay stored.
    for (const Step& s : steps) {
        EXPECT_EQ(legion->AddGradePoint(key, s.count), s.result);
        EXPECT_EQ(Info(key)->heroEnhGrade, s.grade);
        EXPECT_EQ(Info(key)->remainGradePoint, s.points);
    }
    // A key that is not in the roster gives the None result instead of failing.
    EXPECT_EQ(legion->AddGradePoint(999, 1), ToInt(UnitGetType::None));
}

TEST_F(RosterTest, PricesOfLevelGradeAndSale) {
    int archer = legion->AddUnit("Archer");  // Rare
    // Grade and points are set by hand so that the price covers just the points still needed:
    // grade 3 needs 3 and 1 is held.
    Info(archer)->heroEnhGrade = 3;
    Info(archer)->remainGradePoint = 1;
    EXPECT_EQ(legion->GetGradeUpCost(archer), 1000);  // (3 - 1) x 2 x 250
    EXPECT_EQ(legion->GetLevelUpCost(archer), 130);   // 100 + 1 x 30
    Info(archer)->unitLv = 4;
    // The price follows the current level: 100 + 4 x 30 = 220.
    EXPECT_EQ(legion->GetLevelUpCost(archer), 220);
    EXPECT_EQ(legion->GetSellCost(archer), 15);

    // From here the prices are those of the arena, which start from a different base and carry the
    // factor 1.5.
    flow->isArenaMode = true;
    int arenaKnight = legion->AddUnitArenaMode("Knight");
    EXPECT_EQ(legion->GetLevelUpCost(arenaKnight), 10);  // 7 x 1.5 = 10.5, truncated
    legion->GetHero(arenaKnight)->GetComponent<HeroInfo>()->unitLv = 2;
    EXPECT_EQ(legion->GetArenaLvUpCost(arenaKnight), 15);  // (7 + 3) x 1.5
}

TEST_F(RosterTest, LevelAndGradeUpPayOutsideTheArenaOnly) {
    int archer = legion->AddUnit("Archer");
    // The grade price depends on the points already held, so they are set to zero to make the
    // expected cost exact.
    Info(archer)->remainGradePoint = 0;
    int gold = save->severData.gold, ruby = save->severData.ruby;
    // The return value is the price paid, 100 + 1 x 30 at level 1, and the same amount must leave
    // the gold balance.
    EXPECT_EQ(legion->LevelUpHero(archer), 130);
    EXPECT_EQ(save->severData.gold, gold - 130);
    EXPECT_EQ(Info(archer)->unitLv, 2);
    Info(archer)->remainGradePoint = 0;
    EXPECT_EQ(legion->GradeUpHero(archer), 500);  // (1 - 0) x 2 x 250
    EXPECT_EQ(save->severData.ruby, ruby - 500);
    EXPECT_EQ(Info(archer)->heroEnhGrade, 2);

    flow->isArenaMode = true;
    int arena = legion->AddUnitArenaMode("Archer");
    // The balances are read again because the purchases above have changed them; the arena
    // upgrades below must leave these new values alone.
    gold = save->severData.gold;
    ruby = save->severData.ruby;
    legion->LevelUpHero(arena);
    EXPECT_EQ(legion->GradeUpHero(arena), 0);
    EXPECT_EQ(save->severData.gold, gold);
    EXPECT_EQ(save->severData.ruby, ruby);
    // A second pick of an arena kind is a free grade.
    EXPECT_EQ(legion->AddUnitArenaMode("Archer"), -1);
    // Two raises add up here: the one by GradeUpHero and the one by the second pick take the hero
    // from grade 1 to 3. The pick returned -1 because it created no new hero.
    EXPECT_EQ(legion->GetHero(arena)->GetComponent<HeroInfo>()->heroEnhGrade, 3);
}

// The board and the saved formation are filled by separate calls, so both are set up here and both
// are checked after the level-up.
TEST_F(RosterTest, ALevelUpOfAPlacedHeroKeepsItsCell) {
    int key = legion->AddUnit("Knight");
    legion->GenerateUnit(key, 11);
    save->SaveCurRocateIdx(key, 11);
    legion->LevelUpHero(key);
    // This has to be an ASSERT, because the lookup below dereferences the placed hero and would
    // crash if it had left the board.
    ASSERT_EQ(CellOf(key), 11);
    auto* root = legion->CurRocateHeroPlayer().Find(key)->get();
    EXPECT_EQ(root->GetComponent<UnitSet>()->cur.lv, 2);
    // One entry, still under cell 11, shows that the level-up neither dropped the hero from the
    // formation nor entered it twice.
    EXPECT_EQ(save->GetCurRocateIdx().Count(), 1u);
    EXPECT_EQ(save->GetCurRocateIdx()[11], key);
}

// Level 9 falls back to 1 while grade 4 survives. The board and the saved formation must be
// emptied together, or the formation would still name a hero that no longer stands there.
TEST_F(RosterTest, RebirthResetsLevelsAndEmptiesTheBoard) {
    int key = legion->AddUnit("Knight");
    Info(key)->unitLv = 9;
    Info(key)->heroEnhGrade = 4;
    legion->GenerateUnit(key, 8);
    save->SaveCurRocateIdx(key, 8);
    legion->ResetHero();
    EXPECT_EQ(Info(key)->unitLv, 1);
    EXPECT_EQ(Info(key)->heroEnhGrade, 4);
    EXPECT_EQ(legion->CurRocateHeroPlayer().Count(), 0u);
    EXPECT_EQ(save->GetCurRocateIdx().Count(), 0u);
}

// The roster through its saved JSON form and back into a fresh roster.
class RosterSaveTest : public LegionTest {
  protected:
    // Sends heroSaveDB through its JSON text and rebuilds the roster from the result with bInit
    // cleared. The caller must run SaveTotalDic first, since the roster itself is not read here.
    // Hero pointers taken before the call should be fetched again afterwards.
    void Reload() {
        std::string json = engine::json::Write(SaveManager::Serialization<HeroSaveStruct>(save->heroSaveDB));
        SaveManager::Serialization<HeroSaveStruct> back;
        // A failed ASSERT in a helper leaves only the helper, so the test that called Reload still
        // runs on.
        ASSERT_TRUE(engine::json::Read(json, back));
        save->heroSaveDB = back.ToList();
        legion->bInit = false;
        legion->LoadTotalDic();
    }
};

TEST_F(RosterSaveTest, SavedHeroesComeBackWithTheirValues) {
    int key = legion->AddUnit("Wizard");
    Info(key)->unitLv = 5;
    Info(key)->heroEnhGrade = 3;
    Info(key)->remainGradePoint = 2;
    auto* item = legion->GetHero(key)->GetComponent<HeroItem>();
    // Only the middle item slot is filled. After the reload slot 0 must still be -1, which shows
    // that the slots do not shift.
    item->curItem1 = 44;
    legion->GetHero(key)->GetComponent<HeroAbillity>()->state = {1, 0, 2, 0, 0, 0, 0, 0};
    ASSERT_TRUE(legion->SaveTotalDic());
    ASSERT_EQ(save->heroSaveDB.size(), 1u);
    // The stat levels travel as a JSON text inside the record, so the exact text is checked.
    EXPECT_EQ(save->heroSaveDB[0].stateList, R"({"target":[1,0,2,0,0,0,0,0]})");
    Reload();
    HeroInfo* info = Info(key);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->unitLv, 5);
    EXPECT_EQ(info->heroEnhGrade, 3);
    EXPECT_EQ(info->remainGradePoint, 2);
    EXPECT_EQ(legion->GetHero(key)->GetComponent<HeroItem>()->curItem1, 44);
    EXPECT_EQ(legion->GetHero(key)->GetComponent<HeroItem>()->curItem0, -1);
    EXPECT_EQ(legion->GetHero(key)->GetComponent<HeroAbillity>()->state,
              (std::vector<int>{1, 0, 2, 0, 0, 0, 0, 0}));
    // Looking a hero up by kind and by key must lead to the same object after a reload.
    EXPECT_EQ(legion->GetHeroInfoFromUnitKey("Wizard"), info);
}

TEST_F(RosterSaveTest, BadSavedEntriesAreSkippedClampedOrKept) {
    LogCapture log;
    // The counter starts below the Ghost's key 5, so the load has to raise it.
    save->severData.curHeroNum = 3;
    save->heroSaveDB = {
        {"Knight", 2, 0, 1, 0, -1, -1, -1, ""},                                  // empty stat list: zeros
        {"Knight", 9, 1, 4, 0, -1, -1, -1, ""},                                  // second of a kind: dropped
        {"Archer", 1, 0, 1, 0, -1, -1, -1, ""},                                  // key taken: dropped
        {"Ghost", 3, 5, 2, 1, 7, -1, -1, R"({"target":[1,1,0,0,0,0,0,0]})"},     // unknown kind: kept
        {"Lich", 0, 2, 0, -3, -1, -1, -1, R"({"target":[1,-2,3]})"},             // out of range: clamped
        {"Wizard", 1, LegionManager::kSummonKeyBase + 4, 1, 0, -1, -1, -1, ""},  // summon-range key: kept
    };
    legion->bInit = false;
    legion->LoadTotalDic();
    // Knight with key 0 and Lich with key 2 become heroes; the other four entries are dropped or
    // kept aside.
    EXPECT_EQ(legion->unitDBKeyHeroInfo.Count(), 2u);
    EXPECT_EQ(Info(0)->unitKey, "Knight");
    EXPECT_EQ(Info(0)->unitLv, 2);
    EXPECT_EQ(legion->GetHero(0)->GetComponent<HeroAbillity>()->state, std::vector<int>(8, 0));
    // The Lich was saved with level 0, grade 0 and -3 points, which are raised to the lowest valid
    // values 1, 1 and 0.
    EXPECT_EQ(Info(2)->unitLv, 1);
    EXPECT_EQ(Info(2)->heroEnhGrade, 1);
    EXPECT_EQ(Info(2)->remainGradePoint, 0);
    // The saved list 1, -2, 3 has its negative entry set to 0 and is filled up with zeros to eight
    // stats.
    EXPECT_EQ(legion->GetHero(2)->GetComponent<HeroAbillity>()->state,
              (std::vector<int>{1, 0, 3, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(log.Has("appears twice"));
    EXPECT_TRUE(log.Has("no template"));
    EXPECT_TRUE(log.Has("key outside"));
    // Keys of the saved heroes, the kept one included, are never handed out again.
    EXPECT_EQ(save->severData.curHeroNum, 6);

    ASSERT_TRUE(legion->SaveTotalDic());
    // The two loaded heroes are written first and the two kept entries follow, so Ghost is at
    // index 2 and the summon-range Wizard at index 3.
    ASSERT_EQ(save->heroSaveDB.size(), 4u);
    EXPECT_EQ(save->heroSaveDB[2].unitKey, "Ghost");
    EXPECT_EQ(save->heroSaveDB[3].heroKeyNum, LegionManager::kSummonKeyBase + 4);
    EXPECT_EQ(save->heroSaveDB[2].stateList, R"({"target":[1,1,0,0,0,0,0,0]})");
    // Key 5 belongs to the kept Ghost, which has no hero object. Removing it must still take its
    // entry out of the next save.
    legion->RemoveHero(5);
    ASSERT_TRUE(legion->SaveTotalDic());
    EXPECT_EQ(save->heroSaveDB.size(), 3u);
}

// A manager that has not loaded must refuse to save, since its empty roster would overwrite the
// stored heroes. A loaded roster that is really empty does write its empty list.
TEST_F(RosterSaveTest, EmptyRosterSavesButNotBeforeTheFirstLoad) {
    auto* fresh = GameObject::Create("Other")->AddComponent<LegionManager>();
    save->heroSaveDB = {{"Knight", 1, 0, 1, 0, -1, -1, -1, ""}};
    EXPECT_FALSE(fresh->SaveTotalDic());
    EXPECT_EQ(save->heroSaveDB.size(), 1u);
    EXPECT_TRUE(legion->SaveTotalDic());
    EXPECT_TRUE(save->heroSaveDB.empty());
}

TEST_F(RosterSaveTest, TheArenaRosterIsNeverSaved) {
    flow->isArenaMode = true;
    legion->AddUnitArenaMode("Knight");
    // The flag is off again at save time, so the Knight must be left out because of the roster it
    // belongs to, not because of the current mode.
    flow->isArenaMode = false;
    legion->AddUnit("Archer");
    ASSERT_TRUE(legion->SaveTotalDic());
    ASSERT_EQ(save->heroSaveDB.size(), 1u);
    EXPECT_EQ(save->heroSaveDB[0].unitKey, "Archer");
}

TEST_F(RosterTest, PortraitsShowOneModelAndPlaceTheCamera) {
    legion->renderTextPos = GameObject::Create("PortraitHolder");
    legion->cameraRender = GameObject::Create("PortraitCamera");
    legion->UpdateHeroCamera("Knight");
    legion->UpdateHeroCamera("Archer");
    Step();  // destroyed models leave at the end of the frame
    engine::Transform* holder = legion->renderTextPos->transform();
    ASSERT_EQ(holder->childCount(), 1);
    GameObject* model = holder->GetChild(0)->gameObject();
    EXPECT_TRUE(model->activeSelf());
    // A portrait is for show, so the copied model has its ability component switched off.
    EXPECT_FALSE(model->GetComponent<HeroAbillity>()->enabled());
    EXPECT_NEAR(legion->cameraRender->transform()->localPosition().y, 1.68f, 1e-5f);

    // A template with a "CameraPos" child gives the camera that child's place.
    GameObject* pos = GameObject::Create("CameraPos", templates[2]->transform());
    // The camera should take the child's place relative to the holder, so the offsets 3 and -4 are
    // added to the holder's world position below.
    pos->transform()->SetLocalPosition(engine::Vec3{0, 3, -4});
    legion->UpdateHeroCamera("Wizard");
    Step();
    engine::Vec3 at = legion->cameraRender->transform()->position();
    EXPECT_NEAR(at.y, holder->position().y + 3, 1e-4f);
    EXPECT_NEAR(at.z, holder->position().z - 4, 1e-4f);

    // Clearing hides the model but leaves it in the holder; an empty unit key is what removes it.
    legion->ClearCamara();
    EXPECT_FALSE(holder->GetChild(0)->gameObject()->activeSelf());
    legion->UpdateHeroCamera("");
    Step();
    EXPECT_EQ(holder->childCount(), 0);
}

}  // namespace
}  // namespace legiontest

namespace legiontest {
namespace {

TEST_F(RosterTest, ListPortraitsUseTheirOwnHoldersAndCameras) {
    // With two holders, filling index 1 can be told apart from wrongly filling index 0.
    for (int i = 0; i < 2; ++i) {
        legion->renderTextPosList.emplace_back(GameObject::Create("ListHolder" + std::to_string(i)));
        legion->cameraRenderList.emplace_back(GameObject::Create("ListCamera" + std::to_string(i)));
    }
    legion->unitCameraList = GameObject::Create("ListCameras");
    legion->UpdateHeroCameraList(1, "Lich");
    legion->UpdateHeroCameraList(5, "Lich");  // no such holder: logged, nothing shown
    EXPECT_EQ(legion->renderTextPosList[0]->transform()->childCount(), 0);
    ASSERT_EQ(legion->renderTextPosList[1]->transform()->childCount(), 1);
    EXPECT_EQ(legion->renderTextPosList[1]
                  ->transform()
                  ->GetChild(0)
                  ->gameObject()
                  ->GetComponent<HeroInfo>()
                  ->unitKey,
              "Lich");
    legion->SetCameraList(false);
    EXPECT_FALSE(legion->unitCameraList->activeSelf());
}

// The stats of a hero already in the roster are spoiled by hand, and InitUnitData must write the
// sheet's values back: damage from 1 to 20, critical chance from 50 to 20.
TEST_F(RosterTest, InitUnitDataRefreshesEveryHerosSheetStats) {
    int key = legion->AddUnit("Knight");
    auto* abil = legion->GetHero(key)->GetComponent<HeroAbillity>();
    abil->originDmg = 1;
    abil->critical = 50;
    legion->InitUnitData();
    EXPECT_FLOAT_EQ(abil->originDmg, 20);
    EXPECT_FLOAT_EQ(abil->critical, 20);
}

}  // namespace
}  // namespace legiontest
