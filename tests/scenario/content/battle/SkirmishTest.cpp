// A whole battle of the shipped game: seeded player squads against a stage's army, from the battle flow's
// own start to its result panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/battle/Skirmish.h"
#include "engine/core/Engine.h"
#include "game/battle/CastleUndeadObj.h"
#include "game/battle/CharactorManager.h"
#include "game/battle/HeroInfo.h"
#include "game/battle/HeroSynergy.h"
#include "game/data/LegionManager.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/MeterManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/skills/HeroSkillRaid1.h"
#include "tests/engine/TempDirTest.h"

using namespace legion;

namespace {

struct Outcome {
    int playerLiving = 0;
    int enemyLiving = 0;
    long long steps = 0;
    float meterTotal = 0;
    float playerCastle = 0;
    float enemyCastle = 0;
    Skirmish::Result result = Skirmish::Result::Undecided;
    bool operator==(const Outcome&) const = default;
};

// One battle on a fresh engine, its globals released afterwards.
Outcome Play(const Skirmish::Setup& setup, bool* armed = nullptr) {
    Outcome o;
    {
        auto eng = std::make_unique<engine::Engine>();
        Skirmish s = Skirmish::Build(*eng, setup);
        EXPECT_NE(s.game, nullptr);
        if (!s.game) return o;
        EXPECT_EQ(s.playerSquadsPlaced, setup.playerSquads);
        EXPECT_GT(s.enemySquadsPlaced, 0);
        s.Start();
        if (armed) *armed = s.game->gameState == ZRGameManager::GAME_STATE_PLAY;
        o.steps = s.Run(*eng, 600);
        o.playerLiving = s.Living(true);
        o.enemyLiving = s.Living(false);
        o.result = s.GetResult();
        for (const auto& e : s.meter->entries) o.meterTotal += e.damage;
        o.playerCastle = s.castleHP->curPlayerCastleHP;
        o.enemyCastle = s.castleHP->curEnemyCastleHP;
        EXPECT_EQ(s.game->gameState, ZRGameManager::GAME_STATE_MENU) << "the end tore the battle down";
    }
    Skirmish::ReleaseGlobals();
    return o;
}

// Each battle over a data dir of its own, as a new player's first run.
class SkirmishTest : public engine::testing::TempDirTest {
  protected:
    std::string DataDir(const char* name) {
        std::string d = Path(name);
        std::filesystem::create_directories(d);
        return d;
    }
};

TEST_F(SkirmishTest, EndsWithTheResultOfOneSideBeaten) {
    bool armed = false;
    Outcome o = Play({7, 0, 3, DataDir("run")}, &armed);
    EXPECT_TRUE(armed) << "the battle start entered play";
    ASSERT_NE(o.result, Skirmish::Result::Undecided);
    // The loser has no living body or no castle left (as the result panel opened); the winner does.
    if (o.result == Skirmish::Result::PlayerWon) {
        EXPECT_TRUE(o.enemyLiving == 0 || o.enemyCastle <= 0) << o.enemyLiving << " / " << o.enemyCastle;
        EXPECT_GT(o.playerLiving, 0);
    } else {
        EXPECT_TRUE(o.playerLiving == 0 || o.playerCastle <= 0) << o.playerLiving << " / " << o.playerCastle;
        EXPECT_GT(o.enemyLiving, 0);
    }
    // Damage was dealt and credited to squads.
    EXPECT_GT(o.meterTotal, 0);
}

TEST_F(SkirmishTest, ACastleRaceServesBothSidesAtItsTreeLevel) {
    {
        auto eng = std::make_unique<engine::Engine>();
        Skirmish::Setup setup{7, 0, 3, DataDir("castle")};
        setup.castleRace = 3;
        setup.castleTreeLevel = 5;
        Skirmish s = Skirmish::Build(*eng, setup);
        ASSERT_NE(s.game, nullptr);
        s.Start();
        for (bool side : {true, false}) {
            ASSERT_FALSE(s.chars->GetHeroList(side).empty());
            for (auto& body : s.chars->GetHeroList(side))
                EXPECT_NE(body->GetComponent<CastleUndeadObj>(), nullptr) << (side ? "player" : "enemy");
        }
        const CastleSkills* undead = s.game->curCastleSkills.get();
        ASSERT_NE(undead, nullptr);
        EXPECT_EQ(undead->GetSkillLv(0, true), 5);
        EXPECT_EQ(undead->GetSkillLv(0, false), 5);
        s.Run(*eng, 600);
        EXPECT_TRUE(s.Decided());
    }
    Skirmish::ReleaseGlobals();
}

TEST_F(SkirmishTest, TheArmyIsTheStagesOwnAfterTheScenesFirstBuild) {
    {
        auto eng = std::make_unique<engine::Engine>();
        Skirmish s = Skirmish::Build(*eng, {7, 30, 3, DataDir("stage")});
        ASSERT_NE(s.game, nullptr);
        // The scene's own build of the record's first stage (two squads) came and went before it.
        EXPECT_GT(s.enemySquadsPlaced, 2);
        EXPECT_EQ(static_cast<int>(LegionManager::instance->CurRocateHeroEnemy().Count()),
                  s.enemySquadsPlaced);
    }
    Skirmish::ReleaseGlobals();
}

TEST_F(SkirmishTest, ARaidBattleFieldsItsBossWithItsSkillInTheBossMode) {
    {
        auto eng = std::make_unique<engine::Engine>();
        Skirmish::Setup setup{7, 0, 10, DataDir("raid")};
        setup.raidBoss = 1;
        Skirmish s = Skirmish::Build(*eng, setup);
        ASSERT_NE(s.game, nullptr);
        s.Start();
        EXPECT_TRUE(s.game->isBossMode);
        int bosses = 0;
        for (auto& body : s.chars->GetHeroList(false)) {
            const auto* info = body->GetComponent<HeroInfo>();
            if (info && info->unitKey == "UnitRaidForgeLord") {
                ++bosses;
                EXPECT_NE(body->GetComponent<HeroSkillRaid1>(), nullptr);
            }
        }
        EXPECT_EQ(bosses, 1);
        s.Run(*eng, 600);
        EXPECT_TRUE(s.Decided());
    }
    Skirmish::ReleaseGlobals();
}

// Two battles from the same seed, each on a fresh engine, end alike; the side values a battle start
// reads are a fresh program's in both.
class SkirmishDeterminism : public SkirmishTest {};

TEST_F(SkirmishDeterminism, SameSeedSameBattle) {
    Outcome a = Play({11, 5, 6, DataDir("first")});
    HeroSynergy::synergyValueHuman = 25;  // as a previous battle's Human deaths would leave it
    Outcome b = Play({11, 5, 6, DataDir("second")});
    EXPECT_EQ(a, b) << a.steps << " / " << b.steps;
    EXPECT_NE(a.result, Skirmish::Result::Undecided);
}

TEST_F(SkirmishDeterminism, SameSeedSameBattleWithTheElfCastlesMoons) {
    Skirmish::Setup setup{11, 5, 6, DataDir("elf1"), 2, 5};
    Outcome a = Play(setup);
    setup.dataDir = DataDir("elf2");
    Outcome b = Play(setup);
    EXPECT_EQ(a, b) << a.steps << " / " << b.steps;
    EXPECT_NE(a.result, Skirmish::Result::Undecided);
}

}  // namespace
