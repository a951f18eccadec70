// Figure table: every unit kind has a figure whose frames the art holds, a swing's blow frame shows
// from its hit event on, and bad entries of a table are skipped.
#include <gtest/gtest.h>

#include <fstream>

#include "content/battle/FigureTable.h"
#include "content/battle/UnitTemplates.h"
#include "content/data/SheetLibrary.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/visual/Art.h"
#include "engine/visual/Flipbook.h"
#include "engine/visual/SpriteRenderer.h"
#include "fixtures/EngineFixture.h"
#include "tests/engine/TempDirTest.h"

using namespace legion;

namespace {

// Checks the figure table against the unit rows, the art package and the animation controllers. A
// flipbook is built from a figure, a controller and a list of attack clips, and the cases probe it
// at the controller's hit events, against builds from the same or other inputs, and after its
// controller is gone. Cases that need images skip when the art package is absent, while the row
// check and the loader's fault check run without it.
#define SKIP_WITHOUT_ART()         \
    if (!engine::Art::Available()) \
    GTEST_SKIP() << "no art package at " << engine::Art::Root() << " (install wesnoth-1.16-data)"

// Every image a figure names.
std::vector<std::string> ImagesOf(const FigureDef& f) {
    std::vector<std::string> out{f.sprite};
    // Looping over addresses reads the sequences in place; an empty one adds nothing, and an image
    // used twice is listed twice.
    for (const auto* seq : {&f.idle, &f.walk, &f.stun, &f.die, &f.skill.frames})
        out.insert(out.end(), seq->begin(), seq->end());
    for (const auto& a : f.attacks) out.insert(out.end(), a.frames.begin(), a.frames.end());
    // Portrait and shadow are optional, so an empty name is left out instead of being looked up as
    // an image.
    if (!f.portrait.empty()) out.push_back(f.portrait);
    if (!f.shadow.empty()) out.push_back(f.shadow);
    return out;
}

TEST(FigureTableContent, EveryUnitKindHasAFigureWhoseImagesTheArtHolds) {
    const FigureTable& table = Figures::Table();
    const auto& rows = SheetLibrary::Instance().Sheets().unit->dataArray;
    ASSERT_FALSE(rows.empty());
    // With distinct row keys, equal counts plus a figure found for each row also rule out a figure
    // that belongs to no row.
    EXPECT_EQ(table.units.size(), rows.size());
    for (const auto& row : rows) EXPECT_NE(table.Find(row.key), nullptr) << row.key << " has no figure";
    // Placed after the row check because that part needs no images; the skip leaves the test body
    // at this point.
    SKIP_WITHOUT_ART();
    for (const FigureDef& f : table.units) {
        EXPECT_FALSE(f.attacks.empty()) << f.key;
        for (const std::string& image : ImagesOf(f))
            EXPECT_TRUE(engine::Art::Has(image)) << f.key << ": " << image;
    }
}

// Rebuilds the clip list from each unit's attack triggers, then samples the flipbook at each hit
// event and just before it, so a blow frame that comes too early fails as well as one that comes
// too late.
TEST(FigureTableContent, ASwingShowsItsBlowFrameFromTheHitEventOn) {
    SKIP_WITHOUT_ART();
    UnitTable units;
    ASSERT_TRUE(UnitTemplates::Load(units, UnitTemplates::DefaultPath()));
    int checked = 0;
    for (const FigureDef& f : Figures::Table().units) {
        const UnitTemplateDef* def = units.Unit(f.key);
        ASSERT_NE(def, nullptr) << f.key;
        auto controller = engine::AnimatorController::FromAssets(def->anim);
        ASSERT_NE(controller, nullptr) << f.key;
        std::vector<std::string> clips;
        for (const auto& trigger : def->attackTriggers) {
            const auto* state = controller->StateForTrigger(trigger);
            // A trigger without a state stands in under its own name, which keeps clips index for
            // index with attackTriggers.
            clips.push_back(state ? state->clip : trigger);
        }
        auto book = Figures::MakeFlipbook(f, controller.get(), clips);
        for (size_t i = 0; i < clips.size(); ++i) {
            // Sequences repeat in turn when a unit has more attack clips than the figure has
            // sequences: with two sequences, clip 2 takes sequence 0. The remainder needs at least
            // one sequence.
            const FigureClipDef& seq = f.attacks[i % f.attacks.size()];
            // A blow at frame 0 has no earlier frame to differ from, and a negative index must not
            // reach the cast below.
            if (seq.frames.empty() || seq.blow <= 0) continue;
            const std::string& blow = seq.frames[static_cast<size_t>(seq.blow)];
            for (const auto& clip : controller->animationClips) {
                if (clip.name != clips[i]) continue;
                for (const auto& e : clip.events) {
                    if (e.functionName != "Hit" && e.functionName != "Shoot") continue;
                    const engine::FlipbookFrame* at = book->FrameAt(clip.name, e.time);
                    // Reads slightly ahead of the event: for one at 0.40 the flipbook is sampled
                    // at 0.38, where another image must still show.
                    const engine::FlipbookFrame* before = book->FrameAt(clip.name, e.time - 0.02f);
                    ASSERT_TRUE(at && before) << f.key << " " << clip.name;
                    EXPECT_EQ(at->look[0].name(), blow) << f.key << " " << clip.name << " at " << e.time;
                    EXPECT_NE(before->look[0].name(), blow) << f.key << " " << clip.name;
                    ++checked;
                }
            }
        }
    }
    // The loops pass over clips without a blow or a hit event in silence, so this count proves
    // that enough comparisons really ran.
    EXPECT_GT(checked, 50) << "swings with a hit event";
}

// Same frames, starts, looks, fades and lifts in every clip.
void ExpectSameFrames(const engine::Flipbook& a, const engine::Flipbook& b, const std::string& what) {
    a.Resolve();
    b.Resolve();
    // A failed ASSERT leaves only this lambda, so a clip with a different frame count ends its own
    // comparison and the remaining clips are still checked.
    auto same = [&](const engine::FlipbookClip& x, const engine::FlipbookClip& y, const std::string& clip) {
        ASSERT_EQ(x.frames.size(), y.frames.size()) << what << " " << clip;
        for (size_t i = 0; i < x.frames.size(); ++i) {
            const engine::FlipbookFrame &f = x.frames[i], &g = y.frames[i];
            EXPECT_EQ(f.look[0].name(), g.look[0].name()) << what << " " << clip << " " << i;
            EXPECT_EQ(f.look[1].look(), g.look[1].look()) << what << " " << clip << " " << i;
            EXPECT_EQ(f.start, g.start) << what << " " << clip << " " << i;
            EXPECT_EQ(f.alpha, g.alpha) << what << " " << clip << " " << i;
            EXPECT_EQ(f.lift, g.lift) << what << " " << clip << " " << i;
        }
    };
    same(a.fallback, b.fallback, "fallback");
    // Equal sizes, together with each name of a being found in b, mean that both hold the same
    // clip names.
    ASSERT_EQ(a.clips.size(), b.clips.size()) << what;
    for (const auto& [name, clip] : a.clips) {
        auto it = b.clips.find(name);
        ASSERT_NE(it, b.clips.end()) << what << " " << name;
        same(clip, it->second, name);
    }
}

class FigureAttach : public enginetest::EngineTest {
  protected:
    // The flipbook Attach puts on a fresh body.
    std::shared_ptr<const engine::Flipbook> Attached(const FigureDef& f, const engine::AnimatorController* c,
                                                     const std::vector<std::string>& clips) {
        engine::GameObject* body = engine::GameObject::Create("Body");
        engine::GameObject* model = engine::GameObject::Create("Model", body->transform());
        // EXPECT is used because ASSERT returns without a value, which a function with a result
        // cannot do. A missing renderer gives null, which the test can assert on.
        EXPECT_TRUE(Figures::Attach(*model, *body, f, c, clips, 1.0f));
        auto* r = model->GetComponent<engine::SpriteRenderer>();
        return r ? r->flipbook : nullptr;
    }
};

// Attaches figure a once, then repeats with one input changed per case. Pointer equality tells
// whether the flipbook was reused, and the comparison with a fresh MakeFlipbook proves that its
// content fits the inputs either way.
TEST_F(FigureAttach, BodiesShareAFlipbookOnlyWhereItsInputsAgree) {
    SKIP_WITHOUT_ART();
    const auto& figures = Figures::Table().units;
    ASSERT_GE(figures.size(), 2u);
    UnitTable units;
    ASSERT_TRUE(UnitTemplates::Load(units, UnitTemplates::DefaultPath()));
    const FigureDef& a = figures[0];
    const FigureDef& b = figures[1];
    auto controller = engine::AnimatorController::FromAssets(units.Unit(a.key)->anim);
    ASSERT_NE(controller, nullptr);
    // A controller of its own with other clip lengths.
    auto slower = std::make_shared<engine::AnimatorController>(*controller);
    for (auto& clip : slower->animationClips) clip.length *= 2;
    std::vector<std::string> clips;
    for (const auto& trigger : units.Unit(a.key)->attackTriggers) {
        const auto* state = controller->StateForTrigger(trigger);
        clips.push_back(state ? state->clip : trigger);
    }
    ASSERT_FALSE(clips.empty());
    // Reversing alone could leave the list as it was, for instance with a single clip. Appending
    // the front clip changes the length too, so {x} becomes {x, x}.
    std::vector<std::string> swapped(clips.rbegin(), clips.rend());
    swapped.push_back(clips.front());
    // Keeps the key of a, so reuse decided by key alone would hand out the untinted flipbook and
    // fail the case.
    FigureDef tinted = a;
    tinted.tint = {0.5f, 0.5f, 0.5f};

    // Held until the end of the test, so its address stays taken and the pointer comparisons below
    // stay meaningful.
    auto first = Attached(a, controller.get(), clips);
    ASSERT_NE(first, nullptr);
    struct Case {
        const char* what;
        const FigureDef* fig;
        const engine::AnimatorController* controller;
        std::vector<std::string> clips;
        bool shared;  // the first body's flipbook
    };
    const Case cases[] = {
        {"same inputs", &a, controller.get(), clips, true},
        {"other attack clips", &a, controller.get(), swapped, false},
        {"other figure", &b, controller.get(), clips, false},
        {"same key, other tint", &tinted, controller.get(), clips, false},
        {"other clip lengths", &a, slower.get(), clips, false},
        {"no controller", &a, nullptr, clips, false},
    };
    for (const Case& c : cases) {
        auto book = Attached(*c.fig, c.controller, c.clips);
        ASSERT_NE(book, nullptr) << c.what;
        EXPECT_EQ(book == first, c.shared) << c.what;
        ExpectSameFrames(*book, *Figures::MakeFlipbook(*c.fig, c.controller, c.clips), c.what);
    }
    // Made from its own copy of the clips: the controller may go first.
    auto lasting = Attached(a, slower.get(), swapped);
    // The expected frames have to be made before the reset, while the controller can still be
    // read.
    auto expected = Figures::MakeFlipbook(a, slower.get(), swapped);
    // Drops the test's only owner of this controller. The raw pointer kept in cases must not be
    // used from here on.
    slower.reset();
    ExpectSameFrames(*lasting, *expected, "after its controller is gone");
}

class FigureTableLoad : public engine::testing::TempDirTest {};

TEST_F(FigureTableLoad, BadEntriesAreSkippedAndTheRestKept) {
    const std::string path = dir_ + "/figures.json";
    // The later entries each break one rule: empty key, empty sprite, zero scale, a tint with two
    // parts, and a key already taken, where the first entry wins. The temporary stream closes at
    // the end of this statement, so the file is complete before Load reads it.
    std::ofstream(path) << R"({"source": "test", "units": [
        {"key": "A", "sprite": "units/a", "unitsPerPixel": 0.04},
        {"key": "", "sprite": "units/b"},
        {"key": "C", "sprite": ""},
        {"key": "D", "sprite": "units/d", "unitsPerPixel": 0},
        {"key": "E", "sprite": "units/e", "tint": [1, 1]},
        {"key": "A", "sprite": "units/a2"}
    ]})";
    FigureTable table;
    // Bad entries do not make Load fail; the absent file at the end does.
    ASSERT_TRUE(Figures::Load(table, path));
    ASSERT_EQ(table.units.size(), 1u);
    EXPECT_EQ(table.units[0].sprite, "units/a");
    EXPECT_FALSE(Figures::Load(table, dir_ + "/absent.json"));
}

}  // namespace
