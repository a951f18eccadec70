// TestManager: turns the test sheet into prepared legions that the roster can put on the player's side.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/data/Sheets.h"

namespace legion {

class TestManager : public engine::Behaviour {
  public:
    // The singleton; the first one to wake keeps it.
    static inline engine::Ref<TestManager> instance;

    std::shared_ptr<const Test> testData;  // scene value
    // Places of a test screen's buttons and the button template; scene values no operation reads.
    engine::Ref<engine::GameObject> enemyTestBtnSlot, playerTestBtnSlot, testBtn;

    void Awake() override;

    // Appends one legion per distinct test name, in the order the names first appear, to the
    // roster's testLegionData (without clearing it: a second run adds the same legions again).
    void Init();
};

}  // namespace legion
