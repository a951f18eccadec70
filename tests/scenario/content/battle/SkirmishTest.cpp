// A whole skirmish on the shipped board: a few seeded squads a side fight until one side is dead.
#include <gtest/gtest.h>

#include <memory>

#include "content/battle/Skirmish.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "fixtures/EngineFixture.h"
#include "game/battle/HeroAbillity.h"
#include "game/flow/MeterManager.h"
#include "game/flow/ZRGameManager.h"

namespace {

struct Outcome {
    int playerLiving = 0;
    int enemyLiving = 0;
    long long steps = 0;
    float meterTotal = 0;
    Skirmish::Result result = Skirmish::Result::Undecided;
    bool operator==(const Outcome&) const = default;
};

class SkirmishTest : public enginetest::EngineTest {
  protected:
    Outcome Play(uint32_t seed, int squads) {
        Skirmish s = Skirmish::Build(*eng, seed, squads);
        EXPECT_FALSE(s.board.playerBodies.empty());
        EXPECT_FALSE(s.board.enemyBodies.empty());
        s.Start();
        Outcome o;
        o.steps = s.Run(*eng, 600);
        o.playerLiving = s.Living(true);
        o.enemyLiving = s.Living(false);
        o.result = s.GetResult();
        for (const auto& e : s.meter->entries) o.meterTotal += e.damage;
        return o;
    }
};

TEST_F(SkirmishTest, EndsWithOneSideDead) {
    Outcome o = Play(7, 3);
    ASSERT_NE(o.result, Skirmish::Result::Undecided);
    // The winner still stands; the loser has no living body (as the result panel opened).
    if (o.result == Skirmish::Result::PlayerWon) {
        EXPECT_EQ(o.enemyLiving, 0);
        EXPECT_GT(o.playerLiving, 0);
    } else {
        EXPECT_EQ(o.playerLiving, 0);
        EXPECT_GT(o.enemyLiving, 0);
    }
    // Damage was dealt and credited to squads.
    EXPECT_GT(o.meterTotal, 0);
    // The last death of a side ended the battle at once.
    ASSERT_NE(ZRGameManager::instance, nullptr);
    EXPECT_EQ(ZRGameManager::instance->gameState, ZRGameManager::GAME_STATE_MENU);
}

// Two battles from the same seed, each on a fresh engine, end alike.
TEST(SkirmishDeterminism, SameSeedSameBattle) {
    auto play = [] {
        auto eng = std::make_unique<engine::Engine>();
        Skirmish s = Skirmish::Build(*eng, 11, 3);
        s.Start();
        Outcome o;
        o.steps = s.Run(*eng, 600);
        o.playerLiving = s.Living(true);
        o.enemyLiving = s.Living(false);
        o.result = s.GetResult();
        for (const auto& e : s.meter->entries) o.meterTotal += e.damage;
        engine::SceneManager::ClearRegistry();
        engine::Prefabs::Clear();
        return o;
    };
    Outcome a = play();
    Outcome b = play();
    EXPECT_EQ(a, b) << a.steps << " / " << b.steps;
    EXPECT_NE(a.result, Skirmish::Result::Undecided);
}

}  // namespace
