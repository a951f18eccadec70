// Row records of the 19 data sheets: one public field per column, in column order.
#pragma once

#include <string>

#include "engine/json/Json.h"
#include "game/data/GameTypes.h"

namespace legion {

// Rows are read-only once loaded. Enumeration columns hold the member value as an int; Visit() lists
// the columns in order (the JSON member names are the field names) with the valid range of each
// enumeration column, so a row holding an unknown member is rejected at load.

// The valid values of an enumeration column.
template <class E>
constexpr engine::json::IntRange SheetRange() {
    // Assumes that the members of E are numbered from 0 without gaps, with kEnumCount<E> as their
    // number: four members give 0 to 3. An enumeration with a gap would let the unused number
    // through.
    return engine::json::IntRange{0, kEnumCount<E> - 1};
}

// LoadText makes a fresh row for each array element, so a column missing from the file falls back
// to the initializer here and not to the value of the previous row. Keep an initializer on each
// new field.
struct ArenaStageRewardData {
    int clearpointstart = 0;
    int clearpointperlevel = 0;
    int itemlevelcount = 0;
    int unitlevelcount = 0;
    int perroundlvupcount = 0;
    int gradeupcount = 0;
    int maxunitcount = 0;
    float levelupcostfactor = 0.0f;
    int unitcountupcount = 0;

    // The fields are handed over by reference so that the visitor can fill them. A field without a
    // line here is never read from the file and is not reported as missing either, so a new column
    // needs both the field and its line.
    template <class V>
    void Visit(V& v) {
        v("clearpointstart", clearpointstart);
        v("clearpointperlevel", clearpointperlevel);
        v("itemlevelcount", itemlevelcount);
        v("unitlevelcount", unitlevelcount);
        v("perroundlvupcount", perroundlvupcount);
        v("gradeupcount", gradeupcount);
        v("maxunitcount", maxunitcount);
        v("levelupcostfactor", levelupcostfactor);
        v("unitcountupcount", unitcountupcount);
    }
};

// perroundlvupcount, gradeupcount and maxunitcount also occur in the arena and single stage rows,
// but each record loads them from its own sheet file; a change in one sheet does not carry over to
// the others.
struct BossStageRewardData {
    int clearrubystart = 0;
    int clearrubyperlevel = 0;
    int clearrewardgemstart = 0;
    int clearrewardgemperlevel = 0;
    int perroundlvupcount = 0;
    int gradeupcount = 0;
    int maxunitcount = 0;
    float bossidxfactor = 0.0f;
    float bossidxreward = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("clearrubystart", clearrubystart);
        v("clearrubyperlevel", clearrubyperlevel);
        v("clearrewardgemstart", clearrewardgemstart);
        v("clearrewardgemperlevel", clearrewardgemperlevel);
        v("perroundlvupcount", perroundlvupcount);
        v("gradeupcount", gradeupcount);
        v("maxunitcount", maxunitcount);
        v("bossidxfactor", bossidxfactor);
        v("bossidxreward", bossidxreward);
    }
};

struct BuildingData {
    std::string buildingname{};
    // Visit() gives this column no range, so a number outside the towns does not get the row
    // rejected while loading. SheetCheck puts the number of towns at 5 (kTownCount).
    int townidx = 0;
    int buildingidx = 0;
    int maxcount = 0;
    std::string name{};
    std::string desc{};
    float value = 0.0f;
    int time = 0;
    float lvfactor = 0.0f;
    float peoplefactor = 0.0f;
    int cost = 0;
    int maxreward = 0;

    template <class V>
    void Visit(V& v) {
        v("buildingname", buildingname);
        v("townidx", townidx);
        v("buildingidx", buildingidx);
        v("maxcount", maxcount);
        v("name", name);
        v("desc", desc);
        v("value", value);
        v("time", time);
        v("lvfactor", lvfactor);
        v("peoplefactor", peoplefactor);
        v("cost", cost);
        v("maxreward", maxreward);
    }
};

struct CASTLEData {
    int num = 0;
    // SheetCheck lists the expected keys as CastleHuman, CastleOrc, CastleElf and CastleUndead.
    // The order matters: CastleElf stands at index 2, the same number as kElfRace.
    std::string key{};
    std::string name{};
    std::string desc{};
    std::string skillname{};

    template <class V>
    void Visit(V& v) {
        v("num", num);
        v("key", key);
        v("name", name);
        v("desc", desc);
        v("skillname", skillname);
    }
};

