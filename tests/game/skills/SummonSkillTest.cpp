// Summoning and undead skills: the knight's raising (and its recast), the skull archer's summon beside its
// victim, the summons' keys, battle and added damage, the skeletons' withering and the grip's throw.
#include <gtest/gtest.h>

#include "SkillArmyFixture.h"
#include "game/battle/MathManager.h"
#include "game/flow/CastleSkillUndead.h"
#include "game/skills/HeroSkillSkeleton.h"
#include "game/skills/HeroSkillSkullArcher.h"
#include "game/skills/HeroSkillUndeadGrip.h"
#include "game/skills/HeroSkillUndeadKnight.h"

using namespace legion;

namespace skilltest {
namespace {

using Move = HeroMoveControl::HeroMoveType;

// The outer ring reaches the diagonal two cells away; a summon lands on the inner ring of a cell of it.
constexpr float kOuterRing = 2.83f;
constexpr float kBeside = kOuterRing + 1.42f;

class SummonSkillTest : public SkillArmyTest {
  protected:
    void SetUp() override {
        SkillArmyTest::SetUp();
        skeleton = SummonTemplate("TestSkeleton");
    }
    // The squads summoned so far (registered under summon keys) on a side.
    std::vector<UnitSet*> Summons(bool isPlayer) const {
        std::vector<UnitSet*> out;
        for (GameObject* root : SquadsOf(isPlayer)) {
            auto* set = root->GetComponent<UnitSet>();
            if (set && set->isSpawn) out.push_back(set);
        }
        return out;
    }
    GameObject* skeleton = nullptr;
};

TEST_F(SummonSkillTest, KnightRaisesBesideItselfAndOnlyTheFirstBodyGetsSd) {
    auto* knight = Caster<HeroSkillUndeadKnight>(PlayerCell(2, 3), kStill);
    knight->genUnit = skeleton;
    knight->GetComponent<HeroInfo>()->unitLv = 7;
    knight->GetComponent<HeroInfo>()->heroEnhGrade = 2;
    SetSkill(knight->gameObject(), 12, 10);
    StartBattle();
    Run(1.9f);  // the first raise comes within 0.2 T
    auto raised = Summons(true);
    ASSERT_EQ(raised.size(), 1u);
    UnitSet* set = raised[0];
    EXPECT_LE(MathManager::Distance2D(set->centerGrid->pos, CellOf(knight->gameObject())->pos), kBeside);
    ASSERT_EQ(set->transform()->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        GameObject* body = set->transform()->GetChild(i)->gameObject();
        EXPECT_FLOAT_EQ(Buff(body)->addDamage, i == 0 ? 12.0f : 0.0f) << "body " << i;
        EXPECT_EQ(body->GetComponent<HeroInfo>()->unitLv, 7);
        EXPECT_EQ(body->GetComponent<HeroInfo>()->heroEnhGrade, 2);
        // Nobody's hero: no hero key, no formation slot.
        EXPECT_EQ(body->GetComponent<HeroInfo>()->heroKeyNum, -1);
        EXPECT_TRUE(State(body)->isSpawn);
    }
    EXPECT_EQ(set->cur.unitKeynum, -1);
    // The next raise T later.
    Run(9.9f);
    EXPECT_EQ(Summons(true).size(), 2u);
}

TEST_F(SummonSkillTest, MageRecastRaisesTwoEachTurn) {
    struct Case {
        float mage;
        size_t perTurn;
    } cases[] = {{0, 1}, {100, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mage);
        for (GameObject* root : SquadsOf(true)) engine::Destroy(root);
        board->curRocateHeroPlayer.Clear();
        chars->playerHeroList.clear();
        auto* knight = Caster<HeroSkillUndeadKnight>(PlayerCell(2, 3), kStill);
        knight->genUnit = skeleton;
        SetSkill(knight->gameObject(), 0, 10);
        SetMage(knight->gameObject(), c.mage);
        StartBattle();
        Run(2.1f);
        EXPECT_EQ(Summons(true).size(), c.perTurn);
        Run(10);
        EXPECT_EQ(Summons(true).size(), 2 * c.perTurn);
        engine::Destroy(knight->gameObject());
        Step();
    }
}

TEST_F(SummonSkillTest, NoSummonOnceTheBattleHasEnded) {
    auto* knight = Caster<HeroSkillUndeadKnight>(PlayerCell(2, 3), kStill);
    knight->genUnit = skeleton;
    SetSkill(knight->gameObject(), 0, 10);
    StartBattle();
    game->gameState = ZRGameManager::GAME_STATE_MENU;  // the battle is over, the knight not yet gone
    Run(12);
    EXPECT_TRUE(Summons(true).empty());
}

TEST_F(SummonSkillTest, SkullArcherRaisesBesideItsVictimAtMostOncePerT) {
    auto* archer = Caster<HeroSkillSkullArcher>(PlayerCell(3, 3), kStill);
    archer->genUnit = skeleton;
    GameObject* victim = Dummy(EnemyCell(1, 3), false);
    SetSkill(archer->gameObject(), 0, 10);
    StartBattle();
    HoldCombat();
    game->gameState = ZRGameManager::GAME_STATE_PLAY;
    // Armed between 3 and 7 s after the battle start.
    Run(7.1f);
    archer->AfterHit(CastleBlock(Vec3{0, 0, -9}), false);  // a castle block never summons
    archer->AfterHit(victim, false);
    archer->AfterHit(victim, false);  // spent until T has passed
    Run(0.5f);
    auto raised = Summons(true);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_LE(MathManager::Distance2D(raised[0]->centerGrid->pos, CellOf(victim)->pos), kBeside);
    // With the victim's outer ring full the summon is lost and the timer spent.
    Run(10);
    for (const auto& c : CellOf(victim)->nearGridArray2)
        if (!c->curUnit) Occupy(c.get());
    archer->AfterHit(victim, false);
    Run(0.5f);
    EXPECT_EQ(Summons(true).size(), 1u);
}

TEST_F(SummonSkillTest, SkeletonsWitherEverySecond) {
    // The Undead castle's tree of the player's side, node 2 at level 1 with value 2 when wanted.
    auto rows = std::make_shared<CastleSkill>();
    rows->dataArray.resize(72);
    rows->dataArray[18 * 3 + 2].valuestart = 2;
    std::vector<int> tree(18, 0);
    auto* undead = GameObject::Create("CastleSkillUndead")->AddComponent<CastleSkillUndead>();
    undead->castleNum = 3;
    undead->castleSkillData = rows;
    undead->castleSkillLv = &tree;
    struct Case {
        const char* what;
        int nodeLv;
        float perSecond;  // of 100 hit points
        float diesAfter;
    } cases[] = {{"5 % without the castle node", 0, 5, 20}, {"the node's value in percent", 1, 2, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tree[2] = c.nodeLv;
        chars->playerHeroList.clear();
        auto* body = Caster<HeroSkillSkeleton>(PlayerCell(2, 3), kStill);
        GameObject* go = body->gameObject();
        StartBattle();
        HoldCombat();
        Run(0.95f);
        EXPECT_FLOAT_EQ(Lost(go), 0);
        Run(0.1f);
        EXPECT_NEAR(Lost(go), c.perSecond, 1e-3f);
        Run(c.diesAfter - 2);
        EXPECT_FALSE(State(go)->isDying);
        Run(1);
        EXPECT_TRUE(State(go)->isDying);
        engine::Destroy(go);
        Step();
    }
}

TEST_F(SummonSkillTest, GripHurlsItsFoeBesideTheFarthestEnemyWithinTwenty) {
    auto* grip = Caster<HeroSkillUndeadGrip>(PlayerCell(0, 3), kStill);
    SetSkill(grip->gameObject(), 30, 10);
    GameObject* seized = Dummy(EnemyCell(0, 3), false);
    GameObject* farthest = Dummy(EnemyCell(3, 1), false);
    GameObject* flyer = Body(
        EnemyCell(3, 0), {.isPlayer = false, .detect = 0.5f, .speed = 0, .move = Move::HERO_MOVE_TYPE_FLY});
    StartBattle();
    HoldCombat();
    Engage(grip->gameObject(), seized);
    grip->SkillHit();
    EXPECT_TRUE(State(seized)->isStun);
    EXPECT_FALSE(State(grip->gameObject())->target);
    // The landing cell: the free cell of the farthest enemy's outer ring nearest the grip.
    Run(1.45f);
    GridSlot* landing = CellOf(seized);
    EXPECT_LE(MathManager::Distance2D(landing->pos, CellOf(farthest)->pos), kOuterRing);
    EXPECT_NE(landing, CellOf(farthest));
    Run(0.5f);
    // The landing struck the seized unit itself and the enemy beside it, not the flyer.
    EXPECT_FLOAT_EQ(Lost(seized), 30);
    EXPECT_FLOAT_EQ(Lost(farthest), 30);
    EXPECT_FLOAT_EQ(Lost(flyer), 0);
    EXPECT_TRUE(State(farthest)->isStun);
    EXPECT_FALSE(grip->isSkill);
}

TEST_F(SummonSkillTest, GripWithAFullRingDropsItsFoeOnItsOwnCell) {
    auto* grip = Caster<HeroSkillUndeadGrip>(PlayerCell(0, 3), kStill);
    GameObject* seized = Dummy(EnemyCell(0, 3), false);
    GameObject* farthest = Dummy(EnemyCell(3, 1), false);
    StartBattle();
    HoldCombat();
    for (const auto& c : CellOf(farthest)->nearGridArray2)
        if (!c->curUnit) Occupy(c.get());
    GridSlot* own = CellOf(seized);
    Engage(grip->gameObject(), seized);
    grip->SkillHit();
    Run(1.5f);
    EXPECT_EQ(CellOf(seized), own);
}

}  // namespace
}  // namespace skilltest
