// TownBuilding: sheet values, the production timer, the period payment, the value and the description.
#include "game/flow/TownBuilding.h"

#include <cmath>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/text/Localization.h"
#include "game/data/RecordBounds.h"
#include "game/data/SaveManager.h"
#include "game/flow/GameClock.h"
#include "game/flow/TownManager.h"
#include "game/flow/TownRecord.h"

namespace legion {

using engine::GameObject;

namespace {

// A chunked value longer than this many chunks stops there: such a base is no building's (a
// damaged sheet) and its further chunks add less than a unit each.
constexpr int kMaxChunks = 100000;

// The set is static and keyed by row key and message together, so a repeated call stays silent for
// the rest of the run, while a second kind of message about the same row still gets logged.
void LogOncePerRow(const std::string& key, const char* what) {
    static std::set<std::pair<std::string, std::string>> told;
    if (!told.insert({key, what}).second) return;
    engine::Debug::LogWarning("TownBuilding '{}': {}", key, what);
}

}  // namespace

// Looked up afresh on each call and nullptr without a manager or a matching row, so every caller
// tests it. TownManager::Init clears the rows, so a pointer from here must not be kept across a
// wait.
const BuildingData* TownBuilding::Row() const {
    TownManager* town = TownManager::instance;
    return town ? town->Row(keyBuilding) : nullptr;
}

// Without a row the fields keep their scene values, so a template missing from the sheet can still
// carry a rewardTime and rewardCount.
void TownBuilding::InitTown() {
    const BuildingData* row = Row();
    if (!row) return;
    desc = row->desc;
    nameBuilding = row->name;
    buildingIdx = row->buildingidx;
    rewardCount = row->value;
    rewardTime = static_cast<float>(row->time);
    maxReward = row->maxreward;
}

// InitTown comes first because the timer test below reads the rewardTime it sets. Stopping the
// routines before starting one keeps a second call from leaving two timers that both pay the same
// slot.
void TownBuilding::Active() {
    InitTown();
    StopAllCoroutines();
    ReplaceWorker();
    if (rewardType == RewardType::Random) {
        LogOncePerRow(keyBuilding, "a Random building has no claim; its production does not start");
        return;
    }
    if (rewardTime > 0) StartCoroutine(RewardActive(rewardTime));
}

void TownBuilding::RewardRestart() {
    StopAllCoroutines();
    if (rewardType == RewardType::Random) return;
    if (rewardTime > 0) StartCoroutine(RewardActive(rewardTime));
}

// Only child 0 of the stand is removed, so the stand must hold nothing but the figure. The
// template is inactive, hence the SetActive on its copy.
void TownBuilding::ReplaceWorker() {
    engine::Transform* stand = peopleTrans.get();
    GameObject* tmpl = peopleObj.get();
    if (!stand || !tmpl) return;
    if (stand->childCount() > 0) engine::Destroy(stand->GetChild(0)->gameObject());
    GameObject* worker = engine::Instantiate(*tmpl, stand);
    worker->transform()->SetLocalPosition({0, 0, 0});
    worker->transform()->SetLocalRotation(engine::Quat::identity());
    worker->SetActive(true);
}

// The result lies in 0 to period, which RewardActive relies on. With a period of 600, a saved 750
// returns 600 and leads to one payment, a saved -5 returns 0, and 240 returns as it is. It needs
// `data`, so the caller fills that first.
float TownBuilding::SavedElapsed(float period) const {
    if (!data) return 0;
    const float* saved = TownRecord::TimeSlot(data->townidx, curGridIdx);
    float e = saved ? *saved : 0.0f;
    if (!std::isfinite(e) || e < 0) {
        engine::Debug::LogWarning("TownBuilding '{}': saved time {} of slot {} reads 0", keyBuilding, e,
                                  curGridIdx);
        return 0;
    }
    if (e > period) {
        engine::Debug::LogWarning(
            "TownBuilding '{}': saved time {} of slot {} is beyond the period {}; one "
            "period counts",
            keyBuilding, e, curGridIdx, period);
        return period;
    }
    return e;
}

void TownBuilding::WriteElapsed(float seconds) const {
    if (!data) return;
    if (float* saved = TownRecord::TimeSlot(data->townidx, curGridIdx)) *saved = seconds;
}

// With time = 10 the period is 600 seconds. A saved 240 puts startTime 240 seconds back and waits
// 360, then the loop pays and waits 600 each round. Callers start it only for a positive
// rewardTime.
engine::Routine TownBuilding::RewardActive(float time) {
    const float period = time * 60.0f;
    // 1. The period resumes from the slot's saved time.
    isActive = true;
    // The row is copied because it must outlast the waits below. If the row is gone, `data` stays
    // empty, the saved time reads 0 and nothing is written to the record.
    data.reset();
    if (const BuildingData* row = Row()) data = *row;
    float e = SavedElapsed(period);
    // Set back by e, so the next FixedUpdate writes e and onwards instead of overwriting the saved
    // progress with 0.
    startTime = GameClock::GameTime() - e;
    const bool handClaimed = IsHandClaimed(rewardType);
    if (period - e > 0) {
        // 2. Counting.
        activeReward = false;
        co_await engine::Wait(period - e);
    } else {
        // 3. The saved time covers a period: one payment, however long it was.
        startTime = GameClock::GameTime();
        WriteElapsed(0);
        if (handClaimed) {
            activeReward = true;
            co_await engine::Wait(kReadyDelay);
            GetReward();
            co_return;
        }
        // An automatic kind falls through to the loop, whose first pass pays at once and sets
        // startTime again, so the short delay does not count towards the new period.
        co_await engine::Wait(kReadyDelay);
    }
    // 4. Period ends.
    while (true) {
        if (activeReward) {
            GetReward();
            co_return;
        }
        startTime = GameClock::GameTime();
        WriteElapsed(0);
        GetReward();
        // A hand-claimed kind ends its routine here, so its next reward needs a new start through
        // Active or RewardRestart. FixedUpdate does not depend on the routine and goes on writing
        // the elapsed time.
        if (handClaimed) {
            activeReward = true;
            co_return;
        }
        co_await engine::Wait(period);
    }
}

// Both tests matter: before RewardActive has run, startTime is still 0, and writing now - 0 would
// replace the slot's saved time with the whole game time.
void TownBuilding::FixedUpdate() {
    if (!data || !isActive) return;
    float now = GameClock::GameTime();
    float elapsed = now - startTime;
    if (elapsed < 0) {
        // A period that began in this frame is ahead of the frame's earlier physics steps: nothing
        // to write yet. Further ahead, the clock went back: the period goes on from what the record
        // holds rather than freezing until the clock catches up.
        if (elapsed >= -engine::Time::fixedDeltaTime()) return;
        const float* saved = TownRecord::TimeSlot(data->townidx, curGridIdx);
        float kept = saved && std::isfinite(*saved) && *saved > 0 ? *saved : 0.0f;
        // With now 50, startTime 400 and a saved 30, startTime becomes 20 and the elapsed time 30,
        // so counting goes on from the record.
        startTime = now - kept;
        elapsed = kept;
    }
    WriteElapsed(elapsed);
}

// With rewardCount 10, lvfactor 2 and peoplefactor 1, grade 3 with 4 workers gives 10 + 2 x 2 + 1
// x 4 = 18. Without a row both factors are 0 and rewardCount alone remains.
float TownBuilding::BaseAmount(int lv, int people) const {
    const BuildingData* row = Row();
    float lvfactor = row ? row->lvfactor : 0.0f;
    float peoplefactor = row ? row->peoplefactor : 0.0f;
    return rewardCount + lvfactor * static_cast<float>(lv - 1) + peoplefactor * static_cast<float>(people);
}

void TownBuilding::GetReward() {
    if (!popupTrans) popupTrans = transform();
    const BuildingData* row = Row();
    if (!row) return;
    // The mark is cleared for every kind and raised again below only for the hand-claimed ones.
    if (GameObject* mark = notifi.get()) mark->SetActive(false);
    BuildingInfo slot = TownRecord::Info(row->townidx, curGridIdx);
    switch (rewardType) {
        case RewardType::Gold:
        case RewardType::Ruby:
        case RewardType::Diamonds:
        case RewardType::Steels: {
            SaveManager* save = SaveManager::instance;
            if (slot.grade == 0 || curGridIdx < 0 || !save) return;
            // The record's `lv` is passed as the worker count and its `grade` as the level. The
            // amount then goes negated into the spending calls, which turns them into income.
            int amount = SaturatedTrunc(BaseAmount(slot.grade, slot.lv));
            if (rewardType == RewardType::Gold) save->UseGold(-amount);
            if (rewardType == RewardType::Ruby) save->UseRuby(-amount);
            if (rewardType == RewardType::Diamonds) save->UseGem(-amount);
            if (rewardType == RewardType::Steels) save->UseStone(-amount);
            return;
        }
        case RewardType::Hero:
        case RewardType::Weapon:
        case RewardType::Random:
            if (curGridIdx >= 0) {
                if (GameObject* mark = notifi.get()) mark->SetActive(true);
            }
            return;
    }
}

// With maxReward 100, a base of 250 gives 100/1 + 100/2 + 50/3, about 166.7, truncated to 166. A
// base of exactly 200 gives 150 and stops when nothing remains. A base below maxReward, negative
// ones included, comes back uncut.
int TownBuilding::GetValue(int lv, int people) const {
    float base = BaseAmount(lv, people);
    const float c = static_cast<float>(maxReward);
    if (c <= 0) {
        LogOncePerRow(keyBuilding, "maxreward is not positive: its value is not capped");
        return SaturatedTrunc(base);
    }
    float sum = 0;
    for (int k = 1;; ++k) {
        if (base < c) {
            sum += base / static_cast<float>(k);
            break;
        }
        base -= c;
        sum += c / static_cast<float>(k);
        if (base <= 0) break;
        // Subtracting c from a very large float can leave it unchanged, and a base that is not a
        // number passes neither exit test, so without this limit the loop would not end.
        if (k >= kMaxChunks) {
            LogOncePerRow(keyBuilding, "its value runs past the chunk limit; the rest is left out");
            break;
        }
    }
    return SaturatedTrunc(sum);
}

// `desc` keeps the raw translation with its placeholders; only the returned text is filled in.
// Without a row the copied fields stand in for the sheet's, and a missing translation gives an
// empty text.
std::string TownBuilding::GetDesc(int lv, int people) {
    std::string format = engine::Localization::GetTranslation(keyBuilding).value_or("");
    desc = format;
    const BuildingData* row = Row();
    int time = row ? row->time : static_cast<int>(rewardTime);
    float value = row ? row->value : rewardCount;
    if (time <= 0 || value <= 0) return format;
    std::string period = engine::Format::Apply("<color=#668DFD>{0}</color>", time);
    std::string amount = engine::Format::Apply("<color=#F6CF55>{0}</color>", GetValue(lv, people));
    return engine::Format::Apply(format, period, amount);
}

}  // namespace legion
