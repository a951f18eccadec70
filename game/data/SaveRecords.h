// Saved forms of heroes, items and town slots, and the mission counter index.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/DateTime.h"

namespace legion {

// The index of the record's mission counters (`questList`) and of the Mission sheet's rows.
// Scoped: its members (AD, Rebirth ...) would collide with other names in the global namespace.
enum class MissionNumber : int {
    AD = 0,
    StageClear = 1,
    ArenaClear = 2,
    BuildingLv = 3,
    HeroBuy = 4,
    WeaponBuy = 5,
    WeaponMerge = 6,
    Rebirth = 7,
    BossClear = 8,
};
constexpr int kMissionNumberCount = 9;

// The saved state of one town slot: the building's level and its worker count.
struct BuildingInfo {
    int grade = 0;
    int lv = 0;

    int Grade() const { return grade; }
    void SetGrade(int value) { grade = value; }
    int Lv() const { return lv; }
    void SetLv(int value) { lv = value; }

    bool operator==(const BuildingInfo&) const = default;

    template <class V>
    void Visit(V& v) {
        v("grade", grade);
        v("lv", lv);
    }
};

// The saved form of one owned hero. `stateList` is the JSON {"target":[p0..p7]} of its stat points.
struct HeroSaveStruct {
    std::string unitKey;
    int unitLv = 0;
    int heroKeyNum = 0;
    int heroEnhGrade = 0;
    int remainGradePoint = 0;
    int heroWeapon0 = -1;
    int heroWeapon1 = -1;
    int heroWeapon2 = -1;
    std::string stateList;

    bool operator==(const HeroSaveStruct&) const = default;

    template <class V>
    void Visit(V& v) {
        v("unitKey", unitKey);
        v("unitLv", unitLv);
        v("heroKeyNum", heroKeyNum);
        v("heroEnhGrade", heroEnhGrade);
        v("remainGradePoint", remainGradePoint);
        v("heroWeapon0", heroWeapon0);
        v("heroWeapon1", heroWeapon1);
        v("heroWeapon2", heroWeapon2);
        v("stateList", stateList);
    }
};

// The saved form of one item; stats are re-read from the item sheet on load.
struct ItemSaveStruct {
    std::string itemKey;
    int itemNum = 0;
    int lv = 0;
    int enhType = 0;
    int enhTypeL = 0;
    int enhTypeS = 0;
    int equipedHeroKey = -1;
    int grade = 0;
    int group = 0;

    bool operator==(const ItemSaveStruct&) const = default;

    template <class V>
    void Visit(V& v) {
        v("itemKey", itemKey);
        v("itemNum", itemNum);
        v("lv", lv);
        v("enhType", enhType);
        v("enhTypeL", enhTypeL);
        v("enhTypeS", enhTypeS);
        v("equipedHeroKey", equipedHeroKey);
        v("grade", grade);
        v("group", group);
    }
};

// A date-time member of a saved record. It converts to and from engine::DateTime; its JSON form is
// {"ticks": n} (100 ns ticks since 0001-01-01 UTC), as the JSON records carry no date type.
struct SavedDateTime {
    int64_t ticks = 0;

    SavedDateTime() = default;
    SavedDateTime(engine::DateTime t) : ticks(t.Ticks()) {}
    operator engine::DateTime() const { return engine::DateTime::FromTicks(ticks); }
    engine::DateTime Get() const { return engine::DateTime::FromTicks(ticks); }

    auto operator<=>(const SavedDateTime&) const = default;
    friend bool operator==(const SavedDateTime& a, engine::DateTime b) { return a.ticks == b.Ticks(); }
    friend auto operator<=>(const SavedDateTime& a, engine::DateTime b) { return a.ticks <=> b.Ticks(); }

    template <class V>
    void Visit(V& v) {
        v("ticks", ticks);
    }
};

}  // namespace legion
