// Castle skill objects: node levels, values and descriptions of both sides, broken trees, the opponent's
// tree, the components a battle's units get, and the Undead skeletons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/text/Localization.h"
#include "game/battle/CastleHumanObj.h"
#include "game/battle/CastleObj.h"
#include "game/battle/CastleUndeadObj.h"
#include "game/flow/CastleSkillHuman.h"
#include "game/flow/CastleSkillUndead.h"
#include "game/flow/FlowFixture.h"

using namespace legion;

namespace flowtest {
namespace {

// Node n of every race: valuestart 5 + n, value 2; row 18 x race + n's term "Node<row>".
class CastleSkillsTest : public FlowTest {
  protected:
    // The base set-up runs first because this body writes to the `save` it provides.
    // InitCastleSkill runs last, once race number, sheet and an 18-level tree are in place for
    // both objects.
    void SetUp() override {
        FlowTest::SetUp();
        auto rows = std::make_shared<CastleSkill>();
        // The 72 rows are four races of 18 nodes. The node number starts again for each race while
        // the name runs on: row 57 is node 3 of race 3, with the term "Node57" and valuestart 8.
        for (int i = 0; i < 72; ++i) {
            rows->dataArray.push_back({.name = "Node" + std::to_string(i),
                                       .castleskillnum = i % 18,
                                       .value = 2,
                                       .valuestart = 5.0f + static_cast<float>(i % 18)});
        }
        human = GameObject::Create("Human")->AddComponent<CastleSkillHuman>();
        undead = GameObject::Create("Undead")->AddComponent<CastleSkillUndead>();
        human->castleNum = 0;
        undead->castleNum = 3;
        // The casts give the list one element type, so both objects can be handled through their
        // common base. The human object is appended before the undead one, so the order in
        // castleSkills does not follow castleNum (0 and 3).
        for (CastleSkills* s : {static_cast<CastleSkills*>(human), static_cast<CastleSkills*>(undead)}) {
            s->castleSkillData = rows;
            save->castleSkills.emplace_back(s);
        }
        save->castleSkillTreeHuman.assign(18, 0);
        save->castleSkillTreeUndead.assign(18, 0);
        // From here on a test can write a level straight into the save's vector and the getters
        // return it, with no second call to InitCastleSkill.
        human->InitCastleSkill();
        undead->InitCastleSkill();
    }
    // The translation table is static and would carry the terms loaded by one test into the next.
    void TearDown() override {
        engine::Localization::Clear();
        FlowTest::TearDown();
    }

    // A placed player squad of `kind`, its bodies started as a battle starts them.
    GameObject* PlacedSquad(const char* kind) {
        int hero = legion->AddUnit(kind);
        // The count of squads already placed picks the entry in the list of allowed cells, so the
        // first call takes entry 0 and a second call takes entry 1.
        int cell = legion->CanRocateGridList()[save->GetCurRocateIdx().Count()];
        save->SaveCurRocateIdx(hero, cell);
        legion->GenerateUnit(hero, cell);
        // The bodies need one frame to start before a test reads their components.
        Step();
        return legion->CurRocateHeroPlayer().Find(hero)->get();
    }