struct CastleLevelData {
    int starthp = 0;
    int perlevel = 0;
    int maxhp = 0;
    int gridaddlevel = 0;
    int lexpstart = 0;
    int lexpfactor = 0;
    // Enters the castle raise price as L x (lvrewardgold / 3 - 50), which must stay above 0. In
    // whole numbers 153 gives 51 - 50 = 1 per L, while 152 gives 50 - 50 = 0, hence
    // kMinLvRewardGold. Left at the default 0, the factor would be -50.
    int lvrewardgold = 0;
    int lvrewardgem = 0;
    int levelupfactor = 0;
    int gradeupfactor = 0;
    int maxexp = 0;

    template <class V>
    void Visit(V& v) {
        v("starthp", starthp);
        v("perlevel", perlevel);
        v("maxhp", maxhp);
        v("gridaddlevel", gridaddlevel);
        v("lexpstart", lexpstart);
        v("lexpfactor", lexpfactor);
        v("lvrewardgold", lvrewardgold);
        v("lvrewardgem", lvrewardgem);
        v("levelupfactor", levelupfactor);
        v("gradeupfactor", gradeupfactor);
        v("maxexp", maxexp);
    }
};

struct CastleSkillData {
    std::string name{};
    std::string desc{};
    // A plain int without a range in Visit(), so loading accepts any whole number here. The fixed
    // numbers for castle skills (18 nodes, 4 races, highest level 5) are stated in SheetCheck.
    int castleskillnum = 0;
    float value = 0.0f;
    float valuestart = 0.0f;
    float valuetime = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("desc", desc);
        v("castleskillnum", castleskillnum);
        v("value", value);
        v("valuestart", valuestart);
        v("valuetime", valuetime);
    }
};

struct CollectionData {
    std::string name{};
    // The three unit columns hold UNIT keys as text, and an empty string means no hero. Loading
    // one sheet cannot see another, so whether a key exists is left to SheetCheck::CheckUnitKeys,
    // which needs both sheets. Renaming a UNIT key means changing it here too.
    std::string keydesc{};
    std::string unit1{};
    std::string unit2{};
    std::string unit3{};
    float value1 = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("keydesc", keydesc);
        v("unit1", unit1);
        v("unit2", unit2);
        v("unit3", unit3);
        v("value1", value1);
    }
};

struct DailyData {
    int daycount = 0;
    // The two reward columns use different enumerations, so the same number in dailyrewardtype and
    // dailyrewardtype2 need not mean the same reward. Visit() checks each against its own range;
    // keep the pairs apart when copying values.
    int dailyrewardtype = 0;  // DailyRewardType
    int rewardcount = 0;
    int dailyrewardtype2 = 0;  // DailyRewardType2
    int rewardcount2 = 0;

    template <class V>
    void Visit(V& v) {
        v("daycount", daycount);
        v("dailyrewardtype", dailyrewardtype, SheetRange<DailyRewardType>());
        v("rewardcount", rewardcount);
        v("dailyrewardtype2", dailyrewardtype2, SheetRange<DailyRewardType2>());
        v("rewardcount2", rewardcount2);
    }
};

struct EnhanceData {
    // Only enchants 1 to 11 are rolled on items (kEnhanceRolled), so 0 is a valid value that no
    // roll yields. It is also the default, which means that a row lacking this column loads as
    // kind 0, with the gap reported.
    int enhtype = 0;  // EnhType
    std::string desc{};
    float value = 0.0f;
    float value_ex = 0.0f;

    template <class V>
    void Visit(V& v) {
        // A value outside the range drops the whole row, and the rows after it move up: if row 2
        // is rejected, row 3 of the file ends at index 2 of dataArray. This matters wherever a
        // kind number serves as a row index. Load errors still give the index in the file.
        v("enhtype", enhtype, SheetRange<EnhType>());
        v("desc", desc);
        v("value", value);
        v("value_ex", value_ex);
    }
};

struct EnhanceLData {
    // Second enchants have their own numbering, separate from enhtype: 1 to 15 are rolled on items
    // (kEnhanceLRolled), against 1 to 11 for the first.
    int enhtypel = 0;  // EnhTypeL
    int grouptype = 0;
    std::string desc{};
    float value = 0.0f;
    float value_ex = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("enhtypel", enhtypel, SheetRange<EnhTypeL>());
        v("grouptype", grouptype);
        v("desc", desc);
        v("value", value);
        v("value_ex", value_ex);
    }
};

struct EnhanceSData {
    // Own enchants run from 0 to 11, which makes the 12 rows of kEnhanceSRows. Unlike in the two
    // rolled enchant sheets, 0 counts as one of the expected rows.
    int enhtypes = 0;  // EnhTypeS
    std::string desc{};
    float value = 0.0f;
    float value_ex = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("enhtypes", enhtypes, SheetRange<EnhTypeS>());
        v("desc", desc);
        v("value", value);
        v("value_ex", value_ex);
    }
};

