// EnemyArmies: the shipped enemy kinds by race and the bosses by mode.
#include "content/battle/EnemyArmies.h"

namespace legion {

// Each race list covers at least three board rows, so a single-mode army of up to 12 squads always
// fits (six squads a row at most).
const std::array<std::vector<std::string>, 4>& EnemyArmies::RaceLists() {
    static const std::array<std::vector<std::string>, 4> lists{{
        {"UnitEnemyOrcWarrior", "UnitEnemyOrcAxeman", "UnitEnemyOrcShaman"},
        {"UnitEnemyElfSpearman", "UnitEnemyElfStalker", "UnitEnemyElfBowman"},
        {"UnitEnemyLegionSkeleton", "UnitEnemyLegionReaper", "UnitEnemyLegionArcher"},
        {"UnitEnemyHumanGuard", "UnitEnemyHumanPikeman", "UnitEnemyHumanCrossbow", "UnitEnemyHumanCleric"},
    }};
    return lists;
}

const std::array<std::vector<std::string>, 4>& EnemyArmies::BossLists() {
    static const std::array<std::vector<std::string>, 4> lists{{
        {"UnitBossWolf", "UnitBossMinotaur"},
        {"UnitBossSpider", "UnitBossScorpion"},
        {"UnitBossTitan", "UnitBossMinotaur"},
        {"UnitBossDrake", "UnitBossScorpion"},
    }};
    return lists;
}

const std::vector<std::string>& EnemyArmies::BossModeKeys() {
    static const std::vector<std::string> keys{"UnitBossWolf",     "UnitBossMinotaur", "UnitBossSpider",
                                               "UnitBossScorpion", "UnitBossTitan",    "UnitBossDrake"};
    return keys;
}

const std::vector<std::string>& EnemyArmies::RaidModeKeys() {
    static const std::vector<std::string> keys{"UnitRaidColossus", "UnitRaidForgeLord", "UnitRaidDemonKing"};
    return keys;
}

void EnemyArmies::Wire(SpawnManager& spawn) {
    const auto& race = RaceLists();
    const auto& boss = BossLists();
    spawn.enemyUnitKeyOrc = race[0];
    spawn.enemyUnitKeyElf = race[1];
    spawn.enemyUnitKeyLegion = race[2];
    spawn.enemyUnitKeyHuman = race[3];
    spawn.enemyUnitKeyBossOrc = boss[0];
    spawn.enemyUnitKeyBossElf = boss[1];
    spawn.enemyUnitKeyBossLegion = boss[2];
    spawn.enemyUnitKeyBossHuman = boss[3];
    spawn.enemyBossModeKey = BossModeKeys();
    spawn.enemyRaidModeKey = RaidModeKeys();
    spawn.BuildLists();
}

}  // namespace legion
