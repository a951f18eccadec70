// Human and Orc castle effects: the immune start, the potion sequence and multiplier, the Orc buffs, their
// targets and lengths, and reductions that can no longer heal.
#include <gtest/gtest.h>

#include "CastleFixture.h"

using namespace legion;

namespace battletest {
namespace {

// A player body of 100 hit points with a castle component, an enemy far away, a battle in play.
class HumanTest : public CastleTest {
  protected:
    void Start() {
        unit = CastleBody<CastleHumanObj>(PlayerCell(3, 0));
        foe = Body(EnemyCell(3, 6), {.isPlayer = false, .detect = 0.5f, .speed = 0});
        StartBattle();
        castle = unit->GetComponent<CastleHumanObj>();
    }
    GameObject* unit = nullptr;
    GameObject* foe = nullptr;
    CastleHumanObj* castle = nullptr;
};

TEST_F(HumanTest, ImmuneForOneFrameWithoutNode15AndForItsSecondsWithIt) {
    Start();
    EXPECT_FLOAT_EQ(Abil(unit)->GetDamageReducePer(), 100);
    Step();
    EXPECT_FLOAT_EQ(Abil(unit)->GetDamageReducePer(), 0);
    Hurt(unit, 10);
    EXPECT_FLOAT_EQ(Abil(unit)->curHP, 90);
}

TEST_F(HumanTest, ImmuneTimeOfNode15) {
    Node(kHuman, 15, 2);
    Start();
    Run(1.9f);
    Hurt(unit, 10);
    EXPECT_FLOAT_EQ(Abil(unit)->curHP, 100);
    Run(0.2f);
    Hurt(unit, 10);
    EXPECT_FLOAT_EQ(Abil(unit)->curHP, 90);
}

TEST_F(HumanTest, ImmunityWithAReachReductionTakesNothingAndHealsNothing) {
    Node(kHuman, 15, 5);
    Start();
    Item(unit)->MeleeReduce = 30;  // the foe is a melee attacker
    Abil(unit)->curHP = 50;
    AttackInfo info(40, 0, 0, 1);
    info.srcUnit = State(foe);
    info.tgtUnit = unit;
    State(unit)->GetDamage(info);
    EXPECT_FLOAT_EQ(Abil(unit)->curHP, 50);
    State(unit)->GetDamage(foe, 40, 0, 0, 1, 40, 0);
    EXPECT_FLOAT_EQ(Abil(unit)->curHP, 50);
}

// Node 1 at 1 makes each potion add 1 resist: addRegist counts the potions drunk.
TEST_F(HumanTest, PotionSequence) {
    struct Case {
        const char* name;
        float v16;
        std::vector<float> hpAfterHits;  // hit points each hit leaves (out of 100), before a potion
        std::vector<int> potions;        // potions drunk after each hit
    } cases[] = {
        {"a hit to 30% only rolls", 0, {30, 25, 15, 5}, {0, 0, 1, 1}},
        {"the roll that succeeds", 100, {30, 10, 5}, {1, 2, 2}},
        {"one hit from above half to 15% only rolls", 0, {60, 15, 14}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node(kHuman, 1, 1);
        Node(kHuman, 16, c.v16);
        Start();
        Step();  // past the opening immune frame
        for (size_t i = 0; i < c.hpAfterHits.size(); ++i) {
            Hurt(unit, Abil(unit)->curHP - c.hpAfterHits[i]);
            EXPECT_FLOAT_EQ(castle->addRegist, static_cast<float>(c.potions[i])) << "hit " << i;
        }
        Clear();
    }
}

TEST_F(HumanTest, Node17ScalesEveryPotionPartButTheHeal) {
    const float b = 1.5f;
    Node(kHuman, 1, 10);   // resist and armour
    Node(kHuman, 2, 20);   // shield, percent of max hit points
    Node(kHuman, 6, 10);   // attack speed for 5 s
    Node(kHuman, 8, 10);   // fixed damage, percent of max hit points, for 5 s
    Node(kHuman, 10, 10);  // penetration for 5 s
    Node(kHuman, 16, 100);
    Node(kHuman, 17, 50);
    Start();
    Step();
    Hurt(unit, 60);
    EXPECT_FLOAT_EQ(Abil(unit)->curHP, 40 + 25);  // the heal: 25% of max, unscaled
    EXPECT_FLOAT_EQ(castle->abilBunus, b);
    EXPECT_FLOAT_EQ(castle->addRegist, 10 * b);
    EXPECT_FLOAT_EQ(castle->addDefence, 10 * b);
    EXPECT_FLOAT_EQ(Abil(unit)->curSH, 20 * b);
    EXPECT_FLOAT_EQ(castle->attackSpeed, 10 * b);
    EXPECT_FLOAT_EQ(Abil(unit)->GetFixMagicDamage(), 10 * b);
    EXPECT_FLOAT_EQ(Abil(unit)->GetPenet(), 10 * b);
    Run(5.1f);
    EXPECT_FLOAT_EQ(Abil(unit)->curSH, 0);
    EXPECT_FLOAT_EQ(castle->attackSpeed, 0);
    EXPECT_FLOAT_EQ(Abil(unit)->GetFixMagicDamage(), 0);
    EXPECT_FLOAT_EQ(Abil(unit)->GetPenet(), 0);
    EXPECT_FLOAT_EQ(castle->addRegist, 10 * b);  // for the rest of the battle
}

TEST_F(HumanTest, ModifiersAtTheUnitsStart) {
    Node(kHuman, 0, 20);
    Node(kHuman, 12, 40);
    Node(kHuman, 13, 7);
    Start();
    EXPECT_FLOAT_EQ(castle->holypotionRatoi, 0.45f);
    EXPECT_FLOAT_EQ(Abil(unit)->maxHP, 140);  // the flat hit points count before the factors
    EXPECT_FLOAT_EQ(castle->startAP, 7);
}

// ---- Orc ------------------------------------------------------------------------------------------

class OrcTest : public CastleTest {
  protected:
    // `n` player bodies with the Orc component in one placed squad, one enemy far away.
    void Start(int n, bool enemyOrcs = false) {
        std::vector<GameObject*> mine, theirs;
        for (int i = 0; i < n; ++i)
            mine.push_back(CastleBody<CastleOrcObj>(PlayerCell(i / kCols, i % kCols)));
        Squad(mine, true);
        int m = enemyOrcs ? n : 1;
        for (int i = 0; i < m; ++i) {
            BodySpec setup{.isPlayer = false, .detect = 0.5f, .speed = 0};
            theirs.push_back(enemyOrcs ? CastleBody<CastleOrcObj>(EnemyCell(i / kCols, i % kCols), setup)
                                       : Body(EnemyCell(3, 6), setup));
        }
        Squad(theirs, false);
        // Bodies outside the squads keep the battle running when a squad's body dies.
        for (int i = 0; i < 2; ++i) {
            spare.push_back(Body(EnemyCell(3, i), {.isPlayer = false, .detect = 0.5f, .speed = 0}));
            Body(PlayerCell(3, 6 - i), {.detect = 0.5f, .speed = 0});
        }
        StartBattle();
        units = mine;
        foes = theirs;
    }
    static CastleOrcObj* Orc(GameObject* g) { return g->GetComponent<CastleOrcObj>(); }
    int Buffed(const std::vector<GameObject*>& list) {
        int n = 0;
        for (GameObject* g : list) n += Orc(g)->isBuffed ? 1 : 0;
        return n;
    }
    std::vector<GameObject*> units, foes, spare;
};

TEST_F(OrcTest, OpeningBuffReachesDistinctBodies) {
    struct Case {
        float v0;
        int bodies, buffed;
    } cases[] = {{0, 10, 3}, {100, 10, 6}, {250, 10, 10}, {400, 10, 10}, {0, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v(0) " << c.v0 << ", " << c.bodies << " bodies");
        if (c.v0 > 0)
            Node(kOrc, 0, c.v0);
        else
            trees[kOrc][0] = 0;
        Start(c.bodies);
        orc->StartCastleEffect();
        EXPECT_EQ(Buffed(units), c.buffed);
        EXPECT_EQ(orc->curtargets.size(), static_cast<size_t>(c.buffed));
        for (GameObject* g : units) EXPECT_FLOAT_EQ(Orc(g)->attackSpeed, Orc(g)->isBuffed ? 100.0f : 0.0f);
        Clear();
        spare.clear();
    }
}

TEST_F(OrcTest, BuffLengthsAtFactorOne) {
    struct Case {
        const char* name;
        int node;
        float value;
        float seconds;
    } cases[] = {{"opening", 0, 250, 5},
                 {"damage roll", 17, 100, 3},
                 {"low hit points", 16, 2, 2},
                 {"kill", 15, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trees[kOrc].assign(18, 0);
        Node(kOrc, c.node, c.value);
        Start(1);
        GameObject* u = units[0];
        if (c.node == 0) orc->StartCastleEffect();
        if (c.node == 17) Hurt(u, 10);
        if (c.node == 16) Hurt(u, 60);
        if (c.node == 15) State(foes[0])->GetDamage(u, 0, 0, 0, 1, 0, 1e6f);
        EXPECT_TRUE(Orc(u)->isBuffed);
        Run(c.seconds - 0.1f);
        EXPECT_TRUE(Orc(u)->isBuffed);
        Run(0.2f);
        EXPECT_FALSE(Orc(u)->isBuffed);
        EXPECT_FLOAT_EQ(Orc(u)->attackSpeed, 0);
        EXPECT_FLOAT_EQ(Orc(u)->addCooldown, 0);
        Clear();
        spare.clear();
    }
}

TEST_F(OrcTest, TwoKillsStackTheirBuffs) {
    Node(kOrc, 15, 4);
    Node(kOrc, 6, 0.5f);
    Start(1);
    State(foes[0])->GetDamage(units[0], 0, 0, 0, 1, 0, 1e6f);
    Run(1);
    State(spare[0])->GetDamage(units[0], 0, 0, 0, 1, 0, 1e6f);
    EXPECT_FLOAT_EQ(Orc(units[0])->attackSpeed, 200);
    EXPECT_FLOAT_EQ(Orc(units[0])->addMove, 1);
    Run(3.1f);  // the first has ended
    EXPECT_FLOAT_EQ(Orc(units[0])->attackSpeed, 100);
    Run(1);
    EXPECT_FLOAT_EQ(Orc(units[0])->attackSpeed, 0);
    EXPECT_FLOAT_EQ(Orc(units[0])->addMove, 0);
}

TEST_F(OrcTest, NoRollsAndNoLowHitPointBuffUnderTheOpeningBuff) {
    Node(kOrc, 0, 250);
    Node(kOrc, 16, 2);
    Node(kOrc, 17, 100);
    Start(1);
    GameObject* u = units[0];
    orc->StartCastleEffect();
    Hurt(u, 60);
    EXPECT_FLOAT_EQ(Orc(u)->attackSpeed, 100);  // the opening buff alone
    EXPECT_FALSE(Orc(u)->isLowHPBuffed);
    Run(5.1f);
    EXPECT_FALSE(Orc(u)->isBuffed);
    Hurt(u, 1);
    EXPECT_TRUE(Orc(u)->isLowHPBuffed);
    EXPECT_FLOAT_EQ(Orc(u)->attackSpeed, 200);  // the damage roll and the low hit-point buff side by side
}

TEST_F(OrcTest, TwoOrcCastlesInPvPKeepTheirSidesApart) {
    // Node 1 rises by 10 a level: the player's level 1 gives S 110, the opponent's level 5 S 150.
    RowOf(kOrc, 1).valuestart = 10;
    RowOf(kOrc, 1).value = 10;
    trees[kOrc][1] = 1;
    Node(kOrc, 0, 250);
    RowOf(kOrc, 10).valuestart = 4;
    RowOf(kOrc, 10).value = 2;
    EnemyTree(kOrc, {{0, 1}, {1, 5}, {10, 3}});  // node 0 at level 1 reads 250 too
    Start(2, true);
    for (GameObject* g : foes) Abil(g)->armor = 20;
    for (GameObject* g : units) Abil(g)->armor = 20;
    orc->StartCastleEffect();
    orc->StartCastleEffectEnemy();
    for (GameObject* g : units) EXPECT_FLOAT_EQ(Orc(g)->attackSpeed, 110);
    for (GameObject* g : foes) EXPECT_FLOAT_EQ(Orc(g)->attackSpeed, 150);
    EXPECT_EQ(orc->curtargets.size(), 2u);
    EXPECT_EQ(orc->curtargetsEnemy.size(), 2u);
    for (auto& g : orc->curtargets) EXPECT_TRUE(State(g.get())->isPlayer);
    for (auto& g : orc->curtargetsEnemy) EXPECT_FALSE(State(g.get())->isPlayer);
    // Only the opponent's tree has node 10: the player's bodies lose 8 armour, the opponent's none.
    for (GameObject* g : units) EXPECT_FLOAT_EQ(Abil(g)->armor, 12);
    for (GameObject* g : foes) EXPECT_FLOAT_EQ(Abil(g)->armor, 20);
}

}  // namespace
}  // namespace battletest