// Row order carries meaning: the S kind of an A item lies 24 rows after its B row
// (kItemGradeStep), so a B row at index 3 leads to index 27. Inserting, removing or sorting rows
// changes which items belong together.
struct ItemData {
    std::string key{};
    std::string name{};
    int grade = 0;
    int group = 0;
    // Shares its enumeration with the enhtypes column of EnhanceSData, so both sheets accept the
    // same numbers. A new member widens the range of both at once.
    int enhtypes = 0;  // EnhTypeS
    float attackdamage = 0.0f;
    float attackspeed = 0.0f;
    float skillpower = 0.0f;
    float skilltime = 0.0f;
    float health = 0.0f;
    float defence = 0.0f;
    float resistance = 0.0f;
    float healthgen = 0.0f;
    float penet = 0.0f;
    float critical = 0.0f;
    float blood = 0.0f;
    float dodge = 0.0f;
    float reducecc = 0.0f;
    float barrior = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("key", key);
        v("name", name);
        v("grade", grade);
        v("group", group);
        v("enhtypes", enhtypes, SheetRange<EnhTypeS>());
        v("attackdamage", attackdamage);
        v("attackspeed", attackspeed);
        v("skillpower", skillpower);
        v("skilltime", skilltime);
        v("health", health);
        v("defence", defence);
        v("resistance", resistance);
        v("healthgen", healthgen);
        v("penet", penet);
        v("critical", critical);
        v("blood", blood);
        v("dodge", dodge);
        v("reducecc", reducecc);
        v("barrior", barrior);
    }
};

struct MissionData {
    std::string name{};
    // Held as text and not as an enumeration member, so the range check in Visit() does not cover
    // it: a misspelt reward type still loads as a valid row.
    std::string rewardtype{};
    int reward = 0;
    std::string desc{};
    // An int here, while value1 in the collection and synergy rows is a float. Equal column names
    // do not promise equal types across the sheets.
    int value1 = 0;

    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("rewardtype", rewardtype);
        v("reward", reward);
        v("desc", desc);
        v("value1", value1);
    }
};

struct QuestData {
    std::string questname{};
    std::string questdesc{};
    std::string tempdesc{};
    int count = 0;
    int rewardruby = 0;
    int rewardgold = 0;

    template <class V>
    void Visit(V& v) {
        v("questname", questname);
        v("questdesc", questdesc);
        v("tempdesc", tempdesc);
        v("count", count);
        v("rewardruby", rewardruby);
        v("rewardgold", rewardgold);
    }
};

struct ShopData {
    // The record's compensation finds some offers by this text, such as "Wooden Chest" or "Speed
    // Package" (kShopNames in SheetCheck). Renaming one of those in the sheet needs the same
    // change there.
    std::string name{};
    std::string desckey{};
    int shoptype = 0;  // ShopType
    // The spelling is that of the sheet column and must match it letter for letter. If only one
    // side changed, the price would stay at 0 and each row would be reported as lacking the
    // column.
    int pricedollor = 0;
    float discount = 0.0f;
    int totalvalue = 0;
    int gem = 0;
    int ruby = 0;
    int steel = 0;
    int ticket = 0;
    int weaponchest = 0;

    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("desckey", desckey);
        v("shoptype", shoptype, SheetRange<ShopType>());
        v("pricedollor", pricedollor);
        v("discount", discount);
        v("totalvalue", totalvalue);
        v("gem", gem);
        v("ruby", ruby);
        v("steel", steel);
        v("ticket", ticket);
        v("weaponchest", weaponchest);
    }
};

struct SingleStageRewardData {
    int cleargoldstart = 0;
    int cleargoldperlevel = 0;
    int clearrewardexpstart = 0;
    // A float, unlike the other columns of this record, so a growth of 0.5 per level can be
    // stored. A reader that adds it to the int clearrewardexpstart has to decide how to round.
    float clearrewardexpperlevel = 0.0f;
    int cleargem = 0;
    int cleardiamond = 0;
    int perroundlvupcount = 0;
    int gradeupcount = 0;
    int unitcountupcount = 0;
    int maxunitcount = 0;

    template <class V>
    void Visit(V& v) {
        v("cleargoldstart", cleargoldstart);
        v("cleargoldperlevel", cleargoldperlevel);
        v("clearrewardexpstart", clearrewardexpstart);
        v("clearrewardexpperlevel", clearrewardexpperlevel);
        v("cleargem", cleargem);
        v("cleardiamond", cleardiamond);
        v("perroundlvupcount", perroundlvupcount);
        v("gradeupcount", gradeupcount);
        v("unitcountupcount", unitcountupcount);
        v("maxunitcount", maxunitcount);
    }
};

