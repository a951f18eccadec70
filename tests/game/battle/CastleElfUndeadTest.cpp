// Elf and Undead castle effects: the moon cycles and ticks, the inner ring, moons on a dying target, the
// Undead kill shield, death blast, hit bonuses, resist cut and the play-state gate.
#include <gtest/gtest.h>

#include <cmath>

#include "CastleFixture.h"

using namespace legion;

namespace battletest {
namespace {

// One player body of 100 hit points (down to 10) and one enemy body of 1000 in placed squads, with
// bodies outside the squads that keep the battle running; the Elf castle serves the player's side.
class ElfTest : public CastleTest {
  protected:
    // With `near`, an enemy body outside the squads beside the enemy target.
    void Start(bool withNear = false) {
        mine = CastleBody<CastleElfObj>(PlayerCell(1, 3));
        if (withNear)
            near = Body(EnemyCell(1, 4), {.isPlayer = false, .hp = 1000, .detect = 0.5f, .speed = 0});
        theirs = Body(EnemyCell(1, 3), {.isPlayer = false, .hp = 1000, .detect = 0.5f, .speed = 0});
        Squad({mine}, true);
        Squad({theirs}, false);
        Body(PlayerCell(3, 0), {.detect = 0.5f, .speed = 0});
        Body(EnemyCell(3, 0), {.isPlayer = false, .detect = 0.5f, .speed = 0});
        StartBattle();
        Abil(mine)->curHP = 10;
        elf->StartCastleEffect();
    }
    float Hp(GameObject* g) { return Abil(g)->curHP; }
    GameObject* mine = nullptr;
    GameObject* theirs = nullptr;
    GameObject* near = nullptr;
};

TEST_F(ElfTest, WithEveryNodeAt0AMoonEvery5sTicksAt0123) {
    Start();
    struct Check {
        float at;
        float heal, damage;
    } checks[] = {{4.9f, 10, 1000}, {5.05f, 20, 900}, {6.05f, 30, 800}, {7.05f, 40, 700},
                  {8.05f, 50, 600}, {9.9f, 50, 600},  {10.05f, 60, 500}};
    float now = 0;
    for (const Check& c : checks) {
        Run(c.at - now);
        now = c.at;
        EXPECT_FLOAT_EQ(Hp(mine), c.heal) << "at " << c.at;
        EXPECT_FLOAT_EQ(Hp(theirs), c.damage) << "at " << c.at;
    }
    // The battle's end stops the cycles and the moons.
    elf->EndCastleEffect();
    Run(6);
    EXPECT_FLOAT_EQ(Hp(mine), 60);
    EXPECT_FLOAT_EQ(Hp(theirs), 500);
}

TEST_F(ElfTest, Node6ShortensTheTicks) {
    Node(kElf, 6, 50);
    Start();
    Run(5.05f);
    EXPECT_FLOAT_EQ(Hp(theirs), 900);
    Run(1.0f);  // 6.05: the ticks at 5.5 and 6.0
    EXPECT_FLOAT_EQ(Hp(theirs), 700);
    Run(0.5f);  // 6.55: the fourth, 1.5 s after the first
    EXPECT_FLOAT_EQ(Hp(theirs), 600);
    Run(1.0f);
    EXPECT_FLOAT_EQ(Hp(theirs), 600);
}

TEST_F(ElfTest, Node16HealsTheTargetAgainAsItsOwnCellsOccupant) {
    Node(kElf, 16, 50);
    Start();
    Run(5.05f);
    EXPECT_FLOAT_EQ(Hp(mine), 10 + 10 + 5);
}

TEST_F(ElfTest, ADamageMoonWhoseTargetDiesAfterTheSecondTickDealsNoMore) {
    Node(kElf, 16, 50);
    Start(true);  // the neighbour outside the squads takes the ring's share only
    Run(6.05f);
    EXPECT_FLOAT_EQ(Hp(near), 1000 - 2 * 50);
    State(theirs)->GetDamageConst(1e6f);
    Run(2);
    EXPECT_FLOAT_EQ(Hp(near), 900);
}

TEST_F(ElfTest, HealMoonMarksTheTargetWhileItLasts) {
    Node(kElf, 0, 8);
    Node(kElf, 8, 0.5f);
    Node(kElf, 15, 3);
    Start();
    auto* castle = mine->GetComponent<CastleElfObj>();
    Run(5.05f);
    EXPECT_FLOAT_EQ(castle->elfDotSlow, 0.5f);
    // Node 15 gives 3 to one of ability power and attack damage for good; node 0 for the moon.
    EXPECT_FLOAT_EQ(castle->addAP + castle->addDamage, 8 + 3);
    Run(3.1f);
    EXPECT_FLOAT_EQ(castle->elfDotSlow, 0);
    EXPECT_FLOAT_EQ(castle->addAP + castle->addDamage, 3);
}

// ---- Undead ---------------------------------------------------------------------------------------

// An Undead player body between a player body and an enemy body (all 100 hit points), other bodies
// keeping the battle on.
class UndeadTest : public CastleTest {
  protected:
    void Start() {
        // The foe stands on a player cell beside the Undead body, as an attacker that came close.
        mine = CastleBody<CastleUndeadObj>(PlayerCell(0, 3));
        mate = Body(PlayerCell(0, 4), {.detect = 0.5f, .speed = 0});
        foe = Body(PlayerCell(0, 2), {.isPlayer = false, .detect = 0.5f, .speed = 0});
        Squad({mine, mate}, true);
        Squad({foe}, false);
        spare = Body(EnemyCell(3, 0), {.isPlayer = false, .detect = 0.5f, .speed = 0});
        Body(EnemyCell(3, 1), {.isPlayer = false, .detect = 0.5f, .speed = 0});
        Body(PlayerCell(3, 0), {.detect = 0.5f, .speed = 0});
        StartBattle();
        castle = mine->GetComponent<CastleUndeadObj>();
    }
    AttackInfo HitOnFoe(float dmg) {
        AttackInfo info(dmg, 0, 0, 1);
        info.srcUnit = State(mine);
        info.tgtUnit = foe;
        return info;
    }
    GameObject *mine = nullptr, *mate = nullptr, *foe = nullptr, *spare = nullptr;
    CastleUndeadObj* castle = nullptr;
};

TEST_F(UndeadTest, EveryKillGivesTheKillerAShieldFor3s) {
    struct Case {
        float v7, shield;
    } cases[] = {{0, 0}, {10, 10}};
    for (const Case& c : cases) {
        trees[kUndead][7] = 0;
        if (c.v7 > 0) Node(kUndead, 7, c.v7);
        Start();
        State(foe)->GetDamage(mine, 0, 0, 0, 1, 0, 1e6f);
        EXPECT_FLOAT_EQ(Abil(mine)->curSH, c.shield) << c.v7;
        EXPECT_FLOAT_EQ(castle->shieldWhenLowHP, c.v7);
        Run(3.1f);
        EXPECT_FLOAT_EQ(Abil(mine)->curSH, 0) << c.v7;
        Clear();
    }
}

TEST_F(UndeadTest, DeathBlastHitsTheOtherSidesGroundUnitsOfTheInnerRing) {
    Node(kUndead, 6, 10);
    Start();
    GridSlot* cell = CellOf(mine);
    bool foeNear = false;
    for (auto& c : cell->nearGridArray) foeNear |= c && c->curUnit.get() == foe;
    ASSERT_TRUE(foeNear) << "the fixture puts the foe on the player's cell's ring";
    State(mine)->GetDamageConst(1e6f);
    Run(3.1f);
    EXPECT_FLOAT_EQ(Abil(foe)->curHP, 90);
    EXPECT_FLOAT_EQ(Abil(mate)->curHP, 100);
}

TEST_F(UndeadTest, HooksDoNothingOutOfPlay) {
    Node(kUndead, 6, 10);
    Node(kUndead, 7, 10);
    Start();
    game->gameState = ZRGameManager::GAME_STATE_MENU;
    castle->AfterKill(CellOf(foe));
    EXPECT_FLOAT_EQ(Abil(mine)->curSH, 0);
    castle->AfterDie(CellOf(mine));
    EXPECT_FLOAT_EQ(Abil(foe)->curHP, 100);
}

TEST_F(UndeadTest, BasicHitBonuses) {
    Node(kUndead, 8, 10);    // 10% of the attacker's max hit points as magic
    Node(kUndead, 9, 100);   // always breaks the target's shield
    Node(kUndead, 10, 100);  // always freezes while the attacker is shielded
    Node(kUndead, 17, 50);   // half the physical damage as magic on a frozen target
    Start();
    AttackInfo plain = HitOnFoe(20);
    castle->AfterHit(CellOf(foe), plain);
    EXPECT_FLOAT_EQ(plain.magicDamage, 10);
    EXPECT_FALSE(State(foe)->isFrozen);

    Abil(mine)->curSH = 5;
    Abil(foe)->curSH = 30;
    AttackInfo shielded = HitOnFoe(20);
    castle->AfterHit(CellOf(foe), shielded);
    EXPECT_TRUE(State(foe)->isFrozen);
    EXPECT_FLOAT_EQ(Abil(foe)->curSH, 0);
    EXPECT_FLOAT_EQ(shielded.magicDamage, 10 + 10);
}

TEST_F(UndeadTest, ResistCutOnTheOtherSide) {
    Node(kUndead, 13, 6);
    Start();
    Abil(foe)->resist = 10;
    Abil(mate)->resist = 10;
    undead->StartCastleEffect();
    EXPECT_FLOAT_EQ(Abil(foe)->resist, 4);
    EXPECT_FLOAT_EQ(Abil(mate)->resist, 10);
    EXPECT_FLOAT_EQ(undead->GetGenSekeletonPerWhenDie(true), 25);
}

TEST(SkeletonLevelTest, FromTheAverages) {
    struct Case {
        float average;
        int level;
    } cases[] = {{3.7f, 3}, {1, 1}, {0.4f, 1}, {0, 1}, {-2, 1}, {std::nanf(""), 1}, {INFINITY, 1}};
    for (const Case& c : cases) EXPECT_EQ(CastleSkillUndead::SkeletonLevel(c.average), c.level) << c.average;
}

}  // namespace
}  // namespace battletest
