// The 19 sheet assets, each a named array of its rows, and the set of all of them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/data/SheetRows.h"

namespace legion {

// A sheet asset: the rows of one worksheet, in worksheet order. SheetName and WorksheetName tell where
// the rows were authored and are never read by the game. Each sheet is stored as
// <kName>.json holding {"SheetName": "...", "WorksheetName": "...", "dataArray": [ {column: value}, ... ]};
// a sheet whose file lacks the array loads with no rows, so readers meet an empty array, never a
// missing one.
template <class Row>
struct SheetAsset {
    using RowType = Row;
    std::string SheetName;
    std::string WorksheetName;
    std::vector<Row> dataArray;
};

struct ArenaStageReward : SheetAsset<ArenaStageRewardData> {
    static constexpr std::string_view kName = "ArenaStageReward";
};
struct BossStageReward : SheetAsset<BossStageRewardData> {
    static constexpr std::string_view kName = "BossStageReward";
};
struct Building : SheetAsset<BuildingData> {
    static constexpr std::string_view kName = "Building";
};
struct CASTLE : SheetAsset<CASTLEData> {
    static constexpr std::string_view kName = "CASTLE";
};
struct CastleLevel : SheetAsset<CastleLevelData> {
    static constexpr std::string_view kName = "CastleLevel";
};
struct CastleSkill : SheetAsset<CastleSkillData> {
    static constexpr std::string_view kName = "CastleSkill";
};
struct Collection : SheetAsset<CollectionData> {
    static constexpr std::string_view kName = "Collection";
};
struct Daily : SheetAsset<DailyData> {
    static constexpr std::string_view kName = "Daily";
};
struct Enhance : SheetAsset<EnhanceData> {
    static constexpr std::string_view kName = "Enhance";
};
struct EnhanceL : SheetAsset<EnhanceLData> {
    static constexpr std::string_view kName = "EnhanceL";
};
struct EnhanceS : SheetAsset<EnhanceSData> {
    static constexpr std::string_view kName = "EnhanceS";
};
struct Item : SheetAsset<ItemData> {
    static constexpr std::string_view kName = "Item";
};
struct Mission : SheetAsset<MissionData> {
    static constexpr std::string_view kName = "Mission";
};
struct Quest : SheetAsset<QuestData> {
    static constexpr std::string_view kName = "Quest";
};
struct Shop : SheetAsset<ShopData> {
    static constexpr std::string_view kName = "Shop";
};
struct SingleStageReward : SheetAsset<SingleStageRewardData> {
    static constexpr std::string_view kName = "SingleStageReward";
};
struct Synergy : SheetAsset<SynergyData> {
    static constexpr std::string_view kName = "Synergy";
};
struct Test : SheetAsset<TestData> {
    static constexpr std::string_view kName = "Test";
};
struct UNIT : SheetAsset<UNITData> {
    static constexpr std::string_view kName = "UNIT";
};

// One shared, read-only asset per sheet. Holders that read the same sheet keep copies of the same
// pointer, so they share one asset. A null pointer means the sheet was never loaded.
struct SheetSet {
    std::shared_ptr<const ArenaStageReward> arenaStageReward;
    std::shared_ptr<const BossStageReward> bossStageReward;
    std::shared_ptr<const Building> building;
    std::shared_ptr<const CASTLE> castle;
    std::shared_ptr<const CastleLevel> castleLevel;
    std::shared_ptr<const CastleSkill> castleSkill;
    std::shared_ptr<const Collection> collection;
    std::shared_ptr<const Daily> daily;
    std::shared_ptr<const Enhance> enhance;
    std::shared_ptr<const EnhanceL> enhanceL;
    std::shared_ptr<const EnhanceS> enhanceS;
    std::shared_ptr<const Item> item;
    std::shared_ptr<const Mission> mission;
    std::shared_ptr<const Quest> quest;
    std::shared_ptr<const Shop> shop;
    std::shared_ptr<const SingleStageReward> singleStageReward;
    std::shared_ptr<const Synergy> synergy;
    std::shared_ptr<const Test> test;
    std::shared_ptr<const UNIT> unit;

    // Calls f(ptr) for each member above, in this order (ptr is std::shared_ptr<const Sheet>&).
    template <class F>
    void ForEach(F&& f) {
        ForEachOf(*this, f);
    }
    template <class F>
    void ForEach(F&& f) const {
        ForEachOf(*this, f);
    }

  private:
    template <class Self, class F>
    static void ForEachOf(Self& s, F& f) {
        f(s.arenaStageReward);
        f(s.bossStageReward);
        f(s.building);
        f(s.castle);
        f(s.castleLevel);
        f(s.castleSkill);
        f(s.collection);
        f(s.daily);
        f(s.enhance);
        f(s.enhanceL);
        f(s.enhanceS);
        f(s.item);
        f(s.mission);
        f(s.quest);
        f(s.shop);
        f(s.singleStageReward);
        f(s.synergy);
        f(s.test);
        f(s.unit);
    }
};

// The sheet type behind a SheetSet member.
template <class Ptr>
using SheetOf = std::remove_const_t<typename std::remove_cvref_t<Ptr>::element_type>;

}  // namespace legion
