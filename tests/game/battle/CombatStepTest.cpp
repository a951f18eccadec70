// Combat step: battle start order, range and arrival, walking and waiting, turning, regeneration, lost
// targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CombatFixture.h"
#include "game/battle/MathManager.h"

using namespace legion;

namespace battletest {
namespace {

using MoveType = HeroMoveControl::HeroMoveType;

TEST_F(CombatTest, GameStartArmsInOrder) {
    GameObject* flyer = Body(PlayerCell(1, 1), {.move = MoveType::HERO_MOVE_TYPE_FLY});
    GameObject* walker = Body(EnemyCell(3, 5), {.isPlayer = false});
    Item(flyer)->barrior = 10;   // opening shield: 10 % of the hit points
    Buff(flyer)->mulDamage = 7;  // a leftover the battle start must clear
    StartBattle();

    LogSkill* skill = Skill(flyer);
    // Stats and shield come before the skill; the buffs are reset before it too.
    EXPECT_FLOAT_EQ(skill->seenShield, 10);
    EXPECT_FLOAT_EQ(skill->seenMulDamage, 0);
    // The flyer gave up its ground place before its first move and kept the air place.
    EXPECT_TRUE(skill->groundFreeAtStartMove);
    EXPECT_EQ(CellOf(flyer)->curUnitAir.get(), flyer);
    EXPECT_EQ(CellOf(walker)->curUnit.get(), walker);
    // GameStart of every body (InitSkill, StartMove), then ActiveBuff of every body.
    std::vector<std::string> want{"InitSkill", "StartMove",  "InitSkill",
                                  "StartMove", "ActiveBuff", "ActiveBuff"};
    EXPECT_EQ(log, want);
    EXPECT_FALSE(State(flyer)->isDying);
    EXPECT_FLOAT_EQ(State(flyer)->castleDamage, 1);  // a squad of several bodies
}

TEST_F(CombatTest, OpeningShieldLastsFifteenSeconds) {
    GameObject* body = Body(PlayerCell(3, 0));
    Item(body)->barrior = 20;
    StartBattle();
    game->gameState = ZRGameManager::GAME_STATE_MENU;  // nothing else moves
    EXPECT_FLOAT_EQ(Abil(body)->curSH, 20);
    Run(14.9f);
    EXPECT_FLOAT_EQ(Abil(body)->curSH, 20);
    Run(0.2f);
    EXPECT_FLOAT_EQ(Abil(body)->curSH, 0);
}

TEST_F(CombatTest, RangeIsAttackRangePlusSlackOnTheGroundPlane) {
    GameObject* me = Body(PlayerCell(3, 0));
    GameObject* other = Body(EnemyCell(3, 0), {.isPlayer = false});
    StartBattle();
    struct Case {
        Vec3 offset;
        bool inRange;
    } cases[] = {
        {{0, 0, 1.1f}, true},  // exactly range + 0.1
        {{0, 5, 1.1f}, true},  // height does not count
        {{0, 0, 1.11f}, false},
        {{0.6f, 0, 0.8f}, true},  // 1 on a diagonal
    };
    for (const auto& c : cases) {
        other->transform()->SetPosition(me->transform()->position() + c.offset);
        EXPECT_EQ(State(me)->InRange(other), c.inRange)
            << c.offset.x << "," << c.offset.y << "," << c.offset.z;
    }
}

TEST_F(CombatTest, TargetInRangeIsAttackedFromTheCellReached) {
    // Player line 0 is at z = 3 and enemy line 0 at z = -3: far apart. Put an enemy next to the player.
    GameObject* me = Body(PlayerCell(0, 3), {.range = 1});
    GameObject* foe =
        Body(PlayerCell(1, 3), {.isPlayer = false, .speed = 0, .move = MoveType::HERO_MOVE_TYPE_HOLD});
    StartBattle();
    // The first search is followed by a step toward the target (its own cell is taken: a diagonal);
    // from there it attacks and stays.
    Run(2);
    EXPECT_EQ(State(me)->target.get(), foe);
    EXPECT_TRUE(me->GetComponent<AnimationContol>()->isAttacking);
    EXPECT_FALSE(State(me)->isMoving);
    GridSlot* cell = CellOf(me);
    Run(1);
    EXPECT_EQ(CellOf(me), cell);
}

TEST_F(CombatTest, WalksCellByCellTowardTheTargetAndArrives) {
    GameObject* me = Body(PlayerCell(3, 3), {.range = 1, .detect = 30, .speed = 2});
    GameObject* foe =
        Body(PlayerCell(0, 3), {.isPlayer = false, .speed = 0, .move = MoveType::HERO_MOVE_TYPE_HOLD});
    StartBattle();
    Step();
    // The next cell is chosen at once and its ground place taken.
    GridSlot* next = CellOf(me);
    EXPECT_NEAR(next->pos.z, 5, 1e-4);
    EXPECT_EQ(next->curUnit.get(), me);
    EXPECT_TRUE(State(me)->isMoving);
    Run(3);
    // Two cells on, next to the foe: in range, attacking, on its cell.
    EXPECT_EQ(State(me)->target.get(), foe);
    EXPECT_FALSE(State(me)->isMoving);
    EXPECT_TRUE(State(me)->InRange(foe));
    EXPECT_TRUE(me->GetComponent<AnimationContol>()->isAttacking);
}

TEST_F(CombatTest, WithNoTargetWalksTowardTheFarEnd) {
    GameObject* me = Body(PlayerCell(3, 3), {.detect = 0.5f, .speed = 2});
    StartBattle();
    Run(2);
    EXPECT_FALSE(State(me)->target);
    // The player's side walks toward z = -100.
    EXPECT_LT(me->transform()->position().z, 5.5f);
}

TEST_F(CombatTest, BlockedBodyWaitsAndSearchesAgain) {
    GameObject* me = Body(PlayerCell(3, 3), {.detect = 0.5f, .speed = 2});
    StartBattle();
    // Every other cell of its inner ring is occupied.
    GameObject* wall = GameObject::Create("Wall");
    GridSlot* home = CellOf(me);
    for (auto& c : home->nearGridArray) {
        if (c.get() != home) c->curUnit = wall;
    }
    Run(1);
    EXPECT_EQ(CellOf(me), home);
    EXPECT_FALSE(State(me)->isMoving);
    // A freed cell ahead is taken at the next step.
    for (auto& c : home->nearGridArray) {
        if (c.get() != home && c->pos.z < home->pos.z - 0.5f && std::abs(c->pos.x - home->pos.x) < 0.1f)
            c->curUnit = nullptr;
    }
    Run(0.1f);
    EXPECT_NE(CellOf(me), home);
}

TEST_F(CombatTest, HoldingBodyNeverChangesCell) {
    GameObject* me =
        Body(PlayerCell(3, 3), {.detect = 0.5f, .speed = 2, .move = MoveType::HERO_MOVE_TYPE_HOLD});
    GridSlot* home = CellOf(me);
    StartBattle();
    Run(1);
    EXPECT_EQ(CellOf(me), home);
}

TEST_F(CombatTest, TurnsAtMostFiveRadiansPerSecond) {
    GameObject* me = Body(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0});
    StartBattle();
    // Facing +z; the far end lies at -z: half a turn away.
    me->transform()->SetRotation(engine::Quat::identity());
    Step();
    Run(0.2f);
    Vec3 fwd = me->transform()->rotation() * Vec3::forward();
    float turned = std::acos(std::clamp(fwd.z, -1.0f, 1.0f));
    EXPECT_GT(turned, 0.5f);
    EXPECT_LT(turned, 5.0f * 0.3f);
    Run(1);
    fwd = me->transform()->rotation() * Vec3::forward();
    EXPECT_NEAR(fwd.z, -1, 1e-3);
}

// The body keeps its aim and lands on the same heading each time, but the holder it stands in turns
// under it, by less or more than one step's turn: its own rotation has to change with the holder's.
TEST_F(CombatTest, FacesItsAimAgainWhenItsHolderTurns) {
    for (float degrees : {2.0f, -3.0f, 40.0f}) {
        GameObject* me =
            Body(PlayerCell(3, 3), {.detect = 30, .speed = 0, .move = MoveType::HERO_MOVE_TYPE_HOLD});
        GameObject* foe =
            Body(EnemyCell(0, 2),
                 {.isPlayer = false, .detect = 0.5f, .speed = 0, .move = MoveType::HERO_MOVE_TYPE_HOLD});
        GameObject* holder = GameObject::Create("Holder");
        holder->transform()->SetPosition(me->transform()->position());
        me->transform()->SetParent(holder->transform(), true);
        StartBattle();
        Run(2);
        ASSERT_EQ(State(me)->target.get(), foe);
        auto aimError = [&] {
            Vec3 fwd = me->transform()->rotation() * Vec3::forward();
            Vec3 aim = foe->transform()->position() - me->transform()->position();
            return std::fabs(std::atan2(fwd.x, fwd.z) - std::atan2(aim.x, aim.z));
        };
        EXPECT_LT(aimError(), 1e-4f) << degrees;
        holder->transform()->SetRotation(engine::Quat::Euler(0, degrees, 0));
        Run(1);
        EXPECT_LT(aimError(), 1e-4f) << degrees;
        game->gameState = ZRGameManager::GAME_STATE_MENU;
        for (GameObject* g : {me, foe, holder}) engine::Destroy(g);
        chars->playerHeroList.clear();
        chars->enemyHeroList.clear();
        Step();
    }
}

TEST_F(CombatTest, NothingHappensOutsidePlay) {
    GameObject* me = Body(PlayerCell(3, 3), {.detect = 30, .speed = 2});
    Body(EnemyCell(0, 3), {.isPlayer = false});
    StartBattle();
    game->gameState = ZRGameManager::GAME_STATE_MENU;
    Abil(me)->curHP = 50;
    Item(me)->hpGen = 10;
    GridSlot* home = CellOf(me);
    Run(6);
    EXPECT_EQ(CellOf(me), home);
    EXPECT_FALSE(State(me)->target);
    EXPECT_FLOAT_EQ(Abil(me)->curHP, 50);
}

TEST_F(CombatTest, RegeneratesEveryFiveSecondsAlsoWhileStunned) {
    GameObject* me = Body(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0});
    Item(me)->hpGen = 10;  // percent of maxHP per 5 s
    StartBattle();
    Abil(me)->curHP = 50;
    State(me)->Stun(20);
    Run(4.9f);
    EXPECT_FLOAT_EQ(Abil(me)->curHP, 50);
    Run(0.2f);
    EXPECT_FLOAT_EQ(Abil(me)->curHP, 60);
    Run(5);
    EXPECT_FLOAT_EQ(Abil(me)->curHP, 70);
}