    CastleSkillHuman* human = nullptr;
    CastleSkillUndead* undead = nullptr;
};

TEST_F(CastleSkillsTest, LevelsGiveTheirValues) {
    struct Case {
        int lv;
        // `value` is what the node contributes and `shown` is what the player is told. They differ
        // only at level 0, where nothing is contributed but the level-one value is still shown.
        // From level 1 on both are valuestart + value x (level - 1), so level 3 gives 8 + 2 x 2 =
        // 12.
        float value, shown;
    } cases[] = {{0, 0, 8}, {1, 8, 8}, {3, 12, 12}, {5, 16, 16}};  // node 3: valuestart 8, value 2
    for (const Case& c : cases) {
        save->castleSkillTreeHuman[3] = c.lv;
        EXPECT_EQ(human->GetSkillLv(3, true), c.lv);
        EXPECT_FLOAT_EQ(human->GetSkillLvValue(3, true), c.value) << c.lv;
        EXPECT_FLOAT_EQ(human->GetSkillValue(3, true), c.shown) << c.lv;
    }
}

TEST_F(CastleSkillsTest, DescriptionShowsTheLevelOneValueUntilTaken) {
    // Only "Node3" gets a translation, so the other nodes queried below must come back as empty
    // text.
    engine::Localization::LoadCsvText("Key,English\nNode3,Armour +{0}\n", "test");
    EXPECT_EQ(human->GetSkillDesc(3, true), "Armour +8");
    save->castleSkillTreeHuman[3] = 2;
    EXPECT_EQ(human->GetSkillDesc(3, true), "Armour +10");
    EXPECT_EQ(human->GetSkillDesc(4, true), "");  // no translation
    // Node 18 is one past the undead object's last node, 17.
    EXPECT_EQ(undead->GetSkillDesc(18, true), "");
}

// A tree of the wrong length is not read at all, even though node 3 exists in both the 17- and the
// 19-level one. The shown value is then 0 as well, unlike a proper tree at level 0, which shows 8.
// The description keeps its text and fills in 0.
TEST_F(CastleSkillsTest, ATreeOfAnotherLengthOrANodeOutsideReadsZeroEverywhere) {
    engine::Localization::LoadCsvText("Key,English\nNode3,Armour +{0}\n", "test");
    std::vector<int> shortTree(17, 5), longTree(19, 5);
    struct Case {
        const char* name;
        std::vector<int>* tree;
        int node;
    } cases[] = {{"17 levels", &shortTree, 3}, {"19 levels", &longTree, 3}, {"no tree", nullptr, 3}};
    for (const Case& c : cases) {
        human->castleSkillLv = c.tree;
        EXPECT_EQ(human->GetSkillLv(c.node, true), 0) << c.name;
        EXPECT_FLOAT_EQ(human->GetSkillLvValue(c.node, true), 0) << c.name;
        EXPECT_FLOAT_EQ(human->GetSkillValue(c.node, true), 0) << c.name;
        EXPECT_EQ(human->GetSkillDesc(c.node, true), "Armour +0") << c.name;
    }
    // This points the object back at the save's tree in place of the null left by the last case.
    // With all 18 levels at 5, a zero below can only come from the node number being out of range.
    human->InitCastleSkill();
    save->castleSkillTreeHuman.assign(18, 5);
    for (int node : {18, -1}) {
        EXPECT_EQ(human->GetSkillLv(node, true), 0) << node;
        EXPECT_FLOAT_EQ(human->GetSkillLvValue(node, true), 0) << node;
        EXPECT_FLOAT_EQ(human->GetSkillValue(node, true), 0) << node;
        EXPECT_EQ(human->GetSkillDesc(node, true), "") << node;
    }
}

// The two trees hold different levels for node 2, so the result tells which one was read. The mode
// is looked up at each query: switching it is enough, without another InitCastleSkill.
TEST_F(CastleSkillsTest, AnArenaRunReadsTheArenaTreeAlsoForTheSkeletonsNode) {
    save->castleSkillTreeUndead[2] = 1;
    save->castleSkillTreeArena.assign(18, 0);
    save->castleSkillTreeArena[2] = 4;
    flow->SetCurMode(ZRGameManager::GAME_STATE_ARENA);
    EXPECT_EQ(undead->GetSkillLv(2, true), 4);
    // Node 2 starts at 7, and level 4 adds three steps of 2, which makes 13.
    EXPECT_FLOAT_EQ(undead->GetSkillLvValue(2, true), 7 + 2 * 3);
    flow->SetCurMode(ZRGameManager::GAME_STATE_SINGLE);
    EXPECT_EQ(undead->GetSkillLv(2, true), 1);
}

TEST_F(CastleSkillsTest, TheOpponentsTreeIsCheckedAndClamped) {
    EXPECT_EQ(human->GetSkillLv(0, false), 0);  // before any opponent
    legiontest::LogCapture logs;
    std::vector<int> tree(18, 2);
    // One level below the range and one above it: -3 is raised to 0, 9 is lowered to 5, and the
    // untouched 2 passes through.
    tree[0] = -3;
    tree[1] = 9;
    human->InitCastleSkillEnemy(tree, 0);
    EXPECT_EQ(human->GetSkillLv(0, false), 0);
    EXPECT_EQ(human->GetSkillLv(1, false), 5);
    EXPECT_EQ(human->GetSkillLv(2, false), 2);
    EXPECT_TRUE(logs.Has("node 1"));
    // A tree of the wrong length is refused as a whole. The opponent's tree accepted before is
    // dropped too, so node 2 falls from 2 back to 0.
    human->InitCastleSkillEnemy(std::vector<int>(17, 3), 0);
    EXPECT_FALSE(human->castleSkillLvEnemy.has_value());
    EXPECT_EQ(human->GetSkillLv(2, false), 0);
    EXPECT_TRUE(logs.Has("17 levels"));
}

// The healing ratio is 0.25 plus the node's value as a percentage. Level 1 of node 0 gives 5,
// hence 0.30; level 5 gives 5 + 2 x 4 = 13, hence 0.38. Different levels on the two sides would
// expose a mix-up.
TEST_F(CastleSkillsTest, PvPWithOneRaceReadsEachSidesTreeFromTheOneObject) {
    save->castleSkillTreeHuman[0] = 1;  // 5: heals 0.30
    std::vector<int> theirs(18, 0);
    theirs[0] = 5;  // 13: heals 0.38
    human->InitCastleSkillEnemy(theirs, 0);
    GameObject* mine = PlacedSquad("Knight");
    GameObject* body = mine->transform()->GetChild(0)->gameObject();
    auto* enemyRoot = legion->GenerateSpawnUnitRandomPos(*TemplateInfo("Imp"), nullptr, false);
    GameObject* foe = enemyRoot->transform()->GetChild(0)->gameObject();
    // The race is set before ApplySkill, which chooses the component by it.
    castles->curCastle = 0;
    human->ApplySkill();
    body->GetComponent<HeroStateControl>()->GameStart();
    EXPECT_FLOAT_EQ(body->GetComponent<CastleHumanObj>()->holypotionRatoi, 0.30f);
    EXPECT_FLOAT_EQ(foe->GetComponent<CastleHumanObj>()->holypotionRatoi, 0.38f);
}

// No PvP mode is set here. Without an opponent's tree the summon keeps the plain 0.25; once a tree
// is stored, the next summon reads 0.30 from it directly after spawning.
TEST_F(CastleSkillsTest, AnEnemySummonOutsidePvPReadsTheLastOpponentsTree) {
    legion->enemyCastleIdx = 0;
    auto* before = legion->GenerateSpawnUnitRandomPos(*TemplateInfo("Imp"), nullptr, false);
    EXPECT_FLOAT_EQ(
        before->transform()->GetChild(0)->gameObject()->GetComponent<CastleHumanObj>()->holypotionRatoi,
        0.25f);
    std::vector<int> theirs(18, 0);
    theirs[0] = 1;
    human->InitCastleSkillEnemy(theirs, 0);
    auto* after = legion->GenerateSpawnUnitRandomPos(*TemplateInfo("Imp"), nullptr, false);
    EXPECT_FLOAT_EQ(
        after->transform()->GetChild(0)->gameObject()->GetComponent<CastleHumanObj>()->holypotionRatoi,
        0.30f);
}

TEST_F(CastleSkillsTest, ApplySkillLeavesExactlyOneComponentOfTheCurrentRace) {
    GameObject* squad = PlacedSquad("Knight");
    // Each body starts with an extra plain CastleObj, so the test also covers removing what was
    // there before.
    for (engine::Transform* t : squad->transform()->children()) t->gameObject()->AddComponent<CastleObj>();
    castles->curCastle = 3;
    // ApplySkill is called on the human object while the current race is 3: curCastle decides the
    // component, not the object that receives the call.
    human->ApplySkill();
    // Removed components are freed during the frame, so counting before this step could still find
    // them.
    Step();
    for (engine::Transform* t : squad->transform()->children()) {
        EXPECT_EQ(t->gameObject()->GetComponents<CastleObj>().size(), 1u);
        EXPECT_NE(t->gameObject()->GetComponent<CastleUndeadObj>(), nullptr);
    }
}

TEST_F(CastleSkillsTest, SkeletonsAreOneBodySquadsAtTheAveragesWholeLevel) {
    undead->genSkeleton = TemplateInfo("Imp")->gameObject();
    castles->curCastle = 3;
    struct Case {
        float lv, grade;
        int wantLv, wantGrade;
    } cases[] = {{3.7f, 2.2f, 3, 2}, {0, 0, 1, 1}, {std::nanf(""), std::nanf(""), 1, 1}};
    GridSlot* cell = board->gridListPlayer[18];
    for (const Case& c : cases) {
        legion->curAverLv = c.lv;
        legion->curAverGrade = c.grade;
        size_t squads = legion->CurRocateHeroPlayer().Count();
        undead->GenSkeletonOne(cell, true);
        ASSERT_EQ(legion->CurRocateHeroPlayer().Count(), squads + 1) << c.lv;
        UnitSet* set = nullptr;
        // The loop overwrites `set` on every pass and so ends on the last entry, which is taken as
        // the squad just generated.
        for (auto& [key, root] : legion->CurRocateHeroPlayer()) set = root->GetComponent<UnitSet>();
        EXPECT_EQ(set->transform()->childCount(), 1) << c.lv;
        EXPECT_EQ(set->cur.lv, c.wantLv) << c.lv;
        EXPECT_EQ(set->cur.grade, c.wantGrade) << c.lv;
        engine::GameObject* body = set->transform()->GetChild(0)->gameObject();
        EXPECT_NE(body->GetComponent<CastleUndeadObj>(), nullptr);
    }
}

}  // namespace
}  // namespace flowtest