struct SynergyData {
    std::string name{};
    std::string desc{};
    std::string effect{};
    int tribe = 0;        // TRIBE
    // SheetCheck expects 60 synergy rows, for the types 0 to 59; None has no row.
    int synergytype = 0;  // SynergyType
    int count1 = 0;
    int count2 = 0;
    int count3 = 0;
    float value1 = 0.0f;
    float value2 = 0.0f;
    float value3 = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("desc", desc);
        v("effect", effect);
        // Each column is checked by itself. A row whose tribe and synergytype are both in range
        // loads even if the two do not belong together.
        v("tribe", tribe, SheetRange<TRIBE>());
        v("synergytype", synergytype, SheetRange<SynergyType>());
        v("count1", count1);
        v("count2", count2);
        v("count3", count3);
        v("value1", value1);
        v("value2", value2);
        v("value3", value3);
    }
};

struct TestData {
    std::string testname{};
    // SheetCheck accepts any test rows, so a reader cannot rely on this naming an existing UNIT
    // key, nor on slotnum or lv being within some range.
    std::string unitname{};
    int slotnum = 0;
    int lv = 0;
    int weapon = 0;

    template <class V>
    void Visit(V& v) {
        v("testname", testname);
        v("unitname", unitname);
        v("slotnum", slotnum);
        v("lv", lv);
        v("weapon", weapon);
    }
};

struct UNITData {
    int num = 0;
    // Collection rows refer to units by this key, so it has to stay stable: a changed key leaves
    // their unit columns naming a unit that no longer exists.
    std::string key{};
    int slotnum = 0;
    int unitgradetype = 0;  // UnitGradeType
    int tribe = 0;          // TRIBE
    // tribe2 and tribe3 go through the same range as tribe, which starts at 0. A marker such as -1
    // for no further tribe would get the whole unit row rejected, and a missing column reads as
    // member 0.
    int tribe2 = 0;         // TRIBE
    int tribe3 = 0;         // TRIBE
    std::string name{};
    int rtype = 0;     // RTYPE
    int slottype = 0;  // SLOTTYPE
    int atktype = 0;   // ATKTYPE
    int armor = 0;     // ARMOR
    int uniytype = 0;  // UNIYTYPE
    float detect = 0.0f;
    float range = 0.0f;
    // Must be above 0 for a unit that walks, as SheetCheck::CanMove asks. The default 0 does not
    // meet this, so a row that lacks the column loads but describes a unit that cannot move; a
    // battle of such units never ends.
    float movespeed = 0.0f;
    std::string desc{};
    float hp = 0.0f;
    float damage = 0.0f;
    float atkspeed = 0.0f;
    float apower = 0.0f;
    float rangefactor = 0.0f;
    float skillvalue = 0.0f;
    float skillcool = 0.0f;
    float adfactor = 0.0f;
    float apfactor = 0.0f;
    float dps = 0.0f;
    float total = 0.0f;
    float totaldamage = 0.0f;
    float totalskill = 0.0f;
    float skillusetime = 0.0f;
    float hpdpstotal = 0.0f;
    float dpshpfactor = 0.0f;
    // Text without a range, so unlike the enumeration columns above, an unknown value here does
    // not keep the row from loading.
    std::string skillactivetype{};

    template <class V>
    void Visit(V& v) {
        v("num", num);
        v("key", key);
        v("slotnum", slotnum);
        // With a range as third argument the visitor is called in a second form, so any visitor
        // used on these rows must accept both the two-argument and the three-argument call.
        v("unitgradetype", unitgradetype, SheetRange<UnitGradeType>());
        v("tribe", tribe, SheetRange<TRIBE>());
        v("tribe2", tribe2, SheetRange<TRIBE>());
        v("tribe3", tribe3, SheetRange<TRIBE>());
        v("name", name);
        v("rtype", rtype, SheetRange<RTYPE>());
        v("slottype", slottype, SheetRange<SLOTTYPE>());
        v("atktype", atktype, SheetRange<ATKTYPE>());
        v("armor", armor, SheetRange<ARMOR>());
        v("uniytype", uniytype, SheetRange<UNIYTYPE>());
        v("detect", detect);
        v("range", range);
        v("movespeed", movespeed);
        v("desc", desc);
        v("hp", hp);
        v("damage", damage);
        v("atkspeed", atkspeed);
        v("apower", apower);
        v("rangefactor", rangefactor);
        v("skillvalue", skillvalue);
        v("skillcool", skillcool);
        v("adfactor", adfactor);
        v("apfactor", apfactor);
        v("dps", dps);
        v("total", total);
        v("totaldamage", totaldamage);
        v("totalskill", totalskill);
        v("skillusetime", skillusetime);
        v("hpdpstotal", hpdpstotal);
        v("dpshpfactor", dpshpfactor);
        v("skillactivetype", skillactivetype);
    }
};

}  // namespace legion
