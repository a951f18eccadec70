// Tests of how every manager publishes itself: first-wins or last-wins, and never a dangling instance.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "fixtures/EngineFixture.h"
#include "game/battle/CharactorManager.h"
#include "game/battle/DragManager.h"
#include "game/battle/GridIndexer.h"
#include "game/battle/MathManager.h"
#include "game/battle/SynergyManager.h"
#include "game/battle/TargetFinder.h"
#include "game/data/CollectionManager.h"
#include "game/data/GoogleDataManager.h"
#include "game/data/ItemManager.h"
#include "game/data/LegionManager.h"
#include "game/data/SaveManager.h"
#include "game/data/TestManager.h"
#include "game/flow/ArenaModeManager.h"
#include "game/flow/ArenaModeRewardManager.h"
#include "game/flow/BossModeManager.h"
#include "game/flow/CastleHPUpdater.h"
#include "game/flow/CastleManager.h"
#include "game/flow/CastleSkillElf.h"
#include "game/flow/CastleSkillHuman.h"
#include "game/flow/CastleSkillOrc.h"
#include "game/flow/CastleSkillUndead.h"
#include "game/flow/MeterManager.h"
#include "game/flow/MissionManager.h"
#include "game/flow/PanelTown.h"
#include "game/flow/RewardManager.h"
#include "game/flow/SpawnManager.h"
#include "game/flow/SpeedManager.h"
#include "game/flow/StageManager.h"
#include "game/flow/StartModeManager.h"
#include "game/flow/TownManager.h"
#include "game/flow/ZRGameManager.h"
#include "game/online/AdManager.h"
#include "game/online/PlayFabLadder.h"
#include "game/online/PlayFabLogin.h"
#include "game/online/PlayFabSaveData.h"
#include "game/ui/AccountPopup.h"
#include "game/ui/AudioManager.h"
#include "game/ui/CtrHome.h"
#include "game/ui/NamePopup.h"
#include "game/ui/OverlayHPManager.h"
#include "game/ui/PanelArenaInventory.h"
#include "game/ui/PanelCastleSkill.h"
#include "game/ui/PanelForge.h"
#include "game/ui/PanelGradePopup.h"
#include "game/ui/PanelInventory.h"
#include "game/ui/PanelMeter.h"
#include "game/ui/PanelRank.h"
#include "game/ui/PanelSelect.h"
#include "game/ui/PlayManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/StatePopup.h"
#include "game/ui/StatusBar.h"
#include "game/ui/UIMessage.h"
#include "game/ui/UIOverlayLv.h"
#include "game/ui/UIOverlayState.h"
#include "game/ui/UserInfoPanel.h"

using namespace legion;

