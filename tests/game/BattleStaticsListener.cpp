// Every test of the game and scenario programs starts with the battle statics of a fresh program.
#include <gtest/gtest.h>

#include "game/battle/BattleStatics.h"

using namespace legion;

namespace {

// Before the fixture is made, so that a fixture's SetUp may still set a static it needs.
class ResetBattleStaticsListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetBattleStatics(BattleStaticsScope::Program); }
};

// Installed during static initialisation, before gtest_main runs the tests; gtest owns it.
[[maybe_unused]] const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBattleStaticsListener);
    return true;
}();

}  // namespace