TEST_F(CombatTest, LostTargetIsReplaced) {
    GameObject* me = Body(PlayerCell(0, 3), {.range = 1, .detect = 30});
    GameObject* first =
        Body(PlayerCell(1, 3), {.isPlayer = false, .speed = 0, .move = MoveType::HERO_MOVE_TYPE_HOLD});
    GameObject* second =
        Body(PlayerCell(1, 4), {.isPlayer = false, .speed = 0, .move = MoveType::HERO_MOVE_TYPE_HOLD});
    // Out of reach: keeps the battle running when `second` dies (the battle's end removes every body).
    Body(EnemyCell(3, 6),
         {.isPlayer = false, .detect = 0.5f, .speed = 0, .move = MoveType::HERO_MOVE_TYPE_HOLD});
    StartBattle();
    Run(2);
    ASSERT_EQ(State(me)->target.get(), first);
    engine::Destroy(first);
    Run(2);  // a walk under way finishes before the body looks again
    EXPECT_EQ(State(me)->target.get(), second);
    // A dying target is dropped too.
    State(second)->GetDamageConst(1e6f);
    Run(2);
    EXPECT_NE(State(me)->target.get(), second);
}

TEST_F(CombatTest, CarriedBodyLandsOnTheNewCellOnRealTime) {
    GameObject* me = Body(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0});
    StartBattle();
    GridSlot* home = CellOf(me);
    GridSlot* dest = nullptr;
    for (auto& c : home->nearGridArray2) {
        if (c.get() != home && !c->curUnit) dest = c.get();
    }
    ASSERT_NE(dest, nullptr);
    engine::Time::SetTimeScale(0.5f);
    State(me)->Transport(dest, 1, 0.5f, engine::Ease::Linear);
    EXPECT_EQ(dest->curUnit.get(), me);
    EXPECT_FALSE(home->curUnit);
    EXPECT_TRUE(State(me)->isTransporting);
    // Half a second of real time lands it although only a quarter of game time passed.
    for (int i = 0; i < 36; ++i) Step();
    EXPECT_FALSE(State(me)->isTransporting);
    EXPECT_LT(MathManager::Distance2D(me->transform()->position(), dest->pos), 0.2f);
    engine::Time::SetTimeScale(1);
}

