// Town art table: every building kind has pictures and every worker and villager a figure whose frames
// the art holds; bad entries of a table are skipped.
#include <gtest/gtest.h>

#include <fstream>

#include "content/town/TownArt.h"
#include "content/town/TownTable.h"
#include "engine/visual/Art.h"
#include "tests/engine/TempDirTest.h"

using namespace legion;

namespace {

std::vector<std::string> FramesOf(const TownArtFigureDef& f) {
    std::vector<std::string> out{f.stand};
    for (const auto* seq : {&f.idle, &f.work, &f.gesture}) out.insert(out.end(), seq->begin(), seq->end());
    return out;
}

TEST(TownArtContent, EveryBuildingKindWorkerAndVillagerHasPicturesTheArtHolds) {
    TownTable town;
    ASSERT_TRUE(TownTable::Load(town));
    const TownArtTable& art = TownArt::Table();
    ASSERT_FALSE(town.kinds.empty());
    std::vector<const TownArtFigureDef*> figures;
    for (const TownKindDef& k : town.kinds) {
        const TownArtBuildingDef* b = art.Building(k.key);
        EXPECT_NE(b, nullptr) << k.key << " has no pictures";
        if (b) {
            for (const std::string& image : b->grades) EXPECT_FALSE(image.empty()) << k.key;
        }
        if (k.worker == "None") continue;
        figures.push_back(art.Worker(k.worker));
        EXPECT_NE(figures.back(), nullptr) << k.key << "'s worker " << k.worker;
    }
    for (const TownDef& t : town.towns) {
        for (size_t i = 0; i < t.villagers.size(); ++i) {
            figures.push_back(art.Villager(i));
            EXPECT_NE(figures.back(), nullptr) << "town " << t.index << " villager " << i;
        }
    }
    if (!engine::Art::Available())
        GTEST_SKIP() << "no art package at " << engine::Art::Root() << " (install wesnoth-1.16-data)";
    for (const TownArtBuildingDef& b : art.buildings) {
        for (const std::string& image : b.grades)
            EXPECT_TRUE(engine::Art::Has(image)) << b.kind << ": " << image;
    }
    for (const TownArtFigureDef* f : figures) {
        if (!f) continue;
        for (const std::string& image : FramesOf(*f))
            EXPECT_TRUE(engine::Art::Has(image)) << f->name << ": " << image;
    }
}

class TownArtLoad : public engine::testing::TempDirTest {};

TEST_F(TownArtLoad, BadEntriesAreSkippedAndTheRestKept) {
    const std::string path = dir_ + "/town_art.json";
    std::ofstream(path) << R"({"source": "test", "gradesPerPicture": 0, "defaultFigure": "nobody",
        "buildings": [
            {"kind": "Hall", "grades": ["a", "b"], "width": 5},
            {"kind": "", "grades": ["c"]},
            {"kind": "Mine", "grades": []},
            {"kind": "Mill", "grades": ["d"], "width": 0},
            {"kind": "Hall", "grades": ["e"]}
        ],
        "figures": [
            {"name": "peasant", "stand": "units/p"},
            {"name": "ghost", "stand": ""},
            {"name": "peasant", "stand": "units/q"}
        ],
        "workers": [{"action": "Digging", "figure": "peasant"}, {"action": "Hammer", "figure": "ghost"}],
        "villagers": ["peasant", "ghost"]
    })";
    TownArtTable table;
    ASSERT_TRUE(TownArt::Load(table, path));
    ASSERT_EQ(table.buildings.size(), 1u);
    EXPECT_EQ(table.buildings[0].grades, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(table.figures.size(), 1u);
    EXPECT_EQ(table.figures[0].stand, "units/p");
    EXPECT_EQ(table.workers.size(), 1u);
    EXPECT_EQ(table.villagers, std::vector<std::string>{"peasant"});
    EXPECT_EQ(table.defaultFigure, "") << "a default naming no figure is dropped";
    EXPECT_EQ(table.gradesPerPicture, 3) << "a grade step below 1 takes the default";
    EXPECT_EQ(table.Worker("Hammer"), nullptr) << "no default to fall back on";
    EXPECT_FALSE(TownArt::Load(table, dir_ + "/absent.json"));
}

}  // namespace
