// Town art table: every building kind has pictures and every worker and villager a figure whose frames
// the art holds; figures share flipbooks only where their inputs agree; bad entries are skipped.
#include <gtest/gtest.h>

#include <fstream>

#include "content/town/TownArt.h"
#include "content/town/TownTable.h"
#include "engine/anim/AnimatorController.h"
#include "engine/visual/Art.h"
#include "engine/visual/SpriteRenderer.h"
#include "fixtures/EngineFixture.h"
#include "tests/engine/TempDirTest.h"

using namespace legion;

namespace {

// The standing picture comes first, then idle, work and gesture frames in that order. The list is
// never empty, since stand goes in even when it is an empty string, and a picture used twice stays
// in twice.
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
    // Pointers into the art table, null where a lookup failed. A null is reported where it is
    // gathered and skipped in the last loop, so one missing figure doesn't hide the others.
    std::vector<const TownArtFigureDef*> figures;
    for (const TownKindDef& k : town.kinds) {
        const TownArtBuildingDef* b = art.Building(k.key);
        EXPECT_NE(b, nullptr) << k.key << " has no pictures";
        if (b) {
            for (const std::string& image : b->grades) EXPECT_FALSE(image.empty()) << k.key;
        }
        // A kind whose worker is "None" has nobody to draw, so no figure is asked for.
        if (k.worker == "None") continue;
        figures.push_back(art.Worker(k.worker));
        EXPECT_NE(figures.back(), nullptr) << k.key << "'s worker " << k.worker;
    }
    // Villagers are looked up by their place in the town's list, not by name, so the art table
    // must answer every index up to the longest list of any town.
    for (const TownDef& t : town.towns) {
        for (size_t i = 0; i < t.villagers.size(); ++i) {
            figures.push_back(art.Villager(i));
            EXPECT_NE(figures.back(), nullptr) << "town " << t.index << " villager " << i;
        }
    }
    // The skip stands after the lookups on purpose: the two tables are checked against each other
    // on any machine, and only the picture checks below need the art package.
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

class TownFigureAttach : public enginetest::EngineTest {
  protected:
    // The flipbook AttachFigure puts on a fresh figure.
    std::shared_ptr<const engine::Flipbook> Attached(const TownArtFigureDef& f,
                                                     const engine::AnimatorController* c) {
        // Each call makes new objects, so when two calls return the same flipbook the sharing
        // comes from AttachFigure and not from a renderer used twice. The result is null when no
        // renderer was put on the body; callers assert on that.
        engine::GameObject* root = engine::GameObject::Create("Villager");
        engine::GameObject* body = engine::GameObject::Create("Body", root->transform());
        EXPECT_TRUE(TownArt::AttachFigure(*root, *body, f, c, 1.0f, 0));
        auto* r = body->GetComponent<engine::SpriteRenderer>();
        return r ? r->flipbook : nullptr;
    }
};

// Same frames, starts and lifts in every clip.
void ExpectSameFrames(const engine::Flipbook& a, const engine::Flipbook& b, const std::string& what) {
    a.Resolve();
    b.Resolve();
    // An ASSERT inside this lambda leaves only the lambda. A clip with a different frame count is
    // reported and dropped before its frames are indexed, and the next clips are still compared.
    auto same = [&](const engine::FlipbookClip& x, const engine::FlipbookClip& y, const std::string& clip) {
        ASSERT_EQ(x.frames.size(), y.frames.size()) << what << " " << clip;
        for (size_t i = 0; i < x.frames.size(); ++i) {
            EXPECT_EQ(x.frames[i].look[0].name(), y.frames[i].look[0].name())
                << what << " " << clip << " " << i;
            EXPECT_EQ(x.frames[i].start, y.frames[i].start) << what << " " << clip << " " << i;
            EXPECT_EQ(x.frames[i].lift, y.frames[i].lift) << what << " " << clip << " " << i;
        }
    };
    same(a.fallback, b.fallback, "fallback");
    // Equal counts, together with every name of a being found in b, mean that both books hold the
    // same set of clip names.
    ASSERT_EQ(a.clips.size(), b.clips.size()) << what;
    for (const auto& [name, clip] : a.clips) {
        auto it = b.clips.find(name);
        ASSERT_NE(it, b.clips.end()) << what << " " << name;
        same(clip, it->second, name);
    }
}

TEST_F(TownFigureAttach, FiguresShareAFlipbookOnlyWhereItsInputsAgree) {
    if (!engine::Art::Available())
        GTEST_SKIP() << "no art package at " << engine::Art::Root() << " (install wesnoth-1.16-data)";
    const TownArtTable& art = TownArt::Table();
    ASSERT_GE(art.figures.size(), 2u);
    const TownArtFigureDef& a = art.figures[0];
    const TownArtFigureDef& b = art.figures[1];
    auto controller = engine::AnimatorController::FromAssets("villager");
    ASSERT_NE(controller, nullptr);
    // A copy with every clip twice as long, so a clip of 1 second lasts 2. Frame starts depend on
    // clip lengths, so this controller needs a flipbook of its own.
    auto slower = std::make_shared<engine::AnimatorController>(*controller);
    for (auto& clip : slower->animationClips) clip.length *= 2;
    // Keeps the name of the first figure but has one more work frame. Sharing decided by name
    // alone would hand it the wrong flipbook.
    TownArtFigureDef busier = a;
    busier.work.push_back(a.stand);

    // Held until the end of the test. While it lives no other flipbook can sit at its address, so
    // comparing pointers below is a sound test of sharing.
    auto first = Attached(a, controller.get());
    ASSERT_NE(first, nullptr);
    struct Case {
        const char* what;
        const TownArtFigureDef* fig;
        const engine::AnimatorController* controller;
        bool shared;  // the first figure's flipbook
    };
    // The first row repeats the inputs of the first figure; each other row changes either the
    // figure or the controller, so a wrong result points at the input that was overlooked.
    const Case cases[] = {
        {"same inputs", &a, controller.get(), true},
        {"other figure", &b, controller.get(), false},
        {"same name, other frames", &busier, controller.get(), false},
        {"other clip lengths", &a, slower.get(), false},
        {"no controller", &a, nullptr, false},
    };
    for (const Case& c : cases) {
        auto book = Attached(*c.fig, c.controller);
        ASSERT_NE(book, nullptr) << c.what;
        EXPECT_EQ(book == first, c.shared) << c.what;
        // Identity alone would not notice a book built from the wrong inputs, so each one is also
        // compared with a book made directly from the same figure, controller and clips.
        ExpectSameFrames(*book, *TownArt::MakeFlipbook(*c.fig, c.controller, art.workClips), c.what);
    }
    // Made from its own copy of the clips: the controller may go first.
    TownArtFigureDef other = b;
    // The extra idle frame gives inputs that no row above used, so this book is not one of those
    // already attached.
    other.idle.push_back(b.stand);
    auto lasting = Attached(other, slower.get());
    auto expected = TownArt::MakeFlipbook(other, slower.get(), art.workClips);
    // Drops the last owner of the slower controller. Both books are resolved only after this, so
    // frames that still needed the controller would show up here. The raw pointer kept in the
    // table of cases dangles from now on and must not be used.
    slower.reset();
    ExpectSameFrames(*lasting, *expected, "after its controller is gone");
}

class TownArtLoad : public engine::testing::TempDirTest {};

TEST_F(TownArtLoad, BadEntriesAreSkippedAndTheRestKept) {
    const std::string path = dir_ + "/town_art.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Load reads it. Of five buildings only the first Hall is good: the others have an
    // empty kind, no grades, a width of 0 or a kind already taken. Of three figures only the first
    // peasant stays, which leaves "ghost" naming nothing for the worker and villager entries.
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
    // Bad entries don't make the load fail; a file that isn't there does, as the last check shows.
    ASSERT_TRUE(TownArt::Load(table, path));
    ASSERT_EQ(table.buildings.size(), 1u);
    // The first entry of a kind wins: the later Hall with "e" neither replaces nor extends it.
    // Figures follow the same rule, so "units/p" stays and "units/q" is dropped.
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
