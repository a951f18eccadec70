// TownBuilding: one town building (a template or a placed copy) and its timed production.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/visual/Sprite.h"
#include "game/data/SheetRows.h"

namespace legion {

// The hero pool of a hero building: the class pools of the roster's draws.
enum class UnitPurchaseSeedType : int {
    All = 0,
    BufferSlayer = 1,
    ShieldWarrior = 2,
    FireFrostMage = 3,
    HammerKnight = 4,
    ArcherMachine = 5,
};

// A placed building produces on a timer of game time (GameClock::GameTime): a period of
// `rewardTime` minutes. Gold, rubies, gems and steel are paid at each period end; hero, item and
// random buildings raise their mark and wait for the claim in the building popup, the clock counting
// on meanwhile. The elapsed part of the period lives in the record (buildingTime), written each
// physics step, so production resumes after a load where it stood.
class TownBuilding : public engine::Behaviour {
  public:
    enum class RewardType : int {
        Gold = 0,
        Ruby = 1,
        Diamonds = 2,
        Steels = 3,
        Hero = 4,
        Weapon = 5,
        Random = 6
    };

    // Scene values (templates) and the sheet row's copies.
    std::shared_ptr<engine::Sprite> img;
    std::string nameBuilding;
    std::string keyBuilding;  // the Building sheet's buildingname; every lookup uses it
    std::string desc;
    int curGridIdx = -1;  // the slot; -1 for a template
    int buildingIdx = 0;
    engine::Ref<engine::GameObject> notifi;       // the slot card's mark (set by the town panel)
    engine::Ref<engine::GameObject> rewardPanel;  // the building popup (PopupBuilding), or none
    UnitPurchaseSeedType seedType = UnitPurchaseSeedType::All;
    engine::Ref<engine::Transform> popupTrans;
    engine::Ref<engine::Transform> peopleTrans;  // where the worker figure stands (optional)
    engine::Ref<engine::GameObject> peopleObj;   // the worker figure's template (inactive)
    RewardType rewardType = RewardType::Gold;
    float rewardCount = 0;  // sheet value
    int maxReward = 0;      // sheet maxreward
    float rewardTime = 0;   // sheet time, minutes

    // Production state.
    float startTime = 0;        // game time at which the current period began
    bool activeReward = false;  // a hand-claimed reward waits
    bool isActive = false;      // the production timer has started
    std::optional<BuildingData> data;

    static constexpr float kReadyDelay = 0.1f;  // from an overdue start to its payment

    // Copies the sheet row of keyBuilding (when there is one) into the sheet fields.
    void InitTown();
    // (Re)starts a placed building: sheet values, its routines stopped, a new worker figure under
    // peopleTrans, the production timer when the row has a period. A Random building starts no
    // timer: its reward has no claim, so a mark would never clear.
    virtual void Active();
    // The timer again from the slot's saved time, without the refresh or the worker figure.
    void RewardRestart();
    // The production timer (period `time` minutes).
    engine::Routine RewardActive(float time);
    // The period's payment: automatic kinds pay their uncapped amount into the record (a built slot
    // of a placed building only); hand-claimed kinds show their mark.
    void GetReward();
    // The capped value of a grade and worker count: the base taken in chunks of maxreward, the k-th
    // chunk counting 1/k. Without a positive maxreward no cap applies (logged once per row).
    int GetValue(int lv, int people) const;
    // The description: the translation of keyBuilding with {0} the period and {1} the value
    // filled in, each coloured, when the row has both; the translation as it is otherwise.
    std::string GetDesc(int lv, int people);

    // Writes the elapsed time of the period into the record.
    void FixedUpdate() override;

    static bool IsHandClaimed(RewardType type) {
        return type == RewardType::Hero || type == RewardType::Weapon || type == RewardType::Random;
    }
    // The amount a period pays before the cap: value + lvfactor x (grade - 1) + peoplefactor x workers.
    float BaseAmount(int lv, int people) const;
    // The period in game seconds.
    float PeriodSeconds() const { return rewardTime * 60.0f; }

  private:
    const BuildingData* Row() const;
    // The saved elapsed time of this slot, made sound: not finite or negative reads 0, beyond a
    // period reads one period (still one payment).
    float SavedElapsed(float period) const;
    void WriteElapsed(float seconds) const;
    void ReplaceWorker();
};

}  // namespace legion