namespace {

using engine::Component;
using engine::GameObject;

// With one live object both rules read the same, so they differ only once a second one wakes:
// FirstWins keeps the earlier component as the instance, LastWins hands over to the newer.
enum class Rule { FirstWins, LastWins };

// A table row that hides the manager's class behind two closures, so one loop can drive unrelated
// classes and compare them as Component pointers.
struct ManagerCase {
    // The pointer is kept, not the characters, and the wake closure holds it too, so it has to
    // outlive the table; the string literals in Cases() do.
    const char* name;
    Rule rule;
    std::function<Component*()> wake;      // a new object with the manager, awake
    std::function<Component*()> instance;  // what the manager's static instance reads
};

// `Published` is the class whose `instance` the manager sets (a base for the lobby controller).
template <class T, class Published = T>
ManagerCase Case(const char* name, Rule rule) {
    // Both closures cast to Component*, so a check compares the same base pointer. The second one
    // captures nothing and reads the static at the moment of the call, so a test sees the state
    // after its last wake or destroy, not the state when the table was built.
    return {name, rule,
            [name] { return static_cast<Component*>(GameObject::Create(name)->AddComponent<T>()); },
            [] { return static_cast<Component*>(Published::instance.get()); }};
}

// Built on the first call and shared by the tests. A row holds closures only, so no manager exists
// until wake() runs. The CtrBase row wakes a CtrHome but reads CtrBase::instance. A new manager
// needs a row here to be covered by the three loops below.
const std::vector<ManagerCase>& Cases() {
    static const std::vector<ManagerCase> cases = {
        Case<CharactorManager>("CharactorManager", Rule::FirstWins),
        Case<GridIndexer>("GridIndexer", Rule::FirstWins),
        Case<SynergyManager>("SynergyManager", Rule::FirstWins),
        Case<MathManager>("MathManager", Rule::LastWins),
        Case<TargetFinder>("TargetFinder", Rule::LastWins),
        Case<CollectionManager>("CollectionManager", Rule::FirstWins),
        Case<GoogleDataManager>("GoogleDataManager", Rule::FirstWins),
        Case<ItemManager>("ItemManager", Rule::FirstWins),
        Case<LegionManager>("LegionManager", Rule::FirstWins),
        Case<SaveManager>("SaveManager", Rule::LastWins),
        Case<TestManager>("TestManager", Rule::FirstWins),
        Case<ArenaModeManager>("ArenaModeManager", Rule::FirstWins),
        Case<ArenaModeRewardManager>("ArenaModeRewardManager", Rule::FirstWins),
        Case<BossModeManager>("BossModeManager", Rule::FirstWins),
        Case<CastleHPUpdater>("CastleHPUpdater", Rule::FirstWins),
        Case<CastleManager>("CastleManager", Rule::FirstWins),
        Case<CastleSkillHuman>("CastleSkillHuman", Rule::LastWins),
        Case<CastleSkillOrc>("CastleSkillOrc", Rule::LastWins),
        Case<CastleSkillElf>("CastleSkillElf", Rule::LastWins),
        Case<CastleSkillUndead>("CastleSkillUndead", Rule::LastWins),
        Case<MeterManager>("MeterManager", Rule::LastWins),
        Case<MissionManager>("MissionManager", Rule::LastWins),
        Case<RewardManager>("RewardManager", Rule::FirstWins),
        Case<SpawnManager>("SpawnManager", Rule::FirstWins),
        Case<SpeedManager>("SpeedManager", Rule::LastWins),
        Case<StageManager>("StageManager", Rule::FirstWins),
        Case<StartModeManager>("StartModeManager", Rule::FirstWins),
        Case<ZRGameManager>("ZRGameManager", Rule::LastWins),
        Case<AdManager>("AdManager", Rule::FirstWins),
        Case<PlayFabSaveData>("PlayFabSaveData", Rule::FirstWins),
        Case<PlayFabLogin>("PlayFabLogin", Rule::FirstWins),
        Case<PlayFabLadder>("PlayFabLadder", Rule::LastWins),
        Case<AccountPopup>("AccountPopup", Rule::LastWins),
        Case<PanelRank>("PanelRank", Rule::LastWins),
        Case<UserInfoPanel>("UserInfoPanel", Rule::LastWins),
        Case<AudioManager>("AudioManager", Rule::FirstWins),
        Case<CtrHome, CtrBase>("CtrBase", Rule::FirstWins),
        Case<NamePopup>("NamePopup", Rule::LastWins),
        Case<OverlayHPManager>("OverlayHPManager", Rule::LastWins),
        Case<PanelCastleSkill>("PanelCastleSkill", Rule::FirstWins),
        Case<PanelArenaInventory>("PanelArenaInventory", Rule::FirstWins),
        Case<PanelForge>("PanelForge", Rule::FirstWins),
        Case<PanelGradePopup>("PanelGradePopup", Rule::FirstWins),
        Case<PanelInventory>("PanelInventory", Rule::FirstWins),
        Case<PanelMeter>("PanelMeter", Rule::LastWins),
        Case<PopupManager>("PopupManager", Rule::FirstWins),
        Case<StatePopup>("StatePopup", Rule::LastWins),
        Case<StatusBar>("StatusBar", Rule::LastWins),
        Case<UIMessage>("UIMessage", Rule::LastWins),
        Case<UIOverlayLv>("UIOverlayLv", Rule::LastWins),
        Case<UIOverlayState>("UIOverlayState", Rule::LastWins),
        Case<TownManager>("TownManager", Rule::FirstWins),
        Case<PanelTown>("PanelTown", Rule::LastWins),
        Case<DragManager>("DragManager", Rule::LastWins),
        Case<PanelSelect>("PanelSelect", Rule::FirstWins),
    };
    return cases;
}

class ManagerInstanceTest : public enginetest::EngineTest {};

// No frame is stepped between the wakes and the checks, so a manager has to publish itself while
// AddComponent runs. The test destroys nothing, so the managers of earlier rows are still there
// when later ones wake.
TEST_F(ManagerInstanceTest, TheRuleOfEachManagerDecidesWhichOfTwoIsTheInstance) {
    for (const ManagerCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Component* first = c.wake();
        // Without this check a LastWins manager that failed to publish its first object would
        // still pass, since the check after the second wake expects the second object.
        EXPECT_EQ(c.instance(), first);
        Component* second = c.wake();
        EXPECT_EQ(c.instance(), c.rule == Rule::FirstWins ? first : second);
    }
}

TEST_F(ManagerInstanceTest, ADestroyedManagerIsNoLongerTheInstanceInTheSameFrame) {
    for (const ManagerCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Component* manager = c.wake();
        // An assertion, because the rest of the row would otherwise judge an instance that is not
        // the object being destroyed. A failure here also ends the loop, so later rows are not
        // run.
        ASSERT_EQ(c.instance(), manager);
        engine::Destroy(manager->gameObject());
        // Read before the step, while the component's memory is still held: the instance has to
        // become null from the destroy call itself, not from the release.
        EXPECT_EQ(c.instance(), nullptr);
        Step();  // the memory is released at the end of the frame
        EXPECT_EQ(c.instance(), nullptr);
        // Matters most for FirstWins: the destroyed holder has to count as no holder, or the new
        // manager would give way to it and the instance would stay null.
        Component* next = c.wake();
        EXPECT_EQ(c.instance(), next) << "a new manager takes the place of the destroyed one";
    }
}

TEST_F(ManagerInstanceTest, DestroyingTheOtherOfTwoLeavesTheInstanceInPlace) {
    for (const ManagerCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Component* first = c.wake();
        Component* second = c.wake();
        // The survivor is read from the instance instead of being derived from the rule, so the
        // same lines serve both. A FirstWins row keeps first and destroys second; a LastWins row
        // keeps second and destroys first.
        Component* kept = c.instance();
        engine::Destroy((kept == first ? second : first)->gameObject());
        Step();
        // Checked after the step, so both the destroy and the release have run: neither may clear
        // an instance that belongs to another object.
        EXPECT_EQ(c.instance(), kept);
    }
}

TEST_F(ManagerInstanceTest, AnInstanceOfAnEndedEngineReadsNone) {
    // The front row has to be CharactorManager, because the checks below name that class directly.
    // Moving another row to the top of the table makes the next assertion fail.
    Component* manager = Cases().front().wake();
    ASSERT_EQ(CharactorManager::instance.get(), manager);
    // The engine ends while the manager has not been destroyed by the test, so the null below has
    // to come from the end of the engine alone.
    eng.reset();
    EXPECT_EQ(CharactorManager::instance.get(), nullptr);
    // Gives the fixture an engine again, so that its teardown does not meet an empty pointer.
    eng = std::make_unique<engine::Engine>();
}

TEST_F(ManagerInstanceTest, ThePlayManagerIsMadeAgainAfterItsObjectIsDestroyed) {
    PlayManager* made = PlayManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(PlayManager::Instance(), made);
    // Copied now, since made may not be read once the step below has released it.
    uint64_t madeId = made->InstanceId();
    engine::Destroy(made->gameObject());
    Step();
    PlayManager* again = PlayManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsAlive());
    // Ids are compared and not pointers, because the allocator may place the new object at the old
    // address.
    EXPECT_NE(again->InstanceId(), madeId);
}

}  // namespace