TEST_F(CombatTest, BigBodyIsNeverCarried) {
    GameObject* me = Body(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0});
    State(me)->isBig = true;
    StartBattle();
    GridSlot* home = CellOf(me);
    State(me)->Transport(home->nearGridArray[0].get(), 1, 0.5f, engine::Ease::Linear);
    State(me)->AirInPosition(home, 0.5f, engine::Ease::Linear, 2);
    EXPECT_FALSE(State(me)->isTransporting);
    EXPECT_EQ(CellOf(me), home);
}

TEST_F(CombatTest, BodyOnACastleCellNeverWalks) {
    GameObject* me = Body(Vec3{0, 0, 12}, {.detect = 0.5f, .speed = 2});
    GridSlot* home = CellOf(me);
    ASSERT_GE(home->idx, 1000);
    StartBattle();
    Run(1);
    EXPECT_EQ(CellOf(me), home);
    EXPECT_FALSE(State(me)->isMoving);
}

TEST_F(CombatTest, DisplayOffsetGrowsOverTheFirstSecond) {
    GameObject* me =
        Body(PlayerCell(3, 3), {.detect = 0.5f, .speed = 0, .move = MoveType::HERO_MOVE_TYPE_HOLD});
    State(me)->heroOffset = Vec3{0, 2, 0};
    StartBattle();
    Run(0.5f);
    EXPECT_NEAR(me->transform()->position().y, 1, 0.1f);
    Run(0.6f);
    // Then it hovers around its height.
    EXPECT_NEAR(me->transform()->position().y, 2, 0.55f);
    EXPECT_GT(me->transform()->position().y, 1.4f);
}

}  // namespace
}  // namespace battletest
